/*
 * Connects the session object's C++ accessors to late-bound callers. Each Members function builds
 * a table that pairs property names with getter and setter pointers; a static initializer
 * registers the bridge library and, for its five interfaces, the functions giving those tables.
 * The session's constructor creates the version, account and parameter objects it hands out, so
 * callers reach their values through properties of the session. Account levels are the one place
 * here where an index is checked before use, by a helper shared by the reader and the writer.
 */
#include "core/automation_global.h"

#include "core/custom_params.h"
#include "core/type_library.h"
#include "platform/exceptions.h"

namespace core {

namespace {

// Refuses an index outside 1 to 9 with a Turkish message (invalid sequence number). Get_Levels and
// Set_Levels both call it first, since the array behind them is zero-based and its subscript does
// no bounds check of its own.
void CheckLevel(std::int8_t index)
{
    // The limit is LevelCount, the size of the array, not the AccCodeLevelCount that a caller may
    // have set.
    if (index < 1 || index > TAccountRecord::LevelCount)
        throw platform::Exception(QStringLiteral("Hatalı sıra numarası."));
}

// The bridge library is compiled in; the ERP's interfaces join it from their own files.
[[maybe_unused]] const bool bridgeLibraryRegistered = [] {
    // The name and GUID constants are inline variables defined in the header above, so they are
    // initialised before this lambda runs. Moving them to another .cpp file would lose that order.
    RegisterTypeLibrary(BridgeTypeLibrary, BridgeTypeLibraryGuid, 5, 0);
    // Elements of a braced list are const, so the loop takes a copy of each and moves the copy
    // into the registry. TOdqQlzGlobal appears three times, once for each bridge interface it
    // implements, with a different table each time.
    for (auto info : {
             DispatchInterfaceOf<TOdqQlzGlobal>(QStringLiteral("IQlzBasisClass"), IQlzBasisClassGuid,
                                                &TOdqQlzGlobal::BasisClassMembers),
             DispatchInterfaceOf<TOdqQlzGlobal>(QStringLiteral("IQKVData"), IQKVDataGuid,
                                                &TOdqQlzGlobal::QKVDataMembers),
             DispatchInterfaceOf<TOdqQlzGlobal>(QStringLiteral("IIntegration5_0_2"), IIntegration5_0_2Guid,
                                                &TOdqQlzGlobal::Integration502Members),
             DispatchInterfaceOf<TApprovedVersion>(QStringLiteral("IApprovedVersion"), IApprovedVersionGuid,
                                                   &TApprovedVersion::Members),
             DispatchInterfaceOf<TAccountRecord>(QStringLiteral("IAccountRecord"), IAccountRecordGuid,
                                                 &TAccountRecord::Members),
         })
        RegisterDispatchInterface(BridgeTypeLibrary, std::move(info));
    // The constant exists so that its initialisation runs the registration once; the value carries
    // no result.
    return true;
}();

} // namespace

std::int8_t TAccountRecord::Get_Levels(std::int8_t index) const
{
    // The check must precede the subtraction: index 0 would become -1, and the cast would turn
    // that into a huge subscript.
    CheckLevel(index);
    return FLevels[static_cast<std::size_t>(index - 1)];
}

void TAccountRecord::Set_Levels(std::int8_t index, std::int8_t value)
{
    // A refused index raises before the assignment, so the stored levels stay as they were.
    CheckLevel(index);
    FLevels[static_cast<std::size_t>(index - 1)] = value;
}

// The table is built on the first call and kept for the rest of the program, so the returned
// reference stays valid. C++ makes that first construction thread-safe.
const platform::MemberTable& TApprovedVersion::Members()
{
    using platform::Property;
    // The entries point at the interface's virtual functions, and a call through such a pointer
    // still lands in the class's override.
    static const platform::Members<TApprovedVersion> members{
        "IApprovedVersion",
        {Property("Major", &IApprovedVersion::Get_Major, &IApprovedVersion::Set_Major),
         Property("Minor", &IApprovedVersion::Get_Minor, &IApprovedVersion::Set_Minor),
         Property("Release", &IApprovedVersion::Get_Release, &IApprovedVersion::Set_Release)}};
    return members;
}

const platform::MemberTable& TAccountRecord::Members()
{
    using platform::Property;
    // Levels is the indexed property: its getter takes an index and its setter an index and a
    // value, so late-bound access passes the same 1 to 9 check as a direct call.
    static const platform::Members<TAccountRecord> members{
        "IAccountRecord",
        {Property("FixAccCodeLevel", &IAccountRecord::Get_FixAccCodeLevel, &IAccountRecord::Set_FixAccCodeLevel),
         Property("AccCodeLevelCount", &IAccountRecord::Get_AccCodeLevelCount, &IAccountRecord::Set_AccCodeLevelCount),
         Property("Levels", &IAccountRecord::Get_Levels, &IAccountRecord::Set_Levels)}};
    return members;
}

// The base is given the IQlzBasisClass GUID; the other two interfaces are reached through the
// Query functions. The three helper objects are created here and have no setters, so the session
// holds the same ones throughout its life.
TOdqQlzGlobal::TOdqQlzGlobal()
    : TBasisAutoIntfObject(BridgeTypeLibrary, BridgeTypeLibraryGuid, IQlzBasisClassGuid),
      FApprovedVersion(std::make_shared<TApprovedVersion>()), FAccountRecord(std::make_shared<TAccountRecord>()),
      fCustomParams(std::make_shared<TCustomPrm>())
{
}

// Late-bound callers find a member by the text given here, so changing a name breaks them even
// though the C++ still compiles.
const platform::MemberTable& TOdqQlzGlobal::BasisClassMembers()
{
    using platform::Property;
    // AccountRecord, ApprovedVersion, CustomParams, BranchFieldName and UnsupportedProperty are
    // bound with a getter alone. A caller changes the version, for example, by reading
    // ApprovedVersion and setting Major on the object it gets.
    static const platform::Members<TOdqQlzGlobal> members{
        "IQlzBasisClass",
        {Property("DataBaseType", &IQlzBasisClass::Get_DataBaseType, &IQlzBasisClass::Set_DataBaseType),
         Property("DBUserName", &IQlzBasisClass::Get_DBUserName, &IQlzBasisClass::Set_DBUserName),
         Property("DBPassword", &IQlzBasisClass::Get_DBPassword, &IQlzBasisClass::Set_DBPassword),
         Property("TblWhrFNValue", &IQlzBasisClass::Get_TblWhrFNValue, &IQlzBasisClass::Set_TblWhrFNValue),
         Property("VorelkUser", &IQlzBasisClass::Get_VorelkUser, &IQlzBasisClass::Set_VorelkUser),
         Property("VorelkUserName", &IQlzBasisClass::Get_VorelkUserName, &IQlzBasisClass::Set_VorelkUserName),
         Property("VorelkUserTKilitBas", &IQlzBasisClass::Get_VorelkUserTKilitBas,
                  &IQlzBasisClass::Set_VorelkUserTKilitBas),
         Property("VorelkUserTKilitBit", &IQlzBasisClass::Get_VorelkUserTKilitBit,
                  &IQlzBasisClass::Set_VorelkUserTKilitBit),
         Property("VorelkDil", &IQlzBasisClass::Get_VorelkDil, &IQlzBasisClass::Set_VorelkDil),
         Property("LogActive", &IQlzBasisClass::Get_LogActive, &IQlzBasisClass::Set_LogActive),
         Property("CompanyName", &IQlzBasisClass::Get_CompanyName, &IQlzBasisClass::Set_CompanyName),
         Property("AccountRecord", &IQlzBasisClass::Get_AccountRecord),
         Property("AutoOpTypeSupport", &IQlzBasisClass::Get_AutoOpTypeSupport, &IQlzBasisClass::Set_AutoOpTypeSupport),
         Property("ProjectSupport", &IQlzBasisClass::Get_ProjectSupport, &IQlzBasisClass::Set_ProjectSupport),
         Property("FXAccountingSupport", &IQlzBasisClass::Get_FXAccountingSupport,
                  &IQlzBasisClass::Set_FXAccountingSupport),
         Property("EMailSupport", &IQlzBasisClass::Get_EMailSupport, &IQlzBasisClass::Set_EMailSupport),
         Property("SMTPServerName", &IQlzBasisClass::Get_SMTPServerName, &IQlzBasisClass::Set_SMTPServerName),
         Property("SMTPUserName", &IQlzBasisClass::Get_SMTPUserName, &IQlzBasisClass::Set_SMTPUserName),
         Property("SMTPUserPassword", &IQlzBasisClass::Get_SMTPUserPassword, &IQlzBasisClass::Set_SMTPUserPassword),
         Property("PrivateCosting", &IQlzBasisClass::Get_PrivateCosting, &IQlzBasisClass::Set_PrivateCosting),
         Property("FXRatioProcessing", &IQlzBasisClass::Get_FXRatioProcessing, &IQlzBasisClass::Set_FXRatioProcessing),
         Property("ServerName", &IQlzBasisClass::Get_ServerName, &IQlzBasisClass::Set_ServerName),
         Property("DBVorelkSecurityKey", &IQlzBasisClass::Get_DBVorelkSecurityKey,
                  &IQlzBasisClass::Set_DBVorelkSecurityKey),
         Property("CustomerId", &IQlzBasisClass::Get_CustomerId, &IQlzBasisClass::Set_CustomerId),
         Property("DBSecurityKey", &IQlzBasisClass::Get_DBSecurityKey, &IQlzBasisClass::Set_DBSecurityKey),
         Property("ReportLoggingActive", &IQlzBasisClass::Get_ReportLoggingActive,
                  &IQlzBasisClass::Set_ReportLoggingActive),
         Property("AdminMi", &IQlzBasisClass::Get_AdminMi, &IQlzBasisClass::Set_AdminMi),
         Property("AdvancedSecuritySystem", &IQlzBasisClass::Get_AdvancedSecuritySystem,
                  &IQlzBasisClass::Set_AdvancedSecuritySystem),
         Property("LoggingOldRecord", &IQlzBasisClass::Get_LoggingOldRecord, &IQlzBasisClass::Set_LoggingOldRecord),
         Property("VorelkUserGroupId", &IQlzBasisClass::Get_VorelkUserGroupId, &IQlzBasisClass::Set_VorelkUserGroupId),
         Property("WorkPlaceSystem", &IQlzBasisClass::Get_WorkPlaceSystem, &IQlzBasisClass::Set_WorkPlaceSystem),
         Property("QWKSystem", &IQlzBasisClass::Get_QWKSystem, &IQlzBasisClass::Set_QWKSystem),
         Property("VorelkSubPrgType", &IQlzBasisClass::Get_VorelkSubPrgType, &IQlzBasisClass::Set_VorelkSubPrgType),
         Property("ApprovedVersion", &IQlzBasisClass::Get_ApprovedVersion),
         Property("RightToLeftSupport", &IQlzBasisClass::Get_RightToLeftSupport,
                  &IQlzBasisClass::Set_RightToLeftSupport),
         Property("FiscalYear", &IQlzBasisClass::Get_FiscalYear, &IQlzBasisClass::Set_FiscalYear),
         Property("Currency", &IQlzBasisClass::Get_Currency, &IQlzBasisClass::Set_Currency),
         Property("DecimalCurrency", &IQlzBasisClass::Get_DecimalCurrency, &IQlzBasisClass::Set_DecimalCurrency),
         Property("ChangeAccCodePerOpType", &IQlzBasisClass::Get_ChangeAccCodePerOpType,
                  &IQlzBasisClass::Set_ChangeAccCodePerOpType),
         Property("DBHostName", &IQlzBasisClass::Get_DBHostName, &IQlzBasisClass::Set_DBHostName),
         Property("DBCharConversion", &IQlzBasisClass::Get_DBCharConversion, &IQlzBasisClass::Set_DBCharConversion),
         Property("ScriptingSystem", &IQlzBasisClass::Get_ScriptingSystem, &IQlzBasisClass::Set_ScriptingSystem),
         Property("SMSSystem", &IQlzBasisClass::Get_SMSSystem, &IQlzBasisClass::Set_SMSSystem),
         Property("ApplicationEnv", &IQlzBasisClass::Get_ApplicationEnv, &IQlzBasisClass::Set_ApplicationEnv),
         Property("DataBaseName", &IQlzBasisClass::Get_DataBaseName, &IQlzBasisClass::Set_DataBaseName),
         Property("VorelkCulture", &IQlzBasisClass::Get_VorelkCulture, &IQlzBasisClass::Set_VorelkCulture),
         Property("VorelkPrgId", &IQlzBasisClass::Get_VorelkPrgId, &IQlzBasisClass::Set_VorelkPrgId),
         Property("UnsupportedProperty", &IQlzBasisClass::Get_UnsupportedProperty),
         Property("BranchFieldName", &IQlzBasisClass::Get_BranchFieldName),
         Property("CustomParams", &IQlzBasisClass::Get_CustomParams),
         Property("ZXBExist", &IQlzBasisClass::Get_ZXBExist, &IQlzBasisClass::Set_ZXBExist),
         Property("QlzAppName", &IQlzBasisClass::Get_QlzAppName, &IQlzBasisClass::Set_QlzAppName),
         Property("DocumentationSystem", &IQlzBasisClass::Get_DocumentationSystem,
                  &IQlzBasisClass::Set_DocumentationSystem)}};
    return members;
}

// A table of its own keeps the module context apart from the IQlzBasisClass names: ModuleId is
// listed under IQKVData and not among the session's own properties.
const platform::MemberTable& TOdqQlzGlobal::QKVDataMembers()
{
    using platform::Property;
    static const platform::Members<TOdqQlzGlobal> members{
        "IQKVData",
        {Property("ModuleId", &IQKVData::Get_ModuleId, &IQKVData::Set_ModuleId),
         Property("ProgramId", &IQKVData::Get_ProgramId, &IQKVData::Set_ProgramId),
         Property("MenuCaption", &IQKVData::Get_MenuCaption, &IQKVData::Set_MenuCaption)}};
    return members;
}

const platform::MemberTable& TOdqQlzGlobal::Integration502Members()
{
    using platform::Property;
    // The three getters return -1 or 0 whatever non-zero number was written, because the session
    // keeps these switches as bool.
    static const platform::Members<TOdqQlzGlobal> members{
        "IIntegration5_0_2",
        {Property("AccountIntegration", &IIntegration5_0_2::Get_AccountIntegration,
                  &IIntegration5_0_2::Set_AccountIntegration),
         Property("AccountOnline", &IIntegration5_0_2::Get_AccountOnline, &IIntegration5_0_2::Set_AccountOnline),
         Property("AccountReverseRecord", &IIntegration5_0_2::Get_AccountReverseRecord,
                  &IIntegration5_0_2::Set_AccountReverseRecord)}};
    return members;
}

// The property stays in the table, so a read by name reaches this message instead of finding no
// such member. Every read throws, so there is no value to return.
platform::Variant TOdqQlzGlobal::Get_UnsupportedProperty() const
{
    throw platform::Exception(QStringLiteral("Invalid property for Ondrax - Qelmar bridge"));
}

} // namespace core
