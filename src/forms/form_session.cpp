/*
 * Answers what the forms ask about the session by looking up core's current session at the time of
 * the call, so a change of session shows at once. Without a session the getters give fixed
 * fallbacks and the setters do nothing. Rights are passed on to the erp checks, and messages to
 * core's catalogue. A host changes the answers by deriving from FormSession and installing its
 * object with SetFormSession; until then CurrentFormSession gives the default object.
 */
#include "forms/form_session.h"

#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "erp/erp_session.h"
#include "erp/rights.h"
#include "platform/settings_store.h"

#include <utility>

namespace forms {

namespace {

FormSession defaultSession;
// Borrowed, never deleted here: whoever installs a session keeps it alive until another one, or
// nullptr, takes its place.
FormSession* currentSession = nullptr;

// The version written with every stored layout; a new release ignores the layouts of the old one.
const QString ThisModuleVersion = QStringLiteral("9.0.0.0");

// The installation's test customer, for whom screen tests may write the controls test file.
const QString TestCustomerSetting = QStringLiteral("TestMusteriKodu");
const QString DefaultTestCustomer = QStringLiteral("99999");

} // namespace

bool FormSession::Exists() const
{
    return core::CurrentSession() != nullptr;
}

// Gives -1 without a session, as RunningProgram does, while User and Language give 0.
int FormSession::RunningModule() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session ? session->Vorelk_Modul() : -1;
}

void FormSession::SetRunningModule(int module)
{
    // The session stores 16 bits, so the module must lie within -32768 to 32767; the same holds
    // for the program below.
    if (core::TBasisClass* session = core::CurrentSession())
        session->SetVorelk_Modul(static_cast<std::int16_t>(module));
}

int FormSession::RunningProgram() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session ? session->Vorelk_Program() : -1;
}

void FormSession::SetRunningProgram(int program)
{
    if (core::TBasisClass* session = core::CurrentSession())
        session->SetVorelk_Program(static_cast<std::int16_t>(program));
}

int FormSession::User() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session ? session->Vorelk_User() : 0;
}

bool FormSession::Admin() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->AdminMi();
}

// Without a session there is still a usable key, the fixed path below.
QString FormSession::FormInfoKey() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session ? session->FormInfoKey() : QStringLiteral("Software\\Vorelk\\9.0\\FormInfo");
}

QString FormSession::ModuleVersion() const
{
    return ThisModuleVersion;
}

QString FormSession::Message(int number, int module) const
{
    return core::MesajGetir(number, module);
}

// Common messages travel as negative numbers: number 30 of module Vorelk is asked for as
// Message(-30, -1). The call goes through the virtual Message, so a derived session that overrides
// it changes these texts too.
QString FormSession::Text(core::Message message) const
{
    if (message.module == core::Module::Vorelk)
        return Message(-message.number, -1);
    return Message(message.number, static_cast<int>(message.module));
}

void FormSession::SetMenuCaption(const QString& caption)
{
    if (core::TBasisClass* session = core::CurrentSession())
        session->SetVorelk_Menu_Baslik(caption);
}

int FormSession::CurrencyConversion() const
{
    // The cast gives null both for no object and for one of another class; either way the answer
    // is 0, the same as when no kind is set.
    const auto* session = dynamic_cast<const erp::TG_VClass*>(core::CurrentG_V());
    return session ? session->Doviz_Cevrim() : 0;
}

QString FormSession::CustomerId() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session ? session->CustomerId() : QString();
}

QString FormSession::TestCustomerId() const
{
    // Read from the machine's settings at every call. A key that does not open and an empty value
    // both end in the default customer.
    const auto key = platform::SettingsKey::Open(platform::SettingsRoot::Machine, core::CommonKey);
    const QString value = key ? key->ReadString(TestCustomerSetting) : QString();
    return value.isEmpty() ? DefaultTestCustomer : value;
}

QString FormSession::RootProgramFolder() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session ? session->RootProgDir() : QString();
}

// Gives 0, 0, 0 without a session, so a comparison with a real minimum version fails.
std::array<std::uint16_t, 3> FormSession::ApprovedVersion() const
{
    const core::TBasisClass* session = core::CurrentSession();
    if (!session)
        return {0, 0, 0};
    const core::TOnayliVer& version = session->OnayliVer();
    return {version.Major(), version.Minor(), version.Release()};
}

namespace {
constexpr std::uint8_t VoucherUpdateOperation = 1;
}

// The operation is cut to 8 bits and must lie within 0 to 255; module and program are cut to 16.
bool FormSession::ProgramRight(int module, int program, int operation) const
{
    return erp::HakKontrol(static_cast<std::int16_t>(module), static_cast<std::int16_t>(program),
                           static_cast<std::uint8_t>(operation), platform::TDateTime::Empty(), false, false, {});
}

int FormSession::Language() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session ? session->Vorelk_Dil() : 0;
}

bool FormSession::VoucherUpdateRight() const
{
    return erp::MuhFisHakKontrol(VoucherUpdateOperation, false, platform::TDateTime::Empty());
}

// Judged for the module and program running now, so ask after the form has written its own through
// SetRunningModule and SetRunningProgram.
bool FormSession::PostsReverseEntries() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && erp::KulMuhTersKayitMi(session->Vorelk_Modul(), session->Vorelk_Program());
}

// The log flag must be exactly 'E' and the database MSSQL; with Oracle the answer is false even
// when logging is on.
bool FormSession::ChangeLogAvailable() const
{
    const core::TBasisClass* session = core::CurrentSession();
    return session && session->Log_Tutulacak() == QLatin1Char('E') &&
           session->DataBaseType() == core::TDataBaseType::dtMsSQL;
}

FormSession& CurrentFormSession()
{
    // Fetch the reference anew for each use: one that is kept goes on pointing to the old session
    // after SetFormSession.
    return currentSession ? *currentSession : defaultSession;
}

FormSession* SetFormSession(FormSession* session)
{
    // A null result means the defaults were in force. Passing the result back later restores the
    // earlier state in either case.
    return std::exchange(currentSession, session);
}

} // namespace forms
