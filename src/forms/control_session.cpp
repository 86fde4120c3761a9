/*
 * Answers the questions that controls ask about their surroundings by reading the current core
 * session at each call, so an answer follows a change of session at once. The methods that read
 * the session object test it for null and fall back to a neutral value. Some answers are built
 * from other virtual methods of the same object, so overriding ModuleMessage also changes the
 * captions that LookupMany sends. SetControlSession decides which object CurrentControlSession
 * hands out.
 */
#include "forms/control_session.h"

#include "core/bridges.h"
#include "core/messages.h"
#include "core/process_parameters.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/switches.h"
#include "forms/basis_form.h"
#include "forms/lookup_button.h"
#include "forms/lookup_entries.h"
#include "platform/number_text.h"

#include <QApplication>
#include <QPair>

#include <utility>

namespace forms {

namespace {

ControlSession defaultSession;
// A borrowed pointer: whoever sets a session keeps ownership and must set another one before
// destroying it. Null stands for defaultSession.
ControlSession* currentSession = nullptr;

} // namespace

QString ControlSession::ResolveMsgCaption(const QString& text, bool stripAmpersands) const
{
    // "#120" becomes message 120 of the running module. Text without the mark comes back
    // unchanged, with its ampersands, whatever the flag says.
    if (!text.startsWith(QLatin1Char('#')))
        return text;
    QString message = ModuleMessage(static_cast<int>(platform::StrToInt(text.mid(1))));
    if (stripAmpersands)
        message.remove(QLatin1Char('&'));
    return message;
}

QString ControlSession::Lookup(const LookupRequest& request) const
{
    const auto library = platform::FindLibrary(LookupLibraryFile);
    const auto* entry = library ? library->Find(ShowRehberEntry) : nullptr;
    // A missing library or entry gives the same empty text as a list closed without a choice;
    // LookupMany raises a warning instead.
    return entry ? (*entry)(request) : QString();
}

QString ControlSession::LookupMany(const QObject& button) const
{
    const auto library = platform::FindLibrary(LookupLibraryFile);
    const auto* entry = library ? library->Find(SelectMultipleEntry) : nullptr;
    const auto* lookup = qobject_cast<const TRehberBtn*>(&button);
    if (!entry || !lookup)
        throw core::EVorelkWarning(QStringLiteral("ZubraDB.DLL - SelectMultipleValueFromLookUp yöntemi bulunamadı"));
    LookupRequest request;
    request.key = lookup->objectName();
    request.table = lookup->LUTableName;
    // The bound is the request's five columns, so the button's arrays must hold at least that many
    // entries.
    for (std::size_t i = 0; i < request.fields.size(); ++i) {
        request.fields[i] = lookup->LUFieldName[i];
        request.titles[i] = ResolveMsgCaption(lookup->LUDisStr[i], true);
        request.fieldTypes[i] = lookup->LUFieldType[i];
    }
    request.caption = ResolveMsgCaption(lookup->LUFormCaption(), false);
    request.restriction = lookup->LURestriction;
    request.returnFieldId = lookup->LUReturnFieldId;
    return (*entry)(request);
}

namespace {

// The common messages are module 255's; a negative number asks for one.
QString Common(int number)
{
    // Callers pass the positive number: 2577 is asked for as -2577, while ModuleMessage passes its
    // number with the sign unchanged.
    return core::AktifMesajGetir(-number);
}

} // namespace

bool ControlSession::CommandLineSwitch(const QString& name) const
{
    return core::CmdLineSwitchVarMi(name);
}

bool ControlSession::Exists() const
{
    return core::CurrentSession() != nullptr;
}

namespace {

// The module and program whose decimal counts a control takes: its window's own, else the running ones.
QPair<int, int> ProgramOf(const QWidget* control, const core::TBasisClass& session)
{
    // The search starts at the control itself and goes outwards. The nearest form with numbers of
    // its own wins; a form without them is passed over, so an outer one can still answer. A null
    // control skips the loop.
    for (const QWidget* widget = control; widget; widget = widget->parentWidget())
        if (const auto* form = qobject_cast<const TBasisVrnForm*>(widget); form && form->IsLocalMdlPrgNo())
            return {form->VrnMdlNo(), form->VrnPrgNo()};
    return {session.Vorelk_Modul(), session.Vorelk_Program()};
}

} // namespace

std::optional<TQJDVal> ControlSession::DecimalCounts(const QWidget* control) const
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        return std::nullopt;
    const auto [module, program] = ProgramOf(control, *session);
    TQJDVal counts{};
    // A failed read gives nothing rather than the zeroed counts, which a caller would take for a
    // real setting of no decimals.
    if (!core::GetQJDVal(session->Vorelk_User(), module, program, counts))
        return std::nullopt;
    return counts;
}

TQJDOndalikTipi ControlSession::DecimalDisplay(const QWidget* control) const
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        return TQJDOndalikTipi::notTamGoster;
    const auto [module, program] = ProgramOf(control, *session);
    // 0 selects notTamGoster and any other number selects notSifirGosterme.
    return core::GetQJDOndalikTipi(session->Vorelk_User(), module, program) == 0 ? TQJDOndalikTipi::notTamGoster
                                                                                 : TQJDOndalikTipi::notSifirGosterme;
}

bool ControlSession::ProgramSwitch(const QString& section, const QString& key) const
{
    return core::PrgParamBool(section, key);
}

QString ControlSession::CommonMessage(int number) const
{
    return Common(number);
}

QString ControlSession::ModuleMessage(int number) const
{
    return core::AktifMesajGetir(number);
}

void ControlSession::RaiseWarning(int commonMessage) const
{
    throw core::EVorelkWarning(CommonMessage(commonMessage));
}

bool ControlSession::IsPersianCalendar() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->VorelkCulture() == core::TVorelkCulture::ncIran;
}

bool ControlSession::IsRightToLeft() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->RightToLeft();
}

bool ControlSession::IsEgyptCulture() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->VorelkCulture() == core::TVorelkCulture::ncEgypt;
}

void ControlSession::Beep() const
{
    QApplication::beep();
}

bool ControlSession::EnterSupport() const
{
    const core::TBasisClass* session = core::CurrentSession();
    // Only the capital letter counts; 'e' or any other character leaves the support off.
    return session && session->EnterSupport() == QLatin1Char('E');
}

bool ControlSession::MessageBeep() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->MessageBeep();
}

QColor ControlSession::FocusColor() const
{
    const core::TBasisClass* session = core::CurrentSession();
    // The session's number carries its own alpha, which fromRgba keeps; fromRgb would make the
    // colour opaque.
    return session ? QColor::fromRgba(session->FocusColor()) : QColor(QPalette().color(QPalette::Highlight));
}

QString ControlSession::CommonProgramFolder() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session ? session->OrtakProgDir() : QString();
}

ControlSession::DatabaseInfo ControlSession::Database() const
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        return {};
    // The values are matched by position, so their order must follow the fields of DatabaseInfo:
    // four of them are strings, and two swapped ones would still compile.
    return {session->DataBaseType() == core::TDataBaseType::dtOracle, session->DataBaseName(), session->DB_UserName(),
            session->Sirk_Adi(), session->GetValue()};
}

QString ControlSession::DBFloatStr(double value) const
{
    return core::DBFloatStr(value);
}

QString ControlSession::DBDateStr(platform::TDateTime value) const
{
    return core::DBDateStr(value);
}

ControlSession& CurrentControlSession()
{
    return currentSession ? *currentSession : defaultSession;
}

ControlSession* SetControlSession(ControlSession* session)
{
    // The previous pointer lets a caller put it back afterwards. It is null when the defaults were
    // in use, and passing that null again restores them.
    return std::exchange(currentSession, session);
}

} // namespace forms
