#include "erp/erp_global.h"

#include "core/type_library.h"

namespace erp {

namespace {

[[maybe_unused]] const bool erpInterfaceRegistered = [] {
    core::RegisterDispatchInterface(
        core::BridgeTypeLibrary,
        core::DispatchInterfaceOf<TBzkQlzGlobal>(QStringLiteral("IGV"), IGVGuid, &TBzkQlzGlobal::IGVMembers));
    return true;
}();

} // namespace

const platform::MemberTable& TBzkQlzGlobal::IGVMembers()
{
    using platform::Property;
    static const platform::Members<TBzkQlzGlobal> members{
        "IGV",
        core::TOdqQlzGlobal::BasisClassMembers(),
        {Property("LocalWarehouse", &IGV::Get_LocalWarehouse, &IGV::Set_LocalWarehouse),
         Property("Promotion", &IGV::Get_Promotion, &IGV::Set_Promotion),
         Property("PriceSystem", &IGV::Get_PriceSystem, &IGV::Set_PriceSystem),
         Property("MultipleCash", &IGV::Get_MultipleCash, &IGV::Set_MultipleCash),
         Property("FirmFXType", &IGV::Get_FirmFXType, &IGV::Set_FirmFXType),
         Property("SalesmanSystem", &IGV::Get_SalesmanSystem, &IGV::Set_SalesmanSystem),
         Property("FXSystem", &IGV::Get_FXSystem, &IGV::Set_FXSystem),
         Property("FXRatio", &IGV::Get_FXRatio, &IGV::Set_FXRatio),
         Property("CustomerReportCode", &IGV::Get_CustomerReportCode, &IGV::Set_CustomerReportCode),
         Property("IntegratedAccountSystem", &IGV::Get_IntegratedAccountSystem, &IGV::Set_IntegratedAccountSystem),
         Property("Customer_PNIntegration", &IGV::Get_Customer_PNIntegration),
         Property("Customer_CheckIntegration", &IGV::Get_Customer_CheckIntegration),
         Property("Company_PNIntegration", &IGV::Get_Company_PNIntegration),
         Property("Company_CheckIntegration", &IGV::Get_Company_CheckIntegration),
         Property("CAIntegration", &IGV::Get_CAIntegration),
         Property("InventoryIntegration", &IGV::Get_InventoryIntegration),
         Property("InvoiceIntegration", &IGV::Get_InvoiceIntegration),
         Property("FXIntegrationDebitCode", &IGV::Get_FXIntegrationDebitCode, &IGV::Set_FXIntegrationDebitCode),
         Property("FXIntegrationCreditCode", &IGV::Get_FXIntegrationCreditCode, &IGV::Set_FXIntegrationCreditCode),
         Property("AskUserIdOnIntegration", &IGV::Get_AskUserIdOnIntegration, &IGV::Set_AskUserIdOnIntegration),
         Property("SerialIDSystem", &IGV::Get_SerialIDSystem, &IGV::Set_SerialIDSystem),
         Property("MixPackSystem", &IGV::Get_MixPackSystem, &IGV::Set_MixPackSystem),
         Property("PrivateAccClosingByProject", &IGV::Get_PrivateAccClosingByProject,
                  &IGV::Set_PrivateAccClosingByProject),
         Property("PrivateAccFormNotShow", &IGV::Get_PrivateAccFormNotShow, &IGV::Set_PrivateAccFormNotShow),
         Property("BranchIncludedCostingSystem", &IGV::Get_BranchIncludedCostingSystem,
                  &IGV::Set_BranchIncludedCostingSystem),
         Property("BranchSupportAccounting", &IGV::Get_BranchSupportAccounting, &IGV::Set_BranchSupportAccounting),
         Property("CAUsageType", &IGV::Get_CAUsageType, &IGV::Set_CAUsageType),
         Property("PurchaseOTVCode", &IGV::Get_PurchaseOTVCode, &IGV::Set_PurchaseOTVCode),
         Property("SalesOTVCode", &IGV::Get_SalesOTVCode, &IGV::Set_SalesOTVCode),
         Property("RefCodeSupport", &IGV::Get_RefCodeSupport, &IGV::Set_RefCodeSupport),
         Property("ReferenceCode", &IGV::Get_ReferenceCode, &IGV::Set_ReferenceCode),
         Property("BankIntegrated", &IGV::Get_BankIntegrated, &IGV::Set_BankIntegrated),
         Property("EntityCode", &IGV::Get_EntityCode, &IGV::Set_EntityCode),
         Property("HeadQuarterCode", &IGV::Get_HeadQuarterCode, &IGV::Set_HeadQuarterCode),
         Property("EntityTitle", &IGV::Get_EntityTitle, &IGV::Set_EntityTitle),
         Property("IsHeadQuarter", &IGV::Get_IsHeadQuarter, &IGV::Set_IsHeadQuarter),
         Property("BranchIDs", &IGV::Get_BranchIDs, &IGV::Set_BranchIDs),
         Property("MultipleCompany", &IGV::Get_MultipleCompany, &IGV::Set_MultipleCompany),
         Property("RoundScale", &IGV::Get_RoundScale, &IGV::Set_RoundScale),
         Property("PurchaseRetDiscountPerItem", &IGV::Get_PurchaseRetDiscountPerItem,
                  &IGV::Set_PurchaseRetDiscountPerItem),
         Property("SalesRetDiscountPerItem", &IGV::Get_SalesRetDiscountPerItem, &IGV::Set_SalesRetDiscountPerItem),
         Property("PurchaseRetDiscountSalesCodeId", &IGV::Get_PurchaseRetDiscountSalesCodeId,
                  &IGV::Set_PurchaseRetDiscountSalesCodeId),
         Property("SalesRetDiscountSalesCodeId", &IGV::Get_SalesRetDiscountSalesCodeId,
                  &IGV::Set_SalesRetDiscountSalesCodeId),
         Property("VariantConfiguratorSystem", &IGV::Get_VariantConfiguratorSystem,
                  &IGV::Set_VariantConfiguratorSystem),
         Property("PurchOTVSalesCodeId", &IGV::Get_PurchOTVSalesCodeId, &IGV::Set_PurchOTVSalesCodeId),
         Property("SalesOTVSalesCodeId", &IGV::Get_SalesOTVSalesCodeId, &IGV::Set_SalesOTVSalesCodeId),
         Property("PurchRetOTVCode", &IGV::Get_PurchRetOTVCode, &IGV::Set_PurchRetOTVCode),
         Property("SalesRetOTVCode", &IGV::Get_SalesRetOTVCode, &IGV::Set_SalesRetOTVCode),
         Property("InventoryCASystemType", &IGV::Get_InventoryCASystemType, &IGV::Set_InventoryCASystemType),
         Property("VariantConfDescType", &IGV::Get_VariantConfDescType, &IGV::Set_VariantConfDescType),
         Property("InventoryCASystemType_CBck6", &IGV::Get_InventoryCASystemType_CBck6,
                  &IGV::Set_InventoryCASystemType_CBck6),
         Property("InventoryCASystemType_CBck7", &IGV::Get_InventoryCASystemType_CBck7,
                  &IGV::Set_InventoryCASystemType_CBck7),
         Property("DetailedPriceList", &IGV::Get_DetailedPriceList, &IGV::Set_DetailedPriceList)}};
    return members;
}

} // namespace erp
