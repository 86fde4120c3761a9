// The ERP session interface IGV: the session interface with the company's parameters and its seven
// integration settings, and TBzkQlzGlobal, the module's own store of it for a session without a host.
#pragma once

#include "core/automation_global.h"
#include "erp/integration.h"

#include <array>
#include <memory>

namespace erp {

class IGV {
public:
    virtual ~IGV() = default;
    virtual std::shared_ptr<IIntegration> Get_Customer_PNIntegration() = 0;
    virtual std::shared_ptr<IIntegration> Get_Customer_CheckIntegration() = 0;
    virtual std::shared_ptr<IIntegration> Get_Company_PNIntegration() = 0;
    virtual std::shared_ptr<IIntegration> Get_Company_CheckIntegration() = 0;
    virtual std::shared_ptr<ICAIntegration> Get_CAIntegration() = 0;
    virtual std::shared_ptr<IInventoryIntegration> Get_InventoryIntegration() = 0;
    virtual std::shared_ptr<IInvoiceIntegration> Get_InvoiceIntegration() = 0;
    // Indexed 1 to 5.
    virtual QString Get_ReferenceCode(std::int8_t index) const = 0;
    virtual void Set_ReferenceCode(std::int8_t index, const QString& value) = 0;
    virtual core::WordBool Get_LocalWarehouse() const = 0;
    virtual void Set_LocalWarehouse(core::WordBool value) = 0;
    virtual core::WordBool Get_Promotion() const = 0;
    virtual void Set_Promotion(core::WordBool value) = 0;
    virtual core::WordBool Get_PriceSystem() const = 0;
    virtual void Set_PriceSystem(core::WordBool value) = 0;
    virtual core::WordBool Get_MultipleCash() const = 0;
    virtual void Set_MultipleCash(core::WordBool value) = 0;
    virtual std::int8_t Get_FirmFXType() const = 0;
    virtual void Set_FirmFXType(std::int8_t value) = 0;
    virtual core::WordBool Get_SalesmanSystem() const = 0;
    virtual void Set_SalesmanSystem(core::WordBool value) = 0;
    virtual core::WordBool Get_FXSystem() const = 0;
    virtual void Set_FXSystem(core::WordBool value) = 0;
    virtual std::int8_t Get_FXRatio() const = 0;
    virtual void Set_FXRatio(std::int8_t value) = 0;
    virtual core::WordBool Get_CustomerReportCode() const = 0;
    virtual void Set_CustomerReportCode(core::WordBool value) = 0;
    virtual core::WordBool Get_IntegratedAccountSystem() const = 0;
    virtual void Set_IntegratedAccountSystem(core::WordBool value) = 0;
    virtual QString Get_FXIntegrationDebitCode() const = 0;
    virtual void Set_FXIntegrationDebitCode(const QString& value) = 0;
    virtual QString Get_FXIntegrationCreditCode() const = 0;
    virtual void Set_FXIntegrationCreditCode(const QString& value) = 0;
    virtual core::WordBool Get_AskUserIdOnIntegration() const = 0;
    virtual void Set_AskUserIdOnIntegration(core::WordBool value) = 0;
    virtual core::WordBool Get_SerialIDSystem() const = 0;
    virtual void Set_SerialIDSystem(core::WordBool value) = 0;
    virtual core::WordBool Get_MixPackSystem() const = 0;
    virtual void Set_MixPackSystem(core::WordBool value) = 0;
    virtual core::WordBool Get_PrivateAccClosingByProject() const = 0;
    virtual void Set_PrivateAccClosingByProject(core::WordBool value) = 0;
    virtual core::WordBool Get_PrivateAccFormNotShow() const = 0;
    virtual void Set_PrivateAccFormNotShow(core::WordBool value) = 0;
    virtual core::WordBool Get_BranchIncludedCostingSystem() const = 0;
    virtual void Set_BranchIncludedCostingSystem(core::WordBool value) = 0;
    virtual core::WordBool Get_BranchSupportAccounting() const = 0;
    virtual void Set_BranchSupportAccounting(core::WordBool value) = 0;
    virtual std::int32_t Get_CAUsageType() const = 0;
    virtual void Set_CAUsageType(std::int32_t value) = 0;
    virtual QString Get_PurchaseOTVCode() const = 0;
    virtual void Set_PurchaseOTVCode(const QString& value) = 0;
    virtual QString Get_SalesOTVCode() const = 0;
    virtual void Set_SalesOTVCode(const QString& value) = 0;
    virtual core::WordBool Get_RefCodeSupport() const = 0;
    virtual void Set_RefCodeSupport(core::WordBool value) = 0;
    virtual core::WordBool Get_BankIntegrated() const = 0;
    virtual void Set_BankIntegrated(core::WordBool value) = 0;
    virtual std::int32_t Get_EntityCode() const = 0;
    virtual void Set_EntityCode(std::int32_t value) = 0;
    virtual std::int32_t Get_HeadQuarterCode() const = 0;
    virtual void Set_HeadQuarterCode(std::int32_t value) = 0;
    virtual QString Get_EntityTitle() const = 0;
    virtual void Set_EntityTitle(const QString& value) = 0;
    virtual core::WordBool Get_IsHeadQuarter() const = 0;
    virtual void Set_IsHeadQuarter(core::WordBool value) = 0;
    virtual QString Get_BranchIDs() const = 0;
    virtual void Set_BranchIDs(const QString& value) = 0;
    virtual core::WordBool Get_MultipleCompany() const = 0;
    virtual void Set_MultipleCompany(core::WordBool value) = 0;
    virtual std::int32_t Get_RoundScale() const = 0;
    virtual void Set_RoundScale(std::int32_t value) = 0;
    virtual core::WordBool Get_PurchaseRetDiscountPerItem() const = 0;
    virtual void Set_PurchaseRetDiscountPerItem(core::WordBool value) = 0;
    virtual core::WordBool Get_SalesRetDiscountPerItem() const = 0;
    virtual void Set_SalesRetDiscountPerItem(core::WordBool value) = 0;
    virtual std::int8_t Get_PurchaseRetDiscountSalesCodeId() const = 0;
    virtual void Set_PurchaseRetDiscountSalesCodeId(std::int8_t value) = 0;
    virtual std::int8_t Get_SalesRetDiscountSalesCodeId() const = 0;
    virtual void Set_SalesRetDiscountSalesCodeId(std::int8_t value) = 0;
    virtual core::WordBool Get_VariantConfiguratorSystem() const = 0;
    virtual void Set_VariantConfiguratorSystem(core::WordBool value) = 0;
    virtual std::int8_t Get_PurchOTVSalesCodeId() const = 0;
    virtual void Set_PurchOTVSalesCodeId(std::int8_t value) = 0;
    virtual std::int8_t Get_SalesOTVSalesCodeId() const = 0;
    virtual void Set_SalesOTVSalesCodeId(std::int8_t value) = 0;
    virtual QString Get_PurchRetOTVCode() const = 0;
    virtual void Set_PurchRetOTVCode(const QString& value) = 0;
    virtual QString Get_SalesRetOTVCode() const = 0;
    virtual void Set_SalesRetOTVCode(const QString& value) = 0;
    virtual std::int32_t Get_InventoryCASystemType() const = 0;
    virtual void Set_InventoryCASystemType(std::int32_t value) = 0;
    virtual std::int32_t Get_VariantConfDescType() const = 0;
    virtual void Set_VariantConfDescType(std::int32_t value) = 0;
    virtual QString Get_InventoryCASystemType_CBck6() const = 0;
    virtual void Set_InventoryCASystemType_CBck6(const QString& value) = 0;
    virtual QString Get_InventoryCASystemType_CBck7() const = 0;
    virtual void Set_InventoryCASystemType_CBck7(const QString& value) = 0;
    virtual core::WordBool Get_DetailedPriceList() const = 0;
    virtual void Set_DetailedPriceList(core::WordBool value) = 0;
};

class TBzkQlzGlobal : public core::TOdqQlzGlobal, public IGV {
public:
    core::WordBool Get_LocalWarehouse() const override { return FLocalWarehouse; }
    void Set_LocalWarehouse(core::WordBool value) override { FLocalWarehouse = value; }
    core::WordBool Get_Promotion() const override { return FPromotion; }
    void Set_Promotion(core::WordBool value) override { FPromotion = value; }
    core::WordBool Get_PriceSystem() const override { return FPriceSystem; }
    void Set_PriceSystem(core::WordBool value) override { FPriceSystem = value; }
    core::WordBool Get_MultipleCash() const override { return FMultipleCash; }
    void Set_MultipleCash(core::WordBool value) override { FMultipleCash = value; }
    std::int8_t Get_FirmFXType() const override { return FFirmFXType; }
    void Set_FirmFXType(std::int8_t value) override { FFirmFXType = value; }
    core::WordBool Get_SalesmanSystem() const override { return FSalesmanSystem; }
    void Set_SalesmanSystem(core::WordBool value) override { FSalesmanSystem = value; }
    core::WordBool Get_FXSystem() const override { return FFXSystem; }
    void Set_FXSystem(core::WordBool value) override { FFXSystem = value; }
    std::int8_t Get_FXRatio() const override { return FFXRatio; }
    void Set_FXRatio(std::int8_t value) override { FFXRatio = value; }
    core::WordBool Get_CustomerReportCode() const override { return FCustomerReportCode; }
    void Set_CustomerReportCode(core::WordBool value) override { FCustomerReportCode = value; }
    core::WordBool Get_IntegratedAccountSystem() const override { return FIntegratedAccountSystem; }
    void Set_IntegratedAccountSystem(core::WordBool value) override { FIntegratedAccountSystem = value; }
    QString Get_FXIntegrationDebitCode() const override { return FFXIntegrationDebitCode; }
    void Set_FXIntegrationDebitCode(const QString& value) override { FFXIntegrationDebitCode = value; }
    QString Get_FXIntegrationCreditCode() const override { return FFXIntegrationCreditCode; }
    void Set_FXIntegrationCreditCode(const QString& value) override { FFXIntegrationCreditCode = value; }
    core::WordBool Get_AskUserIdOnIntegration() const override { return FAskUserIdOnIntegration; }
    void Set_AskUserIdOnIntegration(core::WordBool value) override { FAskUserIdOnIntegration = value; }
    core::WordBool Get_SerialIDSystem() const override { return FSerialIDSystem; }
    void Set_SerialIDSystem(core::WordBool value) override { FSerialIDSystem = value; }
    core::WordBool Get_MixPackSystem() const override { return FMixPackSystem; }
    void Set_MixPackSystem(core::WordBool value) override { FMixPackSystem = value; }
    core::WordBool Get_PrivateAccClosingByProject() const override { return FPrivateAccClosingByProject; }
    void Set_PrivateAccClosingByProject(core::WordBool value) override { FPrivateAccClosingByProject = value; }
    core::WordBool Get_PrivateAccFormNotShow() const override { return FPrivateAccFormNotShow; }
    void Set_PrivateAccFormNotShow(core::WordBool value) override { FPrivateAccFormNotShow = value; }
    core::WordBool Get_BranchIncludedCostingSystem() const override { return FBranchIncludedCostingSystem; }
    void Set_BranchIncludedCostingSystem(core::WordBool value) override { FBranchIncludedCostingSystem = value; }
    core::WordBool Get_BranchSupportAccounting() const override { return FBranchSupportAccounting; }
    void Set_BranchSupportAccounting(core::WordBool value) override { FBranchSupportAccounting = value; }
    std::int32_t Get_CAUsageType() const override { return FCAUsageType; }
    void Set_CAUsageType(std::int32_t value) override { FCAUsageType = value; }
    QString Get_PurchaseOTVCode() const override { return FPurchaseOTVCode; }
    void Set_PurchaseOTVCode(const QString& value) override { FPurchaseOTVCode = value; }
    QString Get_SalesOTVCode() const override { return FSalesOTVCode; }
    void Set_SalesOTVCode(const QString& value) override { FSalesOTVCode = value; }
    core::WordBool Get_RefCodeSupport() const override { return FRefCodeSupport; }
    void Set_RefCodeSupport(core::WordBool value) override { FRefCodeSupport = value; }
    core::WordBool Get_BankIntegrated() const override { return FBankIntegrated; }
    void Set_BankIntegrated(core::WordBool value) override { FBankIntegrated = value; }
    std::int32_t Get_EntityCode() const override { return FEntityCode; }
    void Set_EntityCode(std::int32_t value) override { FEntityCode = value; }
    std::int32_t Get_HeadQuarterCode() const override { return FHeadQuarterCode; }
    void Set_HeadQuarterCode(std::int32_t value) override { FHeadQuarterCode = value; }
    QString Get_EntityTitle() const override { return FEntityTitle; }
    void Set_EntityTitle(const QString& value) override { FEntityTitle = value; }
    core::WordBool Get_IsHeadQuarter() const override { return FIsHeadQuarter; }
    void Set_IsHeadQuarter(core::WordBool value) override { FIsHeadQuarter = value; }
    QString Get_BranchIDs() const override { return FBranchIDs; }
    void Set_BranchIDs(const QString& value) override { FBranchIDs = value; }
    core::WordBool Get_MultipleCompany() const override { return FMultipleCompany; }
    void Set_MultipleCompany(core::WordBool value) override { FMultipleCompany = value; }
    std::int32_t Get_RoundScale() const override { return FRoundScale; }
    void Set_RoundScale(std::int32_t value) override { FRoundScale = value; }
    core::WordBool Get_PurchaseRetDiscountPerItem() const override { return FPurchaseRetDiscountPerItem; }
    void Set_PurchaseRetDiscountPerItem(core::WordBool value) override { FPurchaseRetDiscountPerItem = value; }
    core::WordBool Get_SalesRetDiscountPerItem() const override { return FSalesRetDiscountPerItem; }
    void Set_SalesRetDiscountPerItem(core::WordBool value) override { FSalesRetDiscountPerItem = value; }
    std::int8_t Get_PurchaseRetDiscountSalesCodeId() const override { return FPurchaseRetDiscountSalesCodeId; }
    void Set_PurchaseRetDiscountSalesCodeId(std::int8_t value) override { FPurchaseRetDiscountSalesCodeId = value; }
    std::int8_t Get_SalesRetDiscountSalesCodeId() const override { return FSalesRetDiscountSalesCodeId; }
    void Set_SalesRetDiscountSalesCodeId(std::int8_t value) override { FSalesRetDiscountSalesCodeId = value; }
    core::WordBool Get_VariantConfiguratorSystem() const override { return FVariantConfiguratorSystem; }
    void Set_VariantConfiguratorSystem(core::WordBool value) override { FVariantConfiguratorSystem = value; }
    std::int8_t Get_PurchOTVSalesCodeId() const override { return FPurchOTVSalesCodeId; }
    void Set_PurchOTVSalesCodeId(std::int8_t value) override { FPurchOTVSalesCodeId = value; }
    std::int8_t Get_SalesOTVSalesCodeId() const override { return FSalesOTVSalesCodeId; }
    void Set_SalesOTVSalesCodeId(std::int8_t value) override { FSalesOTVSalesCodeId = value; }
    QString Get_PurchRetOTVCode() const override { return FPurchRetOTVCode; }
    void Set_PurchRetOTVCode(const QString& value) override { FPurchRetOTVCode = value; }
    QString Get_SalesRetOTVCode() const override { return FSalesRetOTVCode; }
    void Set_SalesRetOTVCode(const QString& value) override { FSalesRetOTVCode = value; }
    std::int32_t Get_InventoryCASystemType() const override { return FInventoryCASystemType; }
    void Set_InventoryCASystemType(std::int32_t value) override { FInventoryCASystemType = value; }
    std::int32_t Get_VariantConfDescType() const override { return FVariantConfDescType; }
    void Set_VariantConfDescType(std::int32_t value) override { FVariantConfDescType = value; }
    QString Get_InventoryCASystemType_CBck6() const override { return FInventoryCASystemType_CBck6; }
    void Set_InventoryCASystemType_CBck6(const QString& value) override { FInventoryCASystemType_CBck6 = value; }
    QString Get_InventoryCASystemType_CBck7() const override { return FInventoryCASystemType_CBck7; }
    void Set_InventoryCASystemType_CBck7(const QString& value) override { FInventoryCASystemType_CBck7 = value; }
    core::WordBool Get_DetailedPriceList() const override { return FDetailedPriceList; }
    void Set_DetailedPriceList(core::WordBool value) override { FDetailedPriceList = value; }

    // Each integration object is made on its first request and then kept.
    std::shared_ptr<IIntegration> Get_Customer_PNIntegration() override { return Lazy(FCustomer_PNIntegration); }
    std::shared_ptr<IIntegration> Get_Customer_CheckIntegration() override { return Lazy(FCustomer_CheckIntegration); }
    std::shared_ptr<IIntegration> Get_Company_PNIntegration() override { return Lazy(FCompany_PNIntegration); }
    std::shared_ptr<IIntegration> Get_Company_CheckIntegration() override { return Lazy(FCompany_CheckIntegration); }
    std::shared_ptr<ICAIntegration> Get_CAIntegration() override { return Lazy(FCAIntegration); }
    std::shared_ptr<IInventoryIntegration> Get_InventoryIntegration() override { return Lazy(FInventoryIntegration); }
    std::shared_ptr<IInvoiceIntegration> Get_InvoiceIntegration() override { return Lazy(FInvoiceIntegration); }
    QString Get_ReferenceCode(std::int8_t index) const override { return FReferenceCode[Slot(index, 5)]; }
    void Set_ReferenceCode(std::int8_t index, const QString& value) override { FReferenceCode[Slot(index, 5)] = value; }

protected:
    QString BranchFieldName() const override { return QStringLiteral("SUBE_KODU"); }

private:
    template <class Interface, class Object = void>
    static std::shared_ptr<Interface> Lazy(std::shared_ptr<Interface>& field);

    core::WordBool FLocalWarehouse{};
    core::WordBool FPromotion{};
    core::WordBool FPriceSystem{};
    core::WordBool FMultipleCash{};
    std::int8_t FFirmFXType{};
    core::WordBool FSalesmanSystem{};
    core::WordBool FFXSystem{};
    std::int8_t FFXRatio{};
    core::WordBool FCustomerReportCode{};
    core::WordBool FIntegratedAccountSystem{};
    QString FFXIntegrationDebitCode;
    QString FFXIntegrationCreditCode;
    core::WordBool FAskUserIdOnIntegration{};
    core::WordBool FSerialIDSystem{};
    core::WordBool FMixPackSystem{};
    core::WordBool FPrivateAccClosingByProject{};
    core::WordBool FPrivateAccFormNotShow{};
    core::WordBool FBranchIncludedCostingSystem{};
    core::WordBool FBranchSupportAccounting{};
    std::int32_t FCAUsageType{};
    QString FPurchaseOTVCode;
    QString FSalesOTVCode;
    core::WordBool FRefCodeSupport{};
    core::WordBool FBankIntegrated{};
    std::int32_t FEntityCode{};
    std::int32_t FHeadQuarterCode{};
    QString FEntityTitle;
    core::WordBool FIsHeadQuarter{};
    QString FBranchIDs;
    core::WordBool FMultipleCompany{};
    std::int32_t FRoundScale{};
    core::WordBool FPurchaseRetDiscountPerItem{};
    core::WordBool FSalesRetDiscountPerItem{};
    std::int8_t FPurchaseRetDiscountSalesCodeId{};
    std::int8_t FSalesRetDiscountSalesCodeId{};
    core::WordBool FVariantConfiguratorSystem{};
    std::int8_t FPurchOTVSalesCodeId{};
    std::int8_t FSalesOTVSalesCodeId{};
    QString FPurchRetOTVCode;
    QString FSalesRetOTVCode;
    std::int32_t FInventoryCASystemType{};
    std::int32_t FVariantConfDescType{};
    QString FInventoryCASystemType_CBck6;
    QString FInventoryCASystemType_CBck7;
    core::WordBool FDetailedPriceList{};
    std::array<QString, 5> FReferenceCode;
    std::shared_ptr<IIntegration> FCustomer_PNIntegration;
    std::shared_ptr<IIntegration> FCustomer_CheckIntegration;
    std::shared_ptr<IIntegration> FCompany_PNIntegration;
    std::shared_ptr<IIntegration> FCompany_CheckIntegration;
    std::shared_ptr<ICAIntegration> FCAIntegration;
    std::shared_ptr<IInventoryIntegration> FInventoryIntegration;
    std::shared_ptr<IInvoiceIntegration> FInvoiceIntegration;
};

// The settings object of each integration interface.
template <class Interface>
struct IntegrationObject;
template <>
struct IntegrationObject<IIntegration> {
    using Type = TIntegration;
};
template <>
struct IntegrationObject<ICAIntegration> {
    using Type = TCAIntegration;
};
template <>
struct IntegrationObject<IInventoryIntegration> {
    using Type = TInventoryIntegration;
};
template <>
struct IntegrationObject<IInvoiceIntegration> {
    using Type = TInvoiceIntegration;
};

template <class Interface, class Object>
std::shared_ptr<Interface> TBzkQlzGlobal::Lazy(std::shared_ptr<Interface>& field)
{
    if (!field)
        field = std::make_shared<typename IntegrationObject<Interface>::Type>();
    return field;
}

} // namespace erp
