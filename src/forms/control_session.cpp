#include "forms/control_session.h"

#include "platform/format_settings.h"
#include "platform/number_text.h"

#include <utility>

namespace forms {

namespace {

ControlSession defaultSession;
ControlSession* currentSession = nullptr;

} // namespace

QString ControlSession::ResolveMsgCaption(const QString& text, bool stripAmpersands) const
{
    if (!text.startsWith(QLatin1Char('#')))
        return text;
    QString message = ModuleMessage(static_cast<int>(platform::StrToInt(text.mid(1))));
    if (stripAmpersands)
        message.remove(QLatin1Char('&'));
    return message;
}

QString ControlSession::LookupMany(const QObject& button) const
{
    (void)button;
    throw EControlWarning(QStringLiteral("ZubraDB.DLL - SelectMultipleValueFromLookUp yöntemi bulunamadı"));
}

QString ControlSession::DBFloatStr(double value) const
{
    return platform::FloatToStr(value, platform::TFormatSettings::Invariant());
}

QString ControlSession::DBDateStr(platform::TDateTime value) const
{
    return value.Value() <= 0 ? QString() : value.ToQDate().toString(QStringLiteral("yyyy-MM-dd"));
}

ControlSession& CurrentControlSession()
{
    return currentSession ? *currentSession : defaultSession;
}

ControlSession* SetControlSession(ControlSession* session)
{
    return std::exchange(currentSession, session);
}

} // namespace forms
