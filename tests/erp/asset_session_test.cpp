// The fixed-asset session and its handle on the automation kernel, on the embedded server.
#include "core/session_binding.h"
#include "core/session_interface.h"
#include "core/session_lists.h"
#include "erp/asset_session.h"
#include "erp/automation_kernel.h"
#include "erp/integration_row.h"
#include "family/automation_kernel.h"
#include "sibling_fixture.h"
#include "support/family_fakes.h"

using namespace erp;

namespace {

// Gives both tests a company whose substitution rows cover the four ways of naming a unit and a
// branch, and an asset session already bound as the current one. The second test puts a fake in
// the place of the kernel installed here.
class AssetSession : public testing_support::SiblingDatabase {
protected:
    void SetUp() override
    {
        Load(ErpDatabase, schema::Area::Assets);
        // In a substitution row -1 means that it is tied to no unit or to no branch. The operation
        // types spell out their row: U5B2 is unit 5 with branch 2. Unit 7 and branches 3 and 9
        // have no row in TBLSUBELER.
        Run(QLatin1String(ErpDatabase), QStringLiteral(R"(
            INSERT INTO TBLISLETMELER (ISLETME_KODU, ISLETME_ADI, MERKEZSUBEKODU) VALUES (5, 'Beş', 1)
            INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU, UNVAN, MERKEZMI, AKTIF)
                VALUES (1, 5, 'Merkez 5', 'E', 'E'), (2, 5, 'Şube 2', 'H', 'E')
            INSERT INTO TBLHESKODESLES (ISLEMTIPI, KAYNAKHESKOD, HEDEFHESKOD, ISLETME_KODU, SUBE_KODU)
                VALUES ('ALL', '100', '101', -1, -1), ('U5', '150', '151', 5, -1), ('U5B2', '153', '154', 5, 2),
                       ('U5B3', '157', '158', 5, 3), ('U7', '250', '251', 7, -1), ('B9', '320', '321', -1, 9))"));
        family::InstallAutomationKernel({QStringLiteral("embedded"), company.Folder(), QString()});
        session = core::TBasisClass::Create<TDG_VClass>(core::TVorelkProgram::npDemirbas);
        session->SetDataBaseName(QLatin1String(ErpDatabase));
        // The global gets a bare pointer; the fixture's unique_ptr stays the owner of the session.
        core::ActivateDataGlobal(core::NewDataGlobal(session.get(), nullptr, 0, nullptr));
    }
    void TearDown() override
    {
        // The reverse of SetUp: the session goes while the kernel library and the database are
        // still there.
        session.reset();
        platform::UnregisterLibrary(AutomationKernelLibrary);
        SiblingDatabase::TearDown();
    }
    // Refills the session's list for a branch and flattens each item to type:source>target, so
    // that a whole list is compared at once, order included.
    QStringList Substitutions(std::int32_t branch)
    {
        session->FillIslemHesKodlari(core::TDataBaseType::dtMsSQL, QLatin1String(ErpDatabase), QStringLiteral("sa"),
                                     QStringLiteral("x"), branch);
        // If the list is of another type the cast gives null and the result stays empty, which
        // fails every case below, as each expects rows.
        const auto* list = dynamic_cast<core::TIslemHesKodlari*>(session->IslemHesKodlari());
        QStringList types;
        for (int index = 0; list && index < list->Count(); ++index)
            types << list->get_Items(index).IslemTipi + QLatin1Char(':') + list->get_Items(index).KaynakMuhKod +
                         QLatin1Char('>') + list->get_Items(index).HedefMuhKod;
        return types;
    }
    std::unique_ptr<TDG_VClass> session;
};

} // namespace

TEST_F(AssetSession, BindsAndReadsTheSubstitutionsOfItsBranchBothWays)
{
    EXPECT_EQ(CurrentDG_V(), session.get());
    session->SetSirket_Kodu(QStringLiteral("D1"));
    EXPECT_EQ(session->WhereXValue(), QStringLiteral(" (Sirket_Kodu = 'D1') "));
    EXPECT_TRUE(session->ParamLoaded());
    // This one field decides whether the parameters count as loaded.
    session->Doviz_Cevrim = ParametersNotLoaded;
    EXPECT_FALSE(session->ParamLoaded());

    struct Case {
        std::int32_t branch;
        QStringList types;
    };
    // Branch 2 traced: units -1 and 5 leave out U7, then branches -1 and 2 leave out U5B3 and B9.
    // Branch 9 has no unit of its own, so only rows of unit -1 remain. Branch 0 sees all six.
    const Case cases[] = {
        {0, {"ALL:100>101", "U5:150>151", "U5B2:153>154", "U5B3:157>158", "U7:250>251", "B9:320>321"}},
        // The head office of unit 5 sees its unit's and those of no unit, whatever their branch.
        {1, {"ALL:100>101", "U5:150>151", "U5B2:153>154", "U5B3:157>158", "B9:320>321"}},
        {2, {"ALL:100>101", "U5:150>151", "U5B2:153>154"}},
        {9, {"ALL:100>101", "B9:320>321"}}, // no such branch
    };
    // The direct pass must come first: the program parameter added for the second pass stays in
    // the session.
    for (const bool throughKernel : {false, true}) {
        if (throughKernel)
            session->PrgParam()->AddPrgItem(QStringLiteral("ENTEGRASYON"), QStringLiteral("VRNEXTAPI"), QString());
        for (const Case& c : cases)
            EXPECT_EQ(Substitutions(c.branch), c.types) << "branch " << c.branch << " kernel " << throughKernel;
        // Filling the list must leave no handle on the kernel behind.
        EXPECT_EQ(KernelUsers(), 0);
    }
    EXPECT_EQ(SubstitutionFilter(true, 5, true, 1), QStringLiteral("  WHERE ( ISLETME_KODU IN (-1,5) ) "));
}

namespace {

// A kernel that remembers what it was asked, for the order and the arguments of the calls.
struct Calls {
    QStringList lines;
};
// Shared by all the fakes, since those made inside Invoke are out of the test's reach. It has to
// be cleared before each part that counts lines or reads them by index.
Calls calls;

// Kernel, company and records are all this one class; only the kind, which starts each logged
// line, tells them apart.
class FakeObject : public platform::DispatchObject {
public:
    explicit FakeObject(QString kind) : kind_(std::move(kind)) {}
    const platform::MemberTable& DispatchMembers() const override
    {
        static const platform::MemberTable members(QStringLiteral("Fake"), {});
        return members;
    }
    // Logs before it answers, so property writes, which get an empty value back, leave a line of
    // the same form as calls.
    platform::Variant Invoke(const QString& name, platform::InvokeKind how,
                             const std::vector<platform::Variant>& args) override
    {
        QStringList values;
        for (const auto& value : args)
            values << (value.Type() == platform::VariantType::Object ? QStringLiteral("object") : value.ToString());
        calls.lines << kind_ + QLatin1Char('.') + name + QLatin1Char('(') + values.join(QLatin1Char(',')) +
                           QLatin1Char(')');
        if (how != platform::InvokeKind::Call)
            return {};
        if (name == QLatin1String("OpenCompany"))
            return platform::Variant(
                std::shared_ptr<platform::DispatchObject>(std::make_shared<FakeObject>("company")));
        if (name == QLatin1String("NewRecordSet") || name == QLatin1String("NewCustomerAccount") ||
            name == QLatin1String("NewAccountRecord"))
            return platform::Variant(std::shared_ptr<platform::DispatchObject>(std::make_shared<FakeObject>("object")));
        // Any other call gets this text, which lets the test see that a reply of the kernel is
        // passed on unchanged.
        return platform::Variant(QStringLiteral("sonuç"));
    }

private:
    QString kind_;
};

} // namespace

TEST_F(AssetSession, InstancesShareOneKernelOpenedWithTheInstallationsLogin)
{
    // The installation's login is stored under the npProf line, although the fixture's session is
    // an npDemirbas one. It must be there before the first handle opens the company.
    auto line = platform::SettingsKey::Create(platform::SettingsRoot::Machine,
                                              core::ProductLineKey(core::TVorelkProgram::npProf));
    line.WriteString(QStringLiteral("VeriTabaniKullanicisi"), QStringLiteral("kurulum"));
    line.WriteSecret(QStringLiteral("VeriTabaniSifresi"), QStringLiteral("gizli"));
    platform::Library fake(AutomationKernelLibrary);
    fake.Add(CoKernelEntry, []() -> std::shared_ptr<platform::DispatchObject> {
        return std::make_shared<FakeObject>(QStringLiteral("kernel"));
    });
    platform::RegisterLibrary(std::move(fake));
    calls.lines.clear();

    auto first =
        std::make_unique<TDemVrnOpObj>(QStringLiteral("ORNEK"), QStringLiteral("sa"), QStringLiteral("x"), true);
    auto second =
        std::make_unique<TDemVrnOpObj>(QStringLiteral("ORNEK"), QStringLiteral("sa"), QStringLiteral("x"), false);
    // One opening serves both handles. The stored login comes first, then the one given to the
    // constructor.
    EXPECT_EQ(calls.lines.filter(QStringLiteral("OpenCompany")),
              QStringList{QStringLiteral("kernel.OpenCompany(0,ORNEK,kurulum,gizli,sa,x,0)")});
    EXPECT_EQ(calls.lines.filter(QStringLiteral("NewRecordSet")).size(), 4);
    // The handles differ only in their last argument, and only one customer account is made for
    // the two.
    EXPECT_EQ(calls.lines.filter(QStringLiteral("NewCustomerAccount")).size(), 1);
    EXPECT_EQ(second->VrnDateToDBStr(platform::TDateTime::FromDate(2024, 2, 29)), QStringLiteral("sonuç"));

    Enteg_rec row;
    row.MGecDK = QStringLiteral("B");
    row.Kod = QStringLiteral("120.01");
    row.Tutar = 12.5;
    FakeObject integration(QStringLiteral("integration"));
    calls.lines.clear();
    second->AddAccountRecordToList(integration, row);
    // One call for the new record and 25 property writes. The assertion stops the test before the
    // indexes below could run past the end.
    ASSERT_EQ(calls.lines.size(), 26);
    EXPECT_EQ(calls.lines[0], QStringLiteral("integration.NewAccountRecord()"));
    EXPECT_EQ(calls.lines[1], QStringLiteral("object.Id(0)"));
    EXPECT_EQ(calls.lines[2], QStringLiteral("object.MGecDK(B)"));
    EXPECT_EQ(calls.lines[5], QStringLiteral("object.Kod(120.01)"));
    EXPECT_EQ(calls.lines[8], QStringLiteral("object.Tutar(12.5)"));
    // A field not set in the row is still written, with its default.
    EXPECT_EQ(calls.lines[25], QStringLiteral("object.Yedek9(0)"));

    calls.lines.clear();
    // Releasing one of two handles leaves the company open; only the last one closes the kernel,
    // and sends nothing else.
    first.reset();
    EXPECT_EQ(KernelUsers(), 1);
    EXPECT_TRUE(TDemVrnOpObj::Sirket());
    EXPECT_TRUE(calls.lines.filter(QStringLiteral("Close")).isEmpty());
    second.reset();
    EXPECT_EQ(KernelUsers(), 0);
    EXPECT_FALSE(TDemVrnOpObj::Sirket());
    EXPECT_EQ(calls.lines, QStringList{QStringLiteral("kernel.Close()")});
}
