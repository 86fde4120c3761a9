/*
 * Answers the data layer's questions about the session from the framework's session object and
 * from a set of hooks. InstallCoreSessionLink stores the hooks in the single link object and
 * registers a resolver, which hands that link out only to a thread that has a session. Most
 * methods forward to S(), the calling thread's session, so the one object serves all threads; the
 * hooks are the only state it holds, and a mutex guards them.
 */
#include "data/core_session_link.h"

#include "core/debug_log.h"
#include "core/messages.h"
#include "core/session.h"
#include "core/session_binding.h"
#include "core/sql_dialect.h"
#include "core/text_codec.h"
#include "platform/string_list.h"

#include <mutex>

namespace data {

namespace {

QStringList Lines(const platform::TStringList& list)
{
    QStringList lines;
    for (int i = 0; i < list.Count(); ++i)
        lines << list.Strings(i);
    return lines;
}

class CoreSessionLink : public SessionLink {
public:
    // Replaces the whole set: a hook left unset in a later installation is gone, even if an
    // earlier one had supplied it.
    void SetHooks(SessionLinkHooks hooks)
    {
        const std::lock_guard guard(lock_);
        hooks_ = std::move(hooks);
    }

    TDataBaseType DataBaseType() const override { return S().DataBaseType(); }
    QString DataBaseName() const override { return S().DataBaseName(); }
    QString DB_HostName() const override { return S().DB_HostName(); }
    QString DB_UserName() const override { return S().DB_UserName(); }
    QString DB_PassWord() const override { return S().DB_PassWord(); }
    TVorelkProgram VorelkPrg() const override { return S().VorelkPrg(); }
    QString CalcNPDBPassWord(TDataBaseType type, TVorelkProgram program, const QString& password,
                             const QString& user) const override
    {
        // The link takes the password before the user, while the session's function is called with
        // the user first. Both are QString, so the compiler would not notice a swap.
        return S().CalcNPDBPassWord(type, program, user, password);
    }
    QString MainWindowHandleText() const override { return QString::number(S().MainFormHandle()); }
    // Without a bridge global the name is empty, and TXVrnSet::IPSSessionId then falls back to the
    // main window handle.
    QString QlzAppName() const override { return core::CurrentBridgeGlobal() ? S().QlzAppName() : QString(); }
    bool AutoTranslateChar() const override { return S().AutoTranslateChar(); }
    bool YTLSirket() const override { return S().YTLSirket(); }
    // The session keeps this flag as a letter: 'E' means on, and every other value means off.
    bool LogTutulacak() const override { return S().Log_Tutulacak() == QLatin1Char('E'); }
    bool AdminMi() const override { return S().AdminMi(); }
    bool WorkPlaceVarMi() const override { return S().WorkPlaceVarMi(); }
    bool SatBazGuvenlik() const override { return S().SatBazGuvenlik(); }
    // Read from the process's debug and profiler modes instead of the session; either one is
    // enough.
    bool TraceOn() const override { return core::IsDebugMode() || core::IsProfilerMode(); }
    int VorelkUser() const override { return S().Vorelk_User(); }
    int VorelkUserGrp() const override { return S().Vorelk_UserGrp(); }
    QString VorelkUserName() const override { return S().Vorelk_User_Name(); }
    platform::TDateTime UserLockBegin() const override { return S().VrnUser_tKilit_Bas(); }
    platform::TDateTime UserLockEnd() const override { return S().VrnUser_TKilit_Bit(); }
    bool ProgramHakki(ProgramRight right) const override
    {
        const auto hook = Hooks().programHakki;
        return hook && hook(right);
    }
    // The hook fills begin and end. Without a hook the result is false and both keep the values
    // the caller gave them.
    bool ProgramTarihAraligi(platform::TDateTime& begin, platform::TDateTime& end) const override
    {
        const auto hook = Hooks().programTarihAraligi;
        return hook && hook(begin, end);
    }
    QString ModulProgramNameText() const override
    {
        const auto hook = Hooks().modulProgramNameText;
        return hook ? hook() : QString();
    }
    QStringList VorelkTableNames() const override { return Lines(S().VorelkTableNames()); }
    QStringList DefaultDBValues() const override { return Lines(S().DefaultDBValues()); }
    QString RecordScopeField() const override { return S().TblWhrFN(); }
    QString RecordScopeValue() const override { return S().GetValue(); }
    QString WhereXValue() const override { return S().WhereXValue(); }
    QString GetExecutedSQLInfo(bool logTutulacak) const override { return S().GetExecutedSQLInfo(logTutulacak); }
    // Fetches the text first, because that same call fills the optional parameter list. When the
    // session gives no list, the package carries the text alone; otherwise the values keep their
    // order, each with the column type Unknown.
    PackageInstructionSet GetSessInitPckInstructionSet() const override
    {
        std::optional<std::vector<core::SessionParameter>> parameters;
        PackageInstructionSet package;
        package.text = S().GetSessInitPckInstructionSet(parameters);
        if (parameters)
            for (const auto& parameter : *parameters)
                package.parameters.push_back({parameter.value, platform::db::ColumnType::Unknown});
        return package;
    }
    QString ExternalData() const override
    {
        const auto hook = Hooks().externalData;
        return hook ? hook() : QString();
    }
    void ClearExternalData() override
    {
        if (const auto hook = Hooks().clearExternalData)
            hook();
    }
    QString OrtakProgDir() const override { return S().OrtakProgDir(); }
    QString MaskSecrets(const QString& text) const override
    {
        // The session password travels as a literal of the statement that opens the database session.
        const QString secret = core::DBOturumSifresi();
        // Replacing an empty string would make Qt insert the asterisks between all characters of
        // the text, so an empty password leaves it unchanged.
        if (secret.isEmpty())
            return text;
        // QString::replace changes its object in place, hence the copy. Each exact, case-sensitive
        // occurrence is masked.
        return QString(text).replace(secret, QStringLiteral("*****"));
    }
    // Only an explicit yes confirms; every other answer counts as a refusal.
    bool Confirm(const QString& question) const override
    {
        return core::ShowVorelkMesaj(question, core::MessageKind::Question) == core::AnswerYes;
    }
    QString Message(int number) const override
    {
        return core::MesajGetir(number, static_cast<std::int32_t>(core::Module::Running));
    }
    QString ModuleMessage(int module, int number) const override { return core::MesajGetir(number, module); }
    QString Trnk(const QString& text) const override { return core::Trnk(text); }
    QString DBDateLiteral(bool withTime, platform::TDateTime date) const override
    {
        return core::DBDateLiteral(withTime, date);
    }
    QString DBFloatStr(double value) const override { return core::DBFloatStr(value); }
    QString WideToDBTurkish(const QString& text) const override { return core::WideToDBTurkish(text); }
    bool DBTurkishReplacementOn() const override { return core::DBTurkishReplacementOn(); }
    QString DBTurkishToWide(const QString& text) const override { return core::DBTurkishToWide(text); }
    void DebugInfo(const QString& channel, const QString& text, const QString& parameters) const override
    {
        core::DebugInfo(channel, text, parameters);
    }
    // Without a hook, description and kind stay as the caller set them. MapDBError relies on this:
    // it ignores the result and tests whether the description is still empty.
    bool ForeignDescription(const QString& errorText, QString& description, int& kind) const override
    {
        const auto hook = Hooks().foreignDescription;
        return hook && hook(errorText, description, kind);
    }

private:
    // Only asked while the calling thread has a session: the resolver gives this link no other time.
    static const core::TBasisClass& S() { return *core::CurrentSession(); }
    // Returns a copy made under the lock, so a hook runs with the lock released. It may take its
    // time or install other hooks without blocking the link, and a replacement meanwhile does not
    // pull the running function away.
    SessionLinkHooks Hooks() const
    {
        const std::lock_guard guard(lock_);
        return hooks_;
    }

    // Mutable, since the const getters lock it as well.
    mutable std::mutex lock_;
    SessionLinkHooks hooks_;
};

// Created on first use and never deleted, so a pointer that the resolver gave out stays valid
// until the process ends.
CoreSessionLink& TheLink()
{
    static auto* link = new CoreSessionLink();
    return *link;
}

} // namespace

// The hooks are stored before the resolver is registered, so whoever first reaches the link
// through it already finds them in place.
void InstallCoreSessionLink(SessionLinkHooks hooks)
{
    TheLink().SetHooks(std::move(hooks));
    // The session is looked up anew at each call; a thread without one gets null and so never
    // reaches the dereference in S().
    SetSessionResolver([]() -> SessionLink* { return core::CurrentSession() ? &TheLink() : nullptr; });
}

} // namespace data
