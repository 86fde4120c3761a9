/*
 * Writes values into the core automation store and the ERP store built for the same bridge, and
 * reads them back, with no session or server involved. What comes back shows the rule of each
 * property: kept, normalised, ignored or refused.
 */
#include "core/automation_global.h"
#include "erp/erp_global.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

using core::TOdqQlzGlobal;

TEST(AutomationGlobal, AFreshStoreKeepsWhatIsWrittenByItsOwnRules)
{
    TOdqQlzGlobal store;
    EXPECT_EQ(store.Get_VorelkUser(), 0);
    EXPECT_EQ(store.Get_CompanyName(), QString());
    EXPECT_TRUE(store.Get_TblWhrFNValue().IsNull());
    EXPECT_EQ(store.Get_BranchFieldName(), QString());
    EXPECT_EQ(store.Get_CustomParams()->Get_Count(), 0);

    // A 16-bit flag keeps what was written; the one-byte AdminMi reads -1.
    store.Set_ProjectSupport(1);
    EXPECT_EQ(store.Get_ProjectSupport(), 1);
    store.Set_AdminMi(1);
    EXPECT_EQ(store.Get_AdminMi(), core::WordTrue);
    // This write is accepted without an error but has no effect.
    store.Set_QlzAppName(QStringLiteral("host"));
    EXPECT_EQ(store.Get_QlzAppName(), QString());
    try {
        store.Get_UnsupportedProperty();
        FAIL();
    } catch (const platform::Exception& error) {
        EXPECT_EQ(error.Message(), QStringLiteral("Invalid property for Ondrax - Qelmar bridge"));
    }
    for (const platform::Variant& value :
         {platform::Variant(3), platform::Variant(QStringLiteral("x")), platform::Variant()}) {
        store.Set_TblWhrFNValue(value);
        EXPECT_EQ(store.Get_TblWhrFNValue(), value);
    }

    // The sub-objects are made once: a level written through one reference is read through another.
    store.Get_AccountRecord()->Set_Levels(9, 4);
    EXPECT_EQ(store.Get_AccountRecord()->Get_Levels(9), 4);
    // Levels count from 1 to 9, so 9 above is the last valid index and both neighbours of the
    // range throw.
    EXPECT_THROW(store.Get_AccountRecord()->Get_Levels(10), platform::Exception);
    EXPECT_THROW(store.Get_AccountRecord()->Get_Levels(0), platform::Exception);

    erp::TBzkQlzGlobal erpStore;
    // The core store gives an empty name here; the ERP store knows its branch column from the
    // start.
    EXPECT_EQ(erpStore.Get_BranchFieldName(), QStringLiteral("SUBE_KODU"));
    EXPECT_EQ(erpStore.Get_LocalWarehouse(), 0);
    erpStore.Get_InvoiceIntegration()->Set_VATRatio(1, 18);
    EXPECT_DOUBLE_EQ(erpStore.Get_InvoiceIntegration()->Get_VATRatio(1), 18.0);
    EXPECT_THROW(erpStore.Get_InvoiceIntegration()->Get_VATRatio(8), platform::Exception);
    // Unlike ProjectSupport above, this flag turns a written 1 into WordTrue.
    erpStore.Get_Customer_PNIntegration()->Set_Integrated(1);
    EXPECT_EQ(erpStore.Get_Customer_PNIntegration()->Get_Integrated(), core::WordTrue);
}
