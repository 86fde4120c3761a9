// TOdqQlzGlobal: the module's own session interface, a plain store of the session's values for a session that
// runs without a host, with its module context, integration switches, version, account levels and parameters.
#pragma once

#include "core/automation_object.h"
#include "core/session_interface.h"

#include <array>

namespace core {

// The bridge type library and its interfaces.
inline const QString BridgeTypeLibrary = QStringLiteral("QlzOdqBridge.tlb");
// Paired with the library name wherever it is used: in the registration and in the base
// constructor call of the three classes below.
inline const QString BridgeTypeLibraryGuid = QStringLiteral("{4809672E-C265-4046-9F5B-140B0E7CD6E9}");
inline const QString IQlzBasisClassGuid = QStringLiteral("{8BB15F6F-040D-4031-8967-89449C9A6092}");
// This interface and IIntegration5_0_2 have registered tables, but no class here passes their
// GUIDs to its base; TOdqQlzGlobal offers both beside IQlzBasisClass.
inline const QString IQKVDataGuid = QStringLiteral("{CE8388FE-2B2E-4F66-9A2B-1074233E4710}");
inline const QString IIntegration5_0_2Guid = QStringLiteral("{554EB450-CB91-417E-9108-DC8E9AC9B1F1}");
inline const QString IApprovedVersionGuid = QStringLiteral("{EE1E8201-7964-4830-86A4-5BF9CF58F37F}");
inline const QString IAccountRecordGuid = QStringLiteral("{3A8BA879-5869-4BC4-B053-A8D3F9F3243E}");

// Holds a version as three independent 16-bit numbers, all 0 until set. Callers receive the object
// from the session's ApprovedVersion property and change its parts there; the session has no
// setter for the whole version.
class TApprovedVersion : public TBasisAutoIntfObject, public IApprovedVersion {
public:
    TApprovedVersion() : TBasisAutoIntfObject(BridgeTypeLibrary, BridgeTypeLibraryGuid, IApprovedVersionGuid) {}
    static const platform::MemberTable& Members();

    std::uint16_t Get_Major() const override { return FMajor; }
    // The parts hold 0 to 65535; a larger number passed from C++ wraps on conversion, so 70000 is
    // stored as 4464.
    void Set_Major(std::uint16_t value) override { FMajor = value; }
    std::uint16_t Get_Minor() const override { return FMinor; }
    void Set_Minor(std::uint16_t value) override { FMinor = value; }
    std::uint16_t Get_Release() const override { return FRelase; }
    void Set_Release(std::uint16_t value) override { FRelase = value; }

private:
    std::uint16_t FMajor = 0;
    std::uint16_t FMinor = 0;
    std::uint16_t FRelase = 0;
};

// Holds the account-code levels of the session, along with their count and the fixed-level switch.
// The three are independent: setting AccCodeLevelCount to 3 neither clears nor blocks Levels 4 to
// 9, because the index check uses LevelCount.
class TAccountRecord : public TBasisAutoIntfObject, public IAccountRecord {
public:
    // Room for the eight levels the ERP session loads, and one more.
    static constexpr int LevelCount = 9;

    TAccountRecord() : TBasisAutoIntfObject(BridgeTypeLibrary, BridgeTypeLibraryGuid, IAccountRecordGuid) {}
    static const platform::MemberTable& Members();

    WordBool Get_FixAccCodeLevel() const override { return ToWordBool(FFixAccCodeLevel); }
    // Only whether the value is zero survives: writing 1 reads back as -1.
    void Set_FixAccCodeLevel(WordBool value) override { FFixAccCodeLevel = value != 0; }
    std::int8_t Get_AccCodeLevelCount() const override { return FAccCodeLevelCount; }
    void Set_AccCodeLevelCount(std::int8_t value) override { FAccCodeLevelCount = value; }
    // Levels count from 1; another index raises platform::Exception.
    std::int8_t Get_Levels(std::int8_t index) const override;
    // The index comes first and the value second, both of the same type, so a swapped call still
    // compiles. The index follows the rule of Get_Levels.
    void Set_Levels(std::int8_t index, std::int8_t value) override;

private:
    std::int8_t FAccCodeLevelCount = 0;
    bool FFixAccCodeLevel = false;
    // The braces set each level to 0; without them the elements would start with indeterminate
    // values.
    std::array<std::int8_t, LevelCount> FLevels{};
};

// Late-bound calls reach the members of IQlzBasisClass.
class TOdqQlzGlobal : public TBasisAutoIntfObject, public IQlzBasisClass, public IQKVData, public IIntegration5_0_2 {
public:
    // Leaves the session with its defaults: numbers and switches 0, database type dtMsSQL, and the
    // version, account and parameter objects already created, so their getters do not return null.
    TOdqQlzGlobal();
    // The member tables of the three interfaces.
    static const platform::MemberTable& BasisClassMembers();
    static const platform::MemberTable& QKVDataMembers();
    static const platform::MemberTable& Integration502Members();

    // The accessors from here to Set_TblWhrFNValue copy one field in or out: no range check, no
    // lock and no notice to other code. A new value is seen by the next read, and threads sharing
    // the session must order their own access.
    TDataBaseType Get_DataBaseType() const override { return FDataBaseType; }
    void Set_DataBaseType(TDataBaseType value) override { FDataBaseType = value; }
    // Strings are returned by value, so text already handed out keeps its content when the field
    // is set later.
    QString Get_DBUserName() const override { return FDBUserName; }
    void Set_DBUserName(const QString& value) override { FDBUserName = value; }
    QString Get_DBPassword() const override { return FDBPassword; }
    void Set_DBPassword(const QString& value) override { FDBPassword = value; }
    // The user's number, name and group are separate fields; setting one does not look up the
    // others, so a change of user needs a call for each.
    std::int32_t Get_VorelkUser() const override { return FVorelkUser; }
    void Set_VorelkUser(std::int32_t value) override { FVorelkUser = value; }
    QString Get_VorelkUserName() const override { return FVorelkUserName; }
    void Set_VorelkUserName(const QString& value) override { FVorelkUserName = value; }
    // Setting one of the two TKilit times leaves the other as it was, so replacing the pair takes
    // two calls.
    platform::TDateTime Get_VorelkUserTKilitBas() const override { return FVorelkUserTKilitBas; }
    void Set_VorelkUserTKilitBas(platform::TDateTime value) override { FVorelkUserTKilitBas = value; }
    platform::TDateTime Get_VorelkUserTKilitBit() const override { return FVorelkUserTKilitBit; }
    void Set_VorelkUserTKilitBit(platform::TDateTime value) override { FVorelkUserTKilitBit = value; }
    std::int32_t Get_VorelkDil() const override { return FVorelkDil; }
    void Set_VorelkDil(std::int32_t value) override { FVorelkDil = value; }
    // This switch comes back exactly as written: store 1 and it reads 1, not -1. Test it against
    // 0; comparing with -1 would miss that case.
    WordBool Get_LogActive() const override { return FLogActive; }
    void Set_LogActive(WordBool value) override { FLogActive = value; }
    QString Get_CompanyName() const override { return FCompanyName; }
    void Set_CompanyName(const QString& value) override { FCompanyName = value; }
    WordBool Get_AutoOpTypeSupport() const override { return FAutoOpTypeSupport; }
    void Set_AutoOpTypeSupport(WordBool value) override { FAutoOpTypeSupport = value; }
    WordBool Get_ProjectSupport() const override { return FProjectSupport; }
    void Set_ProjectSupport(WordBool value) override { FProjectSupport = value; }
    // A one-byte number rather than a WordBool, so values beyond on and off survive; the range is
    // -128 to 127.
    std::int8_t Get_FXAccountingSupport() const override { return FFXAccountingSupport; }
    void Set_FXAccountingSupport(std::int8_t value) override { FFXAccountingSupport = value; }
    WordBool Get_EMailSupport() const override { return FEMailSupport; }
    void Set_EMailSupport(WordBool value) override { FEMailSupport = value; }
    QString Get_SMTPServerName() const override { return FSMTPServerName; }
    void Set_SMTPServerName(const QString& value) override { FSMTPServerName = value; }
    QString Get_SMTPUserName() const override { return FSMTPUserName; }
    void Set_SMTPUserName(const QString& value) override { FSMTPUserName = value; }
    QString Get_SMTPUserPassword() const override { return FSMTPUserPassword; }
    void Set_SMTPUserPassword(const QString& value) override { FSMTPUserPassword = value; }
    WordBool Get_PrivateCosting() const override { return FPrivateCosting; }
    void Set_PrivateCosting(WordBool value) override { FPrivateCosting = value; }
    WordBool Get_FXRatioProcessing() const override { return FFXRatioProcessing; }
    void Set_FXRatioProcessing(WordBool value) override { FFXRatioProcessing = value; }
    QString Get_ServerName() const override { return FServerName; }
    void Set_ServerName(const QString& value) override { FServerName = value; }
    QString Get_DBVorelkSecurityKey() const override { return FDBVorelkSecurityKey; }
    void Set_DBVorelkSecurityKey(const QString& value) override { FDBVorelkSecurityKey = value; }
    QString Get_CustomerId() const override { return FCustomerId; }
    void Set_CustomerId(const QString& value) override { FCustomerId = value; }
    QString Get_DBSecurityKey() const override { return FDBSecurityKey; }
    void Set_DBSecurityKey(const QString& value) override { FDBSecurityKey = value; }
    WordBool Get_ReportLoggingActive() const override { return FReportLoggingActive; }
    void Set_ReportLoggingActive(WordBool value) override { FReportLoggingActive = value; }
    std::int16_t Get_AdvancedSecuritySystem() const override { return FAdvancedSecuritySystem; }
    void Set_AdvancedSecuritySystem(std::int16_t value) override { FAdvancedSecuritySystem = value; }
    WordBool Get_LoggingOldRecord() const override { return FLoggingOldRecord; }
    void Set_LoggingOldRecord(WordBool value) override { FLoggingOldRecord = value; }
    std::int32_t Get_VorelkUserGroupId() const override { return FVorelkUserGroupId; }
    void Set_VorelkUserGroupId(std::int32_t value) override { FVorelkUserGroupId = value; }
    // This is the flag alone. Setting it does not install a workflow service; that is done through
    // automation::SetWorkPlaceService.
    WordBool Get_WorkPlaceSystem() const override { return FWorkPlaceSystem; }
    void Set_WorkPlaceSystem(WordBool value) override { FWorkPlaceSystem = value; }
    WordBool Get_QWKSystem() const override { return FQWKSystem; }
    void Set_QWKSystem(WordBool value) override { FQWKSystem = value; }
    TPrgAltTip Get_VorelkSubPrgType() const override { return FVorelkSubPrgType; }
    void Set_VorelkSubPrgType(TPrgAltTip value) override { FVorelkSubPrgType = value; }
    WordBool Get_RightToLeftSupport() const override { return FRightToLeftSupport; }
    void Set_RightToLeftSupport(WordBool value) override { FRightToLeftSupport = value; }
    // Unsigned: a negative year passed from C++ wraps, -1 becoming 4294967295.
    std::uint32_t Get_FiscalYear() const override { return FFiscalYear; }
    void Set_FiscalYear(std::uint32_t value) override { FFiscalYear = value; }
    QString Get_Currency() const override { return FCurrency; }
    void Set_Currency(const QString& value) override { FCurrency = value; }
    QString Get_DecimalCurrency() const override { return FDecimalCurrency; }
    void Set_DecimalCurrency(const QString& value) override { FDecimalCurrency = value; }
    WordBool Get_ChangeAccCodePerOpType() const override { return FChangeAccCodePerOpType; }
    void Set_ChangeAccCodePerOpType(WordBool value) override { FChangeAccCodePerOpType = value; }
    // Independent of ServerName; setting one of the two texts does not change the other.
    QString Get_DBHostName() const override { return FDBHostName; }
    void Set_DBHostName(const QString& value) override { FDBHostName = value; }
    WordBool Get_DBCharConversion() const override { return FDBCharConversion; }
    void Set_DBCharConversion(WordBool value) override { FDBCharConversion = value; }
    WordBool Get_ScriptingSystem() const override { return FScriptingSystem; }
    void Set_ScriptingSystem(WordBool value) override { FScriptingSystem = value; }
    WordBool Get_SMSSystem() const override { return FSMSSystem; }
    void Set_SMSSystem(WordBool value) override { FSMSSystem = value; }
    TVorelkAppEnv Get_ApplicationEnv() const override { return FApplicationEnv; }
    void Set_ApplicationEnv(TVorelkAppEnv value) override { FApplicationEnv = value; }
    // RegistryKeyPath puts a session's database name into per-user registry paths, except on
    // Oracle, where it uses the database user; a different name therefore gives a different path.
    QString Get_DataBaseName() const override { return FDataBaseName; }
    void Set_DataBaseName(const QString& value) override { FDataBaseName = value; }
    TVorelkCulture Get_VorelkCulture() const override { return FVorelkCulture; }
    void Set_VorelkCulture(TVorelkCulture value) override { FVorelkCulture = value; }
    std::int32_t Get_VorelkPrgId() const override { return FVorelkPrgId; }
    void Set_VorelkPrgId(std::int32_t value) override { FVorelkPrgId = value; }
    WordBool Get_ZXBExist() const override { return FZXBExist; }
    void Set_ZXBExist(WordBool value) override { FZXBExist = value; }
    std::int8_t Get_DocumentationSystem() const override { return FDocumentationSystem; }
    void Set_DocumentationSystem(std::int8_t value) override { FDocumentationSystem = value; }
    // Stored as a Variant without conversion, so the reader meets the type the writer chose.
    platform::Variant Get_TblWhrFNValue() const override { return FTblWhrFNValue; }
    void Set_TblWhrFNValue(const platform::Variant& value) override { FTblWhrFNValue = value; }
    // A one-byte field: reads -1 or 0.
    WordBool Get_AdminMi() const override { return ToWordBool(FAdminMi); }
    // The number written is reduced to true or false here: writing 5 reads back as -1, whereas
    // LogActive would return 5.
    void Set_AdminMi(WordBool value) override { FAdminMi = value != 0; }
    // Each call returns a pointer to the same helper object, not a snapshot, so a change made
    // through it is seen by every holder. The shared pointer lets a caller keep the object after
    // the session is gone. The next two getters work the same way.
    std::shared_ptr<IAccountRecord> Get_AccountRecord() const override { return FAccountRecord; }
    std::shared_ptr<IApprovedVersion> Get_ApprovedVersion() const override { return FApprovedVersion; }
    std::shared_ptr<ICustomPrm> Get_CustomParams() const override { return fCustomParams; }
    // Raises "Invalid property for Ondrax - Qelmar bridge".
    platform::Variant Get_UnsupportedProperty() const override;
    // Goes through the protected virtual, so a derived session can name a branch column by
    // overriding that alone; here the result is empty.
    QString Get_BranchFieldName() const override { return BranchFieldName(); }
    // The bridge's application name: always empty here, and writes are ignored.
    QString Get_QlzAppName() const override { return QString(); }
    // BasisClassMembers binds this setter, so a write by name finds a target and changes nothing.
    void Set_QlzAppName(const QString&) override {}

    // Gives this same object seen through its IQKVData side. The raw pointer carries no ownership:
    // it is good only while the session lives, and the caller must not delete it.
    IQKVData* QueryQKVData() override { return this; }
    IIntegration5_0_2* QueryIntegration5_0_2() override { return this; }

    std::int32_t Get_ModuleId() const override { return FModuleId; }
    void Set_ModuleId(std::int32_t value) override { FModuleId = value; }
    // Separate from VorelkPrgId of IQlzBasisClass; setting either leaves the other unchanged.
    std::int32_t Get_ProgramId() const override { return FProgramId; }
    void Set_ProgramId(std::int32_t value) override { FProgramId = value; }
    QString Get_MenuCaption() const override { return FMenuCaption; }
    void Set_MenuCaption(const QString& value) override { FMenuCaption = value; }

    // The three account switches are kept as bool, so their getters give -1 or 0 even after a
    // write of 1. Each is stored alone: turning AccountIntegration off leaves AccountOnline as it
    // was.
    WordBool Get_AccountIntegration() const override { return ToWordBool(FAccountIntegration); }
    void Set_AccountIntegration(WordBool value) override { FAccountIntegration = value != 0; }
    WordBool Get_AccountOnline() const override { return ToWordBool(FAccountOnline); }
    void Set_AccountOnline(WordBool value) override { FAccountOnline = value != 0; }
    WordBool Get_AccountReverseRecord() const override { return ToWordBool(FAccountReverseRecord); }
    void Set_AccountReverseRecord(WordBool value) override { FAccountReverseRecord = value != 0; }

protected:
    // The name of the branch column for record scoping; none here.
    virtual QString BranchFieldName() const { return QString(); }

private:
    // Built-in numbers and enums get no value of their own as C++ class members, so each such
    // field here carries an initializer; a new one needs the same, or a first read gives an
    // indeterminate value.
    TDataBaseType FDataBaseType = TDataBaseType::dtMsSQL;
    QString FDBUserName;
    QString FDBPassword;
    std::int32_t FVorelkUser = 0;
    QString FVorelkUserName;
    platform::TDateTime FVorelkUserTKilitBas;
    platform::TDateTime FVorelkUserTKilitBit;
    std::int32_t FVorelkDil = 0;
    WordBool FLogActive = 0;
    QString FCompanyName;
    WordBool FAutoOpTypeSupport = 0;
    WordBool FProjectSupport = 0;
    std::int8_t FFXAccountingSupport = 0;
    WordBool FEMailSupport = 0;
    QString FSMTPServerName;
    QString FSMTPUserName;
    QString FSMTPUserPassword;
    WordBool FPrivateCosting = 0;
    WordBool FFXRatioProcessing = 0;
    QString FServerName;
    QString FDBVorelkSecurityKey;
    QString FCustomerId;
    QString FDBSecurityKey;
    WordBool FReportLoggingActive = 0;
    std::int16_t FAdvancedSecuritySystem = 0;
    WordBool FLoggingOldRecord = 0;
    std::int32_t FVorelkUserGroupId = 0;
    WordBool FWorkPlaceSystem = 0;
    WordBool FQWKSystem = 0;
    TPrgAltTip FVorelkSubPrgType = TPrgAltTip::eatVorelkII;
    WordBool FRightToLeftSupport = 0;
    std::uint32_t FFiscalYear = 0;
    QString FCurrency;
    QString FDecimalCurrency;
    WordBool FChangeAccCodePerOpType = 0;
    QString FDBHostName;
    WordBool FDBCharConversion = 0;
    WordBool FScriptingSystem = 0;
    WordBool FSMSSystem = 0;
    // A session nobody has configured reports naeWindows here and ncTurkey as its culture.
    TVorelkAppEnv FApplicationEnv = TVorelkAppEnv::naeWindows;
    QString FDataBaseName;
    TVorelkCulture FVorelkCulture = TVorelkCulture::ncTurkey;
    std::int32_t FVorelkPrgId = 0;
    WordBool FZXBExist = 0;
    std::int8_t FDocumentationSystem = 0;
    platform::Variant FTblWhrFNValue;
    // A bool, unlike the WordBool switches above, which is why its accessors convert both ways.
    bool FAdminMi = false;
    std::int32_t FModuleId = 0;
    std::int32_t FProgramId = 0;
    QString FMenuCaption;
    bool FAccountIntegration = false;
    bool FAccountOnline = false;
    bool FAccountReverseRecord = false;
    // Filled by the constructor's initializer list in this order, and typed by interface so the
    // getters can return them unchanged.
    std::shared_ptr<IApprovedVersion> FApprovedVersion;
    std::shared_ptr<IAccountRecord> FAccountRecord;
    std::shared_ptr<ICustomPrm> fCustomParams;
};

} // namespace core
