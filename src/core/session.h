// TBasisClass: the session object, the one place that says who works on which company and how the database is
// reached. Most values are views onto the session interface; nothing is cached.
#pragma once

#include "core/session_types.h"
#include "platform/date_time.h"
#include "platform/variant.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class TStringList;
}

namespace core {

class IQlzBasisClass;
class ICustomPrm;
class InternalObject;
class TOnayliVer;
class TMuhRec;

// One short text of at most 38 single-byte characters behind a length byte, as the key file stores it.
using TShortKey = std::array<std::uint8_t, 39>;
// The database security keys per product line; element npVorelk is the network key.
using TVrnDBKeys = std::array<TShortKey, VorelkProgramCount>;
// The text of a short key as stored, without trimming.
QString ShortKeyText(const TShortKey& key);

struct TQJMInternal {
    std::int16_t QJMModNo = 0;
    bool QJMActive = false;
    std::int32_t QJMModHandle = 0;
    std::int16_t QJMExecModNo = 0;
    std::int16_t QJMExecProgNo = 0;
    bool CanRunQJM = false;
    std::int32_t ExecutorHandle = 0;
};

// A named value that the session wants bound when a database session is initialised.
struct SessionParameter {
    QString name;
    platform::Variant value;
};

using TOnProgName = std::function<void(int ProgNo, QString& OutMes, bool& Handled)>;
using TOnAutoEntTarDegis = std::function<void(int DeltaDate)>;

// Registry names of the objects that the modules of one process share.
inline constexpr const char* ReportListObjectName = "TREPORTLIST";
inline constexpr const char* ZXBProgramObjectName = "TZXBPRGOBJ";
inline constexpr const char* IslemHesKodlariObjectName = "TISLEMHESKODLARI";
// The parameter group that holds the shared-object registry.
inline constexpr const char* InternalObjectGroup = "INTERNALOBJ";
// The parameter key under which the entry date's day offset is kept.
inline constexpr const char* EntryDateKey = "{$INTERNALENTKEY}";

class TBasisClass {
public:
    // Builds a session in two phases, so that the construction steps may call the kind's virtual operations.
    // Without a host the session makes its own session interface; on the host's it uses that one. Either way
    // the calling thread's CurrentSession becomes the new session.
    template <class Session = TBasisClass>
    static std::unique_ptr<Session> Create(TVorelkProgram VorelkProgram)
    {
        std::unique_ptr<Session> session(new Session());
        session->ConstructWithoutHost(VorelkProgram);
        return session;
    }
    template <class Session = TBasisClass>
    static std::unique_ptr<Session> Create(TVorelkProgram VorelkProgram, std::shared_ptr<IQlzBasisClass> QlzGlobal)
    {
        std::unique_ptr<Session> session(new Session());
        session->ConstructOnHost(VorelkProgram, std::move(QlzGlobal));
        return session;
    }

    virtual ~TBasisClass();
    TBasisClass(const TBasisClass&) = delete;
    TBasisClass& operator=(const TBasisClass&) = delete;

    // --- Host-backed values ---
    QString DataBaseName() const;
    // On Oracle the name is the schema login: it sets the login's user and password instead.
    void SetDataBaseName(const QString& value);
    TDataBaseType DataBaseType() const;
    void SetDataBaseType(TDataBaseType value);
    QString DB_HostName() const;
    void SetDB_HostName(const QString& value);
    QString DB_UserName() const;
    void SetDB_UserName(const QString& value);
    // A secret: never logged or shown.
    QString DB_PassWord() const;
    void SetDB_PassWord(const QString& value);
    std::int32_t Vorelk_User() const;
    void SetVorelk_User(std::int32_t value);
    std::int32_t Vorelk_UserGrp() const;
    void SetVorelk_UserGrp(std::int32_t value);
    QString Vorelk_User_Name() const;
    void SetVorelk_User_Name(const QString& value);
    platform::TDateTime VrnUser_tKilit_Bas() const;
    void SetVrnUser_tKilit_Bas(platform::TDateTime value);
    platform::TDateTime VrnUser_TKilit_Bit() const;
    void SetVrnUser_TKilit_Bit(platform::TDateTime value);
    std::uint8_t Vorelk_Dil() const;
    void SetVorelk_Dil(std::uint8_t value);
    QString Sirk_Adi() const;
    void SetSirk_Adi(const QString& value);
    std::uint16_t SirketYili() const;
    void SetSirketYili(std::uint16_t value);
    QChar Dovizli_Muhasebe() const;
    void SetDovizli_Muhasebe(QChar value);
    QString SMTPServerName() const;
    void SetSMTPServerName(const QString& value);
    QString SMTPUserName() const;
    void SetSMTPUserName(const QString& value);
    QString SMTPUserPassword() const;
    void SetSMTPUserPassword(const QString& value);
    QString CustomerId() const;
    void SetCustomerId(const QString& value);
    QString TamSayiParaBr() const;
    void SetTamSayiParaBr(const QString& value);
    QString OndalikParaBr() const;
    void SetOndalikParaBr(const QString& value);
    QString ServerName() const;
    void SetServerName(const QString& value);
    QString DBSecurityKey() const;
    void SetDBSecurityKey(const QString& value);
    QString DBVrnSecurityKey() const;
    void SetDBVrnSecurityKey(const QString& value);
    std::uint16_t VorelkPrgId() const;
    void SetVorelkPrgId(std::uint16_t value);
    TVorelkAppEnv VorelkAppEnv() const;
    void SetVorelkAppEnv(TVorelkAppEnv value);
    TVorelkCulture VorelkCulture() const;
    void SetVorelkCulture(TVorelkCulture value);
    TPrgAltTip VorelkSubPrg() const;
    void SetVorelkSubPrg(TPrgAltTip value);
    std::uint8_t DokumanSistemi() const;
    void SetDokumanSistemi(std::uint8_t value);
    platform::Variant TblWhrFNValue() const;
    void SetTblWhrFNValue(const platform::Variant& value);
    QString QlzAppName() const;
    std::shared_ptr<ICustomPrm> PrgParam() const;

    // Host-backed truth values.
    bool AdminMi() const;
    void SetAdminMi(bool value);
    bool RapLogYazilsin() const;
    void SetRapLogYazilsin(bool value);
    bool AutoTranslateChar() const;
    void SetAutoTranslateChar(bool value);
    bool ScriptSystemEnabled() const;
    void SetScriptSystemEnabled(bool value);
    bool VorelkSMSAcik() const;
    void SetVorelkSMSAcik(bool value);
    bool WorkPlaceVarMi() const;
    void SetWorkPlaceVarMi(bool value);
    bool IslTipBazHesKodDegisim() const;
    void SetIslTipBazHesKodDegisim(bool value);
    bool ZXBVarMi() const;
    void SetZXBVarMi(bool value);
    bool QWKVarMi() const;
    void SetQWKVarMi(bool value);

    // Host-backed 'E'/'H' values: only 'E' writes true.
    QChar Log_Tutulacak() const;
    void SetLog_Tutulacak(QChar value);
    QChar Otomatik_Islem_Tipi() const;
    void SetOtomatik_Islem_Tipi(QChar value);
    QChar Proje_Uygulamasi() const;
    void SetProje_Uygulamasi(QChar value);
    QChar EPosta_Uygulamasi() const;
    void SetEPosta_Uygulamasi(QChar value);
    QChar OzelMaliyet() const;
    void SetOzelMaliyet(QChar value);
    QChar KurFarkiIsle() const;
    void SetKurFarkiIsle(QChar value);
    QChar OldLogRec() const;
    void SetOldLogRec(QChar value);

    // Host-backed with their own rules.
    // 'H' for none, else the first digit of the level; raises platform::EConvertError for another character.
    QChar IleriGuvenlikSistemi() const;
    void SetIleriGuvenlikSistemi(QChar value);
    bool SatBazGuvenlik() const;
    bool KolBazGuenlik() const;
    QString TblWhrFN() const;
    std::int16_t Vorelk_Modul() const;
    void SetVorelk_Modul(std::int16_t value);
    std::int16_t Vorelk_Program() const;
    void SetVorelk_Program(std::int16_t value);
    QString Vorelk_Menu_Baslik() const;
    void SetVorelk_Menu_Baslik(const QString& value);
    bool Supports502Integration() const;
    bool MuhEnteg() const;
    void SetMuhEnteg(bool value);
    bool MuhCevrimIci() const;
    void SetMuhCevrimIci(bool value);
    bool MuhTersKayit() const;
    void SetMuhTersKayit(bool value);

    // --- Own values ---
    TVorelkProgram VorelkPrg() const { return FVorelkProgram; }
    const QString& VorelkKey() const { return FVorelkKey; }
    const QString& FormInfoKey() const { return FFormInfoKey; }
    bool VorelkDebug() const { return FVorelkDebug; }
    platform::TStringList& VorelkTableNames() const { return *FVorelkTableNames; }
    // Name=value lines whose values new rows get.
    platform::TStringList& DefaultDBValues() const { return *FDefaultDBValues; }
    const QString& RootProgDir() const { return FRootProgDir; }
    const QString& Prog_Dir() const { return FProg_Dir; }
    const QString& FormatDate() const { return FFormatDate; }
    QChar FormatFloat() const { return FFormatFloat; }
    const QString& LoginName() const { return FLoginName; }
    const QString& ClientName() const { return FClientName; }
    bool IsTerminalServer() const { return FIsTerminalServer; }
    bool RightToLeft() const { return FRightToLeft; }
    void SetRightToLeft(bool value) { FRightToLeft = value; }
    const QString& ApplicationHandle() const { return FApplicationHandle; }
    void SetApplicationHandle(const QString& value) { FApplicationHandle = value; }
    std::uint32_t ApplicationInstance() const { return FApplicationInstance; }
    std::int32_t MainFormHandle() const { return FMainFormHandle; }
    void SetMainFormHandle(std::int32_t value) { FMainFormHandle = value; }
    bool DBReadOnly() const { return FDBReadOnly; }
    void SetDBReadOnly(bool value) { FDBReadOnly = value; }
    TColor FocusColor() const { return FFocusColor; }
    void SetFocusColor(TColor value) { FFocusColor = value; }
    TColor FormColor() const { return FFormColor; }
    void SetFormColor(TColor value) { FFormColor = value; }
    QChar EnterSupport() const { return FEnterSupport ? QLatin1Char('E') : QLatin1Char('H'); }
    void SetEnterSupport(QChar value) { FEnterSupport = value == QLatin1Char('E'); }
    bool MessageBeep() const { return FMessageBeep; }
    void SetMessageBeep(bool value) { FMessageBeep = value; }
    bool GeocodeSystem() const { return FGeocodeSystem; }
    void SetGeocodeSystem(bool value) { FGeocodeSystem = value; }
    bool PrivateProg() const { return FPrivateProg; }
    void SetPrivateProg(bool value) { FPrivateProg = value; }
    bool GVZSesSistemiAcik() const { return FGVZSesSistemiAcik; }
    void SetGVZSesSistemiAcik(bool value) { FGVZSesSistemiAcik = value; }
    TLookUpType LookUpType() const { return FLookUpType; }
    void SetLookUpType(TLookUpType value) { FLookUpType = value; }
    platform::TDateTime Internal_Ent_Kayit_Tar() const { return FInternal_Ent_Kayit_Tar; }
    void SetInternal_Ent_Kayit_Tar(platform::TDateTime value) { FInternal_Ent_Kayit_Tar = value; }
    bool QlzGlobalActive() const { return FQlzGlobalActive; }
    const TVrnDBKeys& VrnDBKeys() const { return FVrnDBKeys; }
    TQJMInternal& QJMInternal() { return FQJMInternal; }
    const TQJMInternal& QJMInternal() const { return FQJMInternal; }
    TOnProgName OnProgName;
    TOnAutoEntTarDegis OnAutoEntTarDegis;
    TOnayliVer& OnayliVer() const { return *FOnayliVer; }
    TMuhRec& Muh_Ozel() const { return *FMuhRec; }

    // --- Computed ---
    QString OrtakProgDir() const;
    QString YardimProgDir() const;
    QString DilProgDir() const;
    QString BelgeArsivDir() const;
    QString DBGuvenlikDir() const;
    TOperatingSystem OperatingSystem() const { return TOperatingSystem::osWindows; }
    bool YTLSirket() const { return SirketYili() > 2004; }
    InternalObject* ZXBProgramObj() const;
    InternalObject* IslemHesKodlari() const;
    InternalObject* ReportList() const;
    // The entry date; reading it may tell OnAutoEntTarDegis that the stored day offset moved.
    platform::TDateTime Ent_Kayit_Tar();
    void SetEnt_Kayit_Tar(platform::TDateTime value);

    // --- Operations ---
    // " (" column " = " value ") ": limits a query to the session's record scope.
    QString WhereXValue() const;
    QString GetValue() const;
    QString GetValueState() const;
    bool ScriptDesignSystem() const { return AdminMi() && ScriptSystemEnabled(); }
    // The query-information XML sent with every write.
    QString GetExecutedSQLInfo(bool LogTutulacak) const;
    QString CalcDBPassword(TDataBaseType DBType, const QString& UserName, const QString& PassWord) const;
    QString CalcNPDBPassWord(TDataBaseType DBType, TVorelkProgram NP, const QString& UserName,
                             const QString& PassWord) const;
    void LockModProgNumbers() { FVorelkNoKilit = true; }
    void UnLockModProgNumbers() { FVorelkNoKilit = false; }
    void DoRightToLeft();
    void PrepareReportList();
    std::int32_t GetZXBPaketNo() const { return static_cast<std::int32_t>(FVorelkProgram) + 5000; }

    // The shared-object registry: a null result when nothing is registered under the name.
    InternalObject* GetInternalObj(const QString& name) const;
    // The store of the parameters owns the object from now on.
    void SetInternalObj(const QString& name, std::unique_ptr<InternalObject> object);

    // --- Virtual operations ---
    virtual void FillIslemHesKodlari();
    virtual void FillTableNames() {}
    virtual std::shared_ptr<IQlzBasisClass> CreateBridgeGlobal();
    virtual void AfterCreate() {}
    virtual void InitDefaultValues() {}
    virtual void AssignBasisIntf(std::shared_ptr<IQlzBasisClass> QlzBasisClass);
    virtual QString InternalTblWhrFN() const { return QString(); }
    virtual bool Ver302() const;
    virtual const void* GetQJDValPtr() const { return nullptr; }
    virtual void FillZXBPrograms();
    virtual bool CheckZXB(bool ObjCheck) const;
    virtual void ChangeLookUpDefinition(int LookUp) { (void)LookUp; }
    virtual void InternalOpenMasterCard(const QString& CardCode) { (void)CardCode; }
    virtual QString GetSGProviderClassName() const { return QStringLiteral("TBasisSGProvider"); }
    // The instruction text (with its parameters, when it has any) to run when a database session starts.
    virtual QString GetSessInitPckInstructionSet(std::optional<std::vector<SessionParameter>>& Parameters) const;

    // The session interface behind the host-backed values.
    IQlzBasisClass& QlzBasisClass() const { return *FQlzBasisClass; }
    const std::shared_ptr<IQlzBasisClass>& QlzBasisClassRef() const { return FQlzBasisClass; }

protected:
    TBasisClass();
    // The two ways of the second phase; descendants call them only through Create.
    void ConstructWithoutHost(TVorelkProgram VorelkProgram);
    void ConstructOnHost(TVorelkProgram VorelkProgram, std::shared_ptr<IQlzBasisClass> QlzGlobal);

private:
    void InitSession(TVorelkProgram VorelkProgram);
    void ReadRegistry();
    void ReadCommandLine();
    void ReadOperatingSystem();
    void LoadSecurityKeys();

    TVrnDBKeys FVrnDBKeys{};
    TQJMInternal FQJMInternal;
    bool FGVZSesSistemiAcik = false;
    bool FGeocodeSystem = false;
    bool FIsTerminalServer = false;
    bool FVorelkDebug = false;
    QString FClientName;
    QString FLoginName;
    bool FDBReadOnly = false;
    QString FVorelk_Menu_Baslik;
    QString FFormInfoKey;
    QString FFormatDate;
    QChar FFormatFloat = QLatin1Char('.');
    QString FRootProgDir;
    QString FProg_Dir;
    platform::TDateTime FInternal_Ent_Kayit_Tar;
    TColor FFocusColor = 0;
    bool FEnterSupport = false;
    TColor FFormColor = 0;
    bool FMessageBeep = false;
    QString FVorelkKey;
    std::unique_ptr<platform::TStringList> FVorelkTableNames;
    std::unique_ptr<platform::TStringList> FDefaultDBValues;
    TLookUpType FLookUpType = TLookUpType::lutDefault;
    bool FRightToLeft = false;
    TVorelkProgram FVorelkProgram = TVorelkProgram::npProf;
    QString FApplicationHandle;
    std::uint32_t FApplicationInstance = 0;
    std::int32_t FMainFormHandle = 0;
    bool FPrivateProg = false;
    bool FVorelkNoKilit = false;
    std::int16_t FVorelk_Modul = 0;
    std::int16_t FVorelk_Program = 0;
    std::unique_ptr<TOnayliVer> FOnayliVer;
    std::unique_ptr<TMuhRec> FMuhRec;
    bool FQlzGlobalActive = false;
    std::shared_ptr<IQlzBasisClass> FQlzBasisClass;
};

// The approved product version, read from the session interface on every access.
class TOnayliVer {
public:
    explicit TOnayliVer(std::shared_ptr<IQlzBasisClass> QlzBasisClass) : FQlzBasisClass(std::move(QlzBasisClass)) {}
    std::uint16_t Major() const;
    void SetMajor(std::uint16_t value);
    std::uint16_t Minor() const;
    void SetMinor(std::uint16_t value);
    std::uint16_t Release() const;
    void SetRelease(std::uint16_t value);
    void copyFrom(const TOnayliVer& other);

private:
    std::shared_ptr<IQlzBasisClass> FQlzBasisClass;
};

// The levels of the account plan, read from the session interface on every access.
class TMuhRec {
public:
    explicit TMuhRec(std::shared_ptr<IQlzBasisClass> QlzBasisClass) : FQlzBasisClass(std::move(QlzBasisClass)) {}
    QChar Hes_Sev_Sab() const;
    void SetHes_Sev_Sab(QChar value);
    std::uint8_t Hs_Sev() const;
    void SetHs_Sev(std::uint8_t value);
    int Get_Seviyeler(int Index) const;
    void Set_Seviyeler(int Index, int value);

private:
    std::shared_ptr<IQlzBasisClass> FQlzBasisClass;
};

// Texts of a record-scope value.
QString VarToText(const platform::Variant& value);
QString VarToSQLText(const platform::Variant& value);
void NullVariant(platform::Variant& value);

// The integration reference code (at most 8 characters) that the reference-code picker fills.
QString IntegrationReferenceCode();
void SetIntegrationReferenceCode(const QString& code);

// What the module does with the session unit when it is loaded and unloaded: the plain provider registered (or
// unregistered), the calling thread's automation global and rights tree emptied, the integration reference code
// and the cached security keys cleared.
void LoadSessionUnit();
void UnloadSessionUnit();

// Registry keys of the product lines; empty for the lines without one.
QString ProductLineKey(TVorelkProgram program);
inline const QString CommonKey = QStringLiteral("Software\\Vorelk\\9.0");

} // namespace core
