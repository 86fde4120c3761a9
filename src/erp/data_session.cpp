#include "erp/data_session.h"

#include "core/bridges.h"
#include "core/debug_log.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/sql_dialect.h"
#include "core/text_codec.h"
#include "erp/module_registry.h"
#include "erp/rights.h"
#include "platform/format_settings.h"
#include "platform/string_list.h"

namespace erp {

namespace {

const QString MaskedSecret = QStringLiteral("*****");

core::TBasisClass& Session()
{
    core::TBasisClass* session = core::CurrentSession();
    if (!session)
        throw platform::Exception(QStringLiteral("The thread has no session"));
    return *session;
}

QStringList ListOf(const platform::TStringList& list)
{
    return list.ToQStringList();
}

platform::db::ColumnType ColumnTypeOf(const platform::Variant& value)
{
    using platform::VariantType;
    using platform::db::ColumnType;
    switch (value.Type()) {
    case VariantType::Bool: return ColumnType::Boolean;
    case VariantType::Int: return ColumnType::BigInt;
    case VariantType::Double: return ColumnType::Float;
    case VariantType::Decimal: return ColumnType::Decimal;
    case VariantType::Text: return ColumnType::VarChar;
    case VariantType::Date: return ColumnType::DateTime;
    case VariantType::Bytes: return ColumnType::Binary;
    default: return ColumnType::Unknown;
    }
}

} // namespace

data::TDataBaseType DataSession::DataBaseType() const
{
    return static_cast<data::TDataBaseType>(Session().DataBaseType());
}
QString DataSession::DataBaseName() const
{
    return Session().DataBaseName();
}
QString DataSession::DB_HostName() const
{
    return Session().DB_HostName();
}
QString DataSession::DB_UserName() const
{
    return Session().DB_UserName();
}
QString DataSession::DB_PassWord() const
{
    return Session().DB_PassWord();
}
data::TVorelkProgram DataSession::VorelkPrg() const
{
    return static_cast<data::TVorelkProgram>(Session().VorelkPrg());
}

QString DataSession::CalcNPDBPassWord(data::TDataBaseType type, data::TVorelkProgram program, const QString& password,
                                      const QString& user) const
{
    return Session().CalcNPDBPassWord(static_cast<core::TDataBaseType>(type),
                                      static_cast<core::TVorelkProgram>(program), user, password);
}

QString DataSession::MainWindowHandleText() const
{
    return QString::number(Session().MainFormHandle());
}

QString DataSession::QlzAppName() const
{
    if (const auto& global = core::CurrentBridgeGlobal())
        if (const auto host = global->BasisClass())
            return host->Get_QlzAppName();
    return QString();
}

bool DataSession::AutoTranslateChar() const
{
    return Session().AutoTranslateChar();
}
bool DataSession::YTLSirket() const
{
    return Session().YTLSirket();
}
bool DataSession::LogTutulacak() const
{
    return Session().Log_Tutulacak() == QLatin1Char('E');
}
bool DataSession::AdminMi() const
{
    return Session().AdminMi();
}
bool DataSession::WorkPlaceVarMi() const
{
    return Session().WorkPlaceVarMi();
}
bool DataSession::SatBazGuvenlik() const
{
    return Session().SatBazGuvenlik();
}
bool DataSession::TraceOn() const
{
    return core::IsDebugMode() || core::IsProfilerMode();
}
int DataSession::VorelkUser() const
{
    return Session().Vorelk_User();
}
int DataSession::VorelkUserGrp() const
{
    return Session().Vorelk_UserGrp();
}
QString DataSession::VorelkUserName() const
{
    return Session().Vorelk_User_Name();
}
platform::TDateTime DataSession::UserLockBegin() const
{
    return Session().VrnUser_tKilit_Bas();
}
platform::TDateTime DataSession::UserLockEnd() const
{
    return Session().VrnUser_TKilit_Bit();
}

bool DataSession::ProgramHakki(data::ProgramRight right) const
{
    const core::TBasisClass& session = Session();
    return (erp::ProgramHakki(session.Vorelk_Modul(), session.Vorelk_Program()) & right) != 0;
}

bool DataSession::ProgramTarihAraligi(platform::TDateTime& begin, platform::TDateTime& end) const
{
    const core::TBasisClass& session = Session();
    return erp::ProgramTarihAraligi(session.Vorelk_Modul(), session.Vorelk_Program(), begin, end);
}

QString DataSession::ModulProgramNameText() const
{
    const core::TBasisClass& session = Session();
    // The text goes into the message of a refusal: a failing name lookup must not hide the refusal itself.
    try {
        return GetModulPrgramNameStr(session.Vorelk_Modul(), session.Vorelk_Program());
    } catch (const std::exception&) {
        return QString();
    }
}

QStringList DataSession::VorelkTableNames() const
{
    return ListOf(Session().VorelkTableNames());
}
QStringList DataSession::DefaultDBValues() const
{
    return ListOf(Session().DefaultDBValues());
}
QString DataSession::RecordScopeField() const
{
    return Session().TblWhrFN();
}
QString DataSession::RecordScopeValue() const
{
    return Session().GetValue();
}
QString DataSession::WhereXValue() const
{
    return Session().WhereXValue();
}
QString DataSession::GetExecutedSQLInfo(bool logTutulacak) const
{
    return Session().GetExecutedSQLInfo(logTutulacak);
}

data::PackageInstructionSet DataSession::GetSessInitPckInstructionSet() const
{
    std::optional<std::vector<core::SessionParameter>> parameters;
    data::PackageInstructionSet set;
    set.text = Session().GetSessInitPckInstructionSet(parameters);
    if (parameters)
        for (const auto& parameter : *parameters)
            set.parameters.push_back({parameter.value, ColumnTypeOf(parameter.value)});
    return set;
}

QString DataSession::ExternalData() const
{
    const auto params = Session().PrgParam();
    return params ? params->Get_GrpStrValue(ExternalDataGroup, ExternalDataKey) : QString();
}

void DataSession::ClearExternalData()
{
    if (const auto params = Session().PrgParam())
        if (params->FindGrpVal(ExternalDataGroup, ExternalDataKey))
            params->Set_Value(ExternalDataGroup + QChar(27) + ExternalDataKey, QString());
}

QString DataSession::OrtakProgDir() const
{
    return Session().OrtakProgDir();
}

QString DataSession::MaskSecrets(const QString& text) const
{
    // The session password goes to the server as a literal of the session statement; traces and errors show it
    // masked, with or without its doubled quotes.
    const QString secret = core::DBOturumSifresi();
    QString masked = text;
    const QString escaped = core::EscapeSingleQuotes(secret);
    masked.replace(escaped, MaskedSecret);
    if (escaped != secret)
        masked.replace(secret, MaskedSecret);
    return masked;
}

bool DataSession::Confirm(const QString& question) const
{
    return core::ShowVorelkMesaj(question, core::MessageKind::Question) == core::AnswerYes;
}

QString DataSession::Message(int number) const
{
    return core::MesajGetir(number, static_cast<int>(core::Module::Running));
}

QString DataSession::ModuleMessage(int module, int number) const
{
    if (module == 23)
        module = static_cast<int>(core::Module::Vorelk);
    return core::MesajGetir(number, module);
}

QString DataSession::Trnk(const QString& text) const
{
    return core::Trnk(text);
}
QString DataSession::DBDateLiteral(bool withTime, platform::TDateTime date) const
{
    return core::DBDateLiteral(withTime, date);
}
QString DataSession::DBFloatStr(double value) const
{
    return core::DBFloatStr(value);
}
bool DataSession::DBTurkishReplacementOn() const
{
    return core::DBTurkishReplacementOn();
}

QString DataSession::DBTurkishToWide(const QString& text) const
{
    return core::DBTurkishToWide(text);
}

QString DataSession::WideToDBTurkish(const QString& text) const
{
    return core::WideToDBTurkish(text);
}
void DataSession::DebugInfo(const QString& channel, const QString& text, const QString& parameters) const
{
    core::DebugInfo(channel, text, parameters);
}

bool DataSession::ForeignDescription(const QString& errorText, QString& description, int& kind) const
{
    std::int32_t found = 0;
    const bool described = core::ForeignDescription(nullptr, errorText, description, found);
    kind = found;
    return described;
}

void InstallDataSession()
{
    data::SetSessionResolver([]() -> data::SessionLink* {
        // Stateless: each call reads the thread's session, so one object serves every thread.
        static DataSession session;
        return core::CurrentSession() ? &session : nullptr;
    });
}

} // namespace erp
