// The session interface behind the session's host-backed values, its companions, and the automation global.
#pragma once

#include "core/session_types.h"
#include "platform/date_time.h"
#include "platform/variant.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

namespace core {

// The approved product version.
class IApprovedVersion {
public:
    virtual ~IApprovedVersion() = default;
    virtual std::uint16_t Get_Major() const = 0;
    virtual void Set_Major(std::uint16_t value) = 0;
    virtual std::uint16_t Get_Minor() const = 0;
    virtual void Set_Minor(std::uint16_t value) = 0;
    virtual std::uint16_t Get_Release() const = 0;
    virtual void Set_Release(std::uint16_t value) = 0;
};

// The levels of the account plan.
class IAccountRecord {
public:
    virtual ~IAccountRecord() = default;
    virtual WordBool Get_FixAccCodeLevel() const = 0;
    virtual void Set_FixAccCodeLevel(WordBool value) = 0;
    virtual std::int8_t Get_AccCodeLevelCount() const = 0;
    virtual void Set_AccCodeLevelCount(std::int8_t value) = 0;
    // The length of level Index; an index outside the table raises.
    virtual std::int8_t Get_Levels(std::int8_t index) const = 0;
    virtual void Set_Levels(std::int8_t index, std::int8_t value) = 0;
};

// The company's custom program parameters: entries of group, key and value, with typed reads. Entries count from
// 0 in the order they were added.
class ICustomPrm {
public:
    virtual ~ICustomPrm() = default;
    virtual bool FindGrpVal(const QString& GrpName, const QString& KeyName) const = 0;
    virtual int Get_Count() const = 0;
    virtual QString Get_Groups(int Index) const = 0;
    virtual QString Get_Keys(int Index) const = 0;
    virtual QString Get_Values(int Index) const = 0;
    // The value, empty when there is no such entry.
    virtual QString Get_GrpStrValue(const QString& GrpName, const QString& KeyName) const = 0;
    // Typed reads raise platform::EConvertError for a missing entry or a text that does not convert.
    virtual int Get_GrpIntVal(const QString& GrpName, const QString& KeyName) const = 0;
    virtual double Get_GrpDblVal(const QString& GrpName, const QString& KeyName) const = 0;
    virtual platform::TDateTime Get_GrpDateVal(const QString& GrpName, const QString& KeyName) const = 0;
    // Reloads the store from the company's parameter table.
    virtual void LoadPrgItems() = 0;
    // Adds an entry unless one with this group and key exists.
    virtual void AddPrgItem(const QString& GrpName, const QString& KeyName, const QString& Value) = 0;
    // Access by a lookup key of the caller's choice.
    virtual QString Get_Value(const QString& RecKey) const = 0;
    virtual void Set_Value(const QString& RecKey, const QString& Value) = 0;
};

// The host's module context: running module and program numbers and the menu caption.
class IQKVData {
public:
    virtual ~IQKVData() = default;
    virtual std::int32_t Get_ModuleId() const = 0;
    virtual void Set_ModuleId(std::int32_t value) = 0;
    virtual std::int32_t Get_ProgramId() const = 0;
    virtual void Set_ProgramId(std::int32_t value) = 0;
    virtual QString Get_MenuCaption() const = 0;
    virtual void Set_MenuCaption(const QString& value) = 0;
};

// The three accounting-integration switches.
class IIntegration5_0_2 {
public:
    virtual ~IIntegration5_0_2() = default;
    virtual WordBool Get_AccountIntegration() const = 0;
    virtual void Set_AccountIntegration(WordBool value) = 0;
    virtual WordBool Get_AccountOnline() const = 0;
    virtual void Set_AccountOnline(WordBool value) = 0;
    virtual WordBool Get_AccountReverseRecord() const = 0;
    virtual void Set_AccountReverseRecord(WordBool value) = 0;
};

// The session interface: one getter and (where writable) one setter per value. A failure inside a member
// leaves it as an exception that reaches whoever read the session property.
class IQlzBasisClass {
public:
    virtual ~IQlzBasisClass() = default;

    virtual TDataBaseType Get_DataBaseType() const = 0;
    virtual void Set_DataBaseType(TDataBaseType value) = 0;
    virtual QString Get_DBUserName() const = 0;
    virtual void Set_DBUserName(const QString& value) = 0;
    virtual QString Get_DBPassword() const = 0;
    virtual void Set_DBPassword(const QString& value) = 0;
    virtual platform::Variant Get_TblWhrFNValue() const = 0;
    virtual void Set_TblWhrFNValue(const platform::Variant& value) = 0;
    virtual std::int32_t Get_VorelkUser() const = 0;
    virtual void Set_VorelkUser(std::int32_t value) = 0;
    virtual QString Get_VorelkUserName() const = 0;
    virtual void Set_VorelkUserName(const QString& value) = 0;
    virtual platform::TDateTime Get_VorelkUserTKilitBas() const = 0;
    virtual void Set_VorelkUserTKilitBas(platform::TDateTime value) = 0;
    virtual platform::TDateTime Get_VorelkUserTKilitBit() const = 0;
    virtual void Set_VorelkUserTKilitBit(platform::TDateTime value) = 0;
    virtual std::int32_t Get_VorelkDil() const = 0;
    virtual void Set_VorelkDil(std::int32_t value) = 0;
    virtual WordBool Get_LogActive() const = 0;
    virtual void Set_LogActive(WordBool value) = 0;
    virtual QString Get_CompanyName() const = 0;
    virtual void Set_CompanyName(const QString& value) = 0;
    virtual std::shared_ptr<IAccountRecord> Get_AccountRecord() const = 0;
    virtual WordBool Get_AutoOpTypeSupport() const = 0;
    virtual void Set_AutoOpTypeSupport(WordBool value) = 0;
    virtual WordBool Get_ProjectSupport() const = 0;
    virtual void Set_ProjectSupport(WordBool value) = 0;
    virtual std::int8_t Get_FXAccountingSupport() const = 0;
    virtual void Set_FXAccountingSupport(std::int8_t value) = 0;
    virtual WordBool Get_EMailSupport() const = 0;
    virtual void Set_EMailSupport(WordBool value) = 0;
    virtual QString Get_SMTPServerName() const = 0;
    virtual void Set_SMTPServerName(const QString& value) = 0;
    virtual QString Get_SMTPUserName() const = 0;
    virtual void Set_SMTPUserName(const QString& value) = 0;
    virtual QString Get_SMTPUserPassword() const = 0;
    virtual void Set_SMTPUserPassword(const QString& value) = 0;
    virtual WordBool Get_PrivateCosting() const = 0;
    virtual void Set_PrivateCosting(WordBool value) = 0;
    virtual WordBool Get_FXRatioProcessing() const = 0;
    virtual void Set_FXRatioProcessing(WordBool value) = 0;
    virtual QString Get_ServerName() const = 0;
    virtual void Set_ServerName(const QString& value) = 0;
    virtual QString Get_DBVorelkSecurityKey() const = 0;
    virtual void Set_DBVorelkSecurityKey(const QString& value) = 0;
    virtual QString Get_CustomerId() const = 0;
    virtual void Set_CustomerId(const QString& value) = 0;
    virtual QString Get_DBSecurityKey() const = 0;
    virtual void Set_DBSecurityKey(const QString& value) = 0;
    virtual WordBool Get_ReportLoggingActive() const = 0;
    virtual void Set_ReportLoggingActive(WordBool value) = 0;
    virtual WordBool Get_AdminMi() const = 0;
    virtual void Set_AdminMi(WordBool value) = 0;
    virtual std::int16_t Get_AdvancedSecuritySystem() const = 0;
    virtual void Set_AdvancedSecuritySystem(std::int16_t value) = 0;
    virtual WordBool Get_LoggingOldRecord() const = 0;
    virtual void Set_LoggingOldRecord(WordBool value) = 0;
    virtual std::int32_t Get_VorelkUserGroupId() const = 0;
    virtual void Set_VorelkUserGroupId(std::int32_t value) = 0;
    virtual WordBool Get_WorkPlaceSystem() const = 0;
    virtual void Set_WorkPlaceSystem(WordBool value) = 0;
    virtual WordBool Get_QWKSystem() const = 0;
    virtual void Set_QWKSystem(WordBool value) = 0;
    virtual TPrgAltTip Get_VorelkSubPrgType() const = 0;
    virtual void Set_VorelkSubPrgType(TPrgAltTip value) = 0;
    virtual std::shared_ptr<IApprovedVersion> Get_ApprovedVersion() const = 0;
    virtual WordBool Get_RightToLeftSupport() const = 0;
    virtual void Set_RightToLeftSupport(WordBool value) = 0;
    virtual std::uint32_t Get_FiscalYear() const = 0;
    virtual void Set_FiscalYear(std::uint32_t value) = 0;
    virtual QString Get_Currency() const = 0;
    virtual void Set_Currency(const QString& value) = 0;
    virtual QString Get_DecimalCurrency() const = 0;
    virtual void Set_DecimalCurrency(const QString& value) = 0;
    virtual WordBool Get_ChangeAccCodePerOpType() const = 0;
    virtual void Set_ChangeAccCodePerOpType(WordBool value) = 0;
    virtual QString Get_DBHostName() const = 0;
    virtual void Set_DBHostName(const QString& value) = 0;
    virtual WordBool Get_DBCharConversion() const = 0;
    virtual void Set_DBCharConversion(WordBool value) = 0;
    virtual WordBool Get_ScriptingSystem() const = 0;
    virtual void Set_ScriptingSystem(WordBool value) = 0;
    virtual WordBool Get_SMSSystem() const = 0;
    virtual void Set_SMSSystem(WordBool value) = 0;
    virtual TVorelkAppEnv Get_ApplicationEnv() const = 0;
    virtual void Set_ApplicationEnv(TVorelkAppEnv value) = 0;
    virtual QString Get_DataBaseName() const = 0;
    virtual void Set_DataBaseName(const QString& value) = 0;
    virtual TVorelkCulture Get_VorelkCulture() const = 0;
    virtual void Set_VorelkCulture(TVorelkCulture value) = 0;
    virtual std::int32_t Get_VorelkPrgId() const = 0;
    virtual void Set_VorelkPrgId(std::int32_t value) = 0;
    // Never gives a value: it always raises.
    virtual platform::Variant Get_UnsupportedProperty() const = 0;
    virtual QString Get_BranchFieldName() const = 0;
    virtual std::shared_ptr<ICustomPrm> Get_CustomParams() const = 0;
    virtual WordBool Get_ZXBExist() const = 0;
    virtual void Set_ZXBExist(WordBool value) = 0;
    virtual QString Get_QlzAppName() const = 0;
    virtual void Set_QlzAppName(const QString& value) = 0;
    virtual std::int8_t Get_DocumentationSystem() const = 0;
    virtual void Set_DocumentationSystem(std::int8_t value) = 0;

    // The companion interfaces, or null when this session interface does not offer them.
    virtual IQKVData* QueryQKVData() { return nullptr; }
    virtual IIntegration5_0_2* QueryIntegration5_0_2() { return nullptr; }
};

// A statement that whoever owns the session's connection runs.
class IBridgeCommand {
public:
    virtual ~IBridgeCommand() = default;
    // A failing statement raises with the database's message.
    virtual void Execute() = 0;
    virtual QString Get_CommandText() const = 0;
    virtual void Set_CommandText(const QString& value) = 0;
};

// The host's automation global; the module uses three of its services.
class IQlzGlobal {
public:
    virtual ~IQlzGlobal() = default;
    // The host's session interface.
    virtual std::shared_ptr<IQlzBasisClass> BasisClass() = 0;
    // A numbered message in the session language.
    virtual QString GetMessageText(std::int32_t number, std::int32_t module) = 0;
    // A command that the host runs on its own connection.
    virtual std::shared_ptr<IBridgeCommand> NewBridgeCommand() = 0;
    // The user's rights on a program (view, insert, update, delete), or nothing when the host has no answer.
    virtual std::optional<std::array<bool, 4>> ProgramRights(std::int16_t module, std::int16_t program)
    {
        (void)module;
        (void)program;
        return std::nullopt;
    }
};

} // namespace core
