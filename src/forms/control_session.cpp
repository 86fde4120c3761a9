#include "forms/control_session.h"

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
    bool ok = false;
    const int number = text.mid(1).toInt(&ok);
    if (!ok)
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text.mid(1)));
    QString message = ModuleMessage(number);
    if (stripAmpersands)
        message.remove(QLatin1Char('&'));
    return message;
}

QString ControlSession::LookupMany(const QObject& button) const
{
    (void)button;
    throw EControlWarning(QStringLiteral("ZubraDB.DLL - SelectMultipleValueFromLookUp yöntemi bulunamadı"));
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
