#include "core/automation_global.h"
#include "core/type_library.h"
#include "erp/erp_global.h"
#include "platform/exceptions.h"

#include <functional>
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
    EXPECT_THROW(store.Get_AccountRecord()->Get_Levels(10), platform::Exception);
    EXPECT_THROW(store.Get_AccountRecord()->Get_Levels(0), platform::Exception);

    erp::TBzkQlzGlobal erpStore;
    EXPECT_EQ(erpStore.Get_BranchFieldName(), QStringLiteral("SUBE_KODU"));
    EXPECT_EQ(erpStore.Get_LocalWarehouse(), 0);
    erpStore.Get_InvoiceIntegration()->Set_VATRatio(1, 18);
    EXPECT_DOUBLE_EQ(erpStore.Get_InvoiceIntegration()->Get_VATRatio(1), 18.0);
    EXPECT_THROW(erpStore.Get_InvoiceIntegration()->Get_VATRatio(8), platform::Exception);
    erpStore.Get_Customer_PNIntegration()->Set_Integrated(1);
    EXPECT_EQ(erpStore.Get_Customer_PNIntegration()->Get_Integrated(), core::WordTrue);
}

namespace {

// The late-bound face of an object, as a script or an outside library holds it.
std::shared_ptr<platform::DispatchObject> LateBound(const std::shared_ptr<core::TBasisAutoIntfObject>& object)
{
    return object;
}

QString FailureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const platform::Exception& error) {
        return error.ClassName() + QStringLiteral(": ") + error.Message();
    }
    return QStringLiteral("no failure");
}

const platform::MemberTable& BridgeInterface(const QString& guid)
{
    return core::LoadTypeLib(core::BridgeTypeLibrary)->InterfaceOf(guid)->members();
}

} // namespace

TEST(AutomationGlobal, LateBoundCallsReachTheSameMembersAsDirectCalls)
{
    const auto store = std::make_shared<TOdqQlzGlobal>();
    const auto object = LateBound(store);
    // A fresh store reads zero, empty or unassigned through every value member, and an object through the others.
    for (const QString& name : object->DispatchMembers().Names()) {
        if (name == QStringLiteral("UnsupportedProperty"))
            continue;
        const platform::Variant value = object->Get(name);
        if (value.Type() == platform::VariantType::Object)
            continue;
        EXPECT_TRUE(value.IsNull() || value.ToString().isEmpty() || value.ToDouble() == 0 ||
                    name == QStringLiteral("VorelkUserTKilitBas") || name == QStringLiteral("VorelkUserTKilitBit"))
            << name.toStdString();
    }

    const auto date = platform::TDateTime::FromDate(2024, 2, 29);
    struct Case {
        const char* member;
        platform::Variant written;
        std::function<platform::Variant()> direct;
        platform::Variant read; // what both faces read back
    };
    const Case cases[] = {
        {"DataBaseType", 1, [&] { return platform::Variant(static_cast<int>(store->Get_DataBaseType())); }, 1},
        {"dbusername", "SA", [&] { return platform::Variant(store->Get_DBUserName()); }, "SA"},
        {"VorelkUserTKilitBas", date, [&] { return platform::Variant(store->Get_VorelkUserTKilitBas()); }, date},
        {"FXAccountingSupport", -3, [&] { return platform::Variant(store->Get_FXAccountingSupport()); }, -3},
        {"FiscalYear", 2024, [&] { return platform::Variant(store->Get_FiscalYear()); }, 2024},
        {"ProjectSupport", 1, [&] { return platform::Variant(store->Get_ProjectSupport()); }, 1},
        {"AdminMi", 1, [&] { return platform::Variant(store->Get_AdminMi()); }, -1},
        {"TblWhrFNValue", "3", [&] { return store->Get_TblWhrFNValue(); }, "3"},
        {"VorelkCulture", 2, [&] { return platform::Variant(static_cast<int>(store->Get_VorelkCulture())); }, 2},
        {"QlzAppName", "host", [&] { return platform::Variant(store->Get_QlzAppName()); }, ""},
    };
    for (const Case& c : cases) {
        const QString member = QString::fromUtf8(c.member);
        object->Put(member, c.written);
        EXPECT_EQ(c.direct(), c.read) << c.member;
        EXPECT_EQ(object->Get(member), c.read) << c.member;
    }

    // The sub-objects are the ones the direct reads give, with their own late-bound members.
    const auto record = object->Get(QStringLiteral("AccountRecord")).ToObject();
    EXPECT_EQ(record, std::dynamic_pointer_cast<platform::DispatchObject>(store->Get_AccountRecord()));
    record->Put(QStringLiteral("Levels"), {9}, 4);
    EXPECT_EQ(store->Get_AccountRecord()->Get_Levels(9), 4);
    object->Get(QStringLiteral("ApprovedVersion")).ToObject()->Put(QStringLiteral("Release"), 12);
    EXPECT_EQ(store->Get_ApprovedVersion()->Get_Release(), 12);

    // Failures inside a member come back with the member's message.
    EXPECT_EQ(FailureOf([&] { record->Get(QStringLiteral("Levels"), {10}); }),
              QStringLiteral("EAutomationError: Hatalı sıra numarası."));
    EXPECT_EQ(FailureOf([&] { object->Get(QStringLiteral("UnsupportedProperty")); }),
              QStringLiteral("EAutomationError: Invalid property for Ondrax - Qelmar bridge"));

    // The companion interfaces are described in the same library.
    BridgeInterface(core::IQKVDataGuid).Invoke(*store, QStringLiteral("ModuleId"), platform::InvokeKind::Put, {24});
    EXPECT_EQ(store->Get_ModuleId(), 24);
    BridgeInterface(core::IIntegration5_0_2Guid)
        .Invoke(*store, QStringLiteral("AccountOnline"), platform::InvokeKind::Put, {5});
    EXPECT_EQ(store->Get_AccountOnline(), core::WordTrue);
}

TEST(AutomationGlobal, TheErpStoreIsBoundToTheSessionInterfaceAndDescribesIGV)
{
    const auto store = std::make_shared<erp::TBzkQlzGlobal>();
    const auto object = LateBound(store);
    EXPECT_EQ(object->Get(QStringLiteral("BranchFieldName")), platform::Variant("SUBE_KODU"));
    EXPECT_THROW(object->Get(QStringLiteral("LocalWarehouse")), platform::EDispatchError);

    const platform::MemberTable& igv = BridgeInterface(erp::IGVGuid);
    EXPECT_EQ(igv.Invoke(*store, QStringLiteral("BranchFieldName"), platform::InvokeKind::Get, {}),
              platform::Variant("SUBE_KODU"));
    igv.Invoke(*store, QStringLiteral("RoundScale"), platform::InvokeKind::Put, {-1});
    EXPECT_EQ(store->Get_RoundScale(), -1);
    for (const int index : {1, 5}) {
        igv.Invoke(*store, QStringLiteral("ReferenceCode"), platform::InvokeKind::Put, {index, "600"});
        EXPECT_EQ(store->Get_ReferenceCode(static_cast<std::int8_t>(index)), QStringLiteral("600"));
    }
    for (const int index : {0, 6}) {
        EXPECT_EQ(FailureOf([&] { store->Get_ReferenceCode(static_cast<std::int8_t>(index)); }),
                  QStringLiteral("Exception: Hatalı sıra numarası."));
        EXPECT_EQ(FailureOf([&] {
                      igv.Invoke(*store, QStringLiteral("ReferenceCode"), platform::InvokeKind::Put, {index, "x"});
                  }),
                  QStringLiteral("Exception: Hatalı sıra numarası."));
    }

    // The integration settings are the same objects either way, and have no late-bound face of their own.
    const auto invoice = igv.Invoke(*store, QStringLiteral("InvoiceIntegration"), platform::InvokeKind::Get, {});
    EXPECT_EQ(invoice.ToObject(), std::dynamic_pointer_cast<platform::DispatchObject>(store->Get_InvoiceIntegration()));
    EXPECT_THROW(invoice.ToObject()->Get(QStringLiteral("VATCount")), platform::EDispatchError);
}

TEST(AutomationGlobal, InvoiceHoldersRoundRatesHalfToEven)
{
    erp::TBzkQlzGlobal store;
    erp::TFatura_entegre holder(store.Get_InvoiceIntegration());
    for (const auto& [stored, read] : {std::pair{18.5, 18}, {19.5, 20}, {0.5, 0}, {18.0, 18}}) {
        store.Get_InvoiceIntegration()->Set_VATRatio(3, stored);
        EXPECT_EQ(holder.Get_VATRatio(3), read) << stored;
    }
}
