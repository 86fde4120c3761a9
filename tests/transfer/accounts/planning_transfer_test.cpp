// The planning-record transfer: of each key the row valid at the base date and every later one; a rerun
// replaces them.
#include "transfer/accounts/planning_transfer.h"
#include "transfer/company_fixture.h"

#include "support/qt_printers.h"

namespace {

using namespace transfer;

class PlanningTransferTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        target = TargetCheck::Run(QStringLiteral("HEDEF"), {}, true).target;
        ASSERT_TRUE(target);
        // Stock X from before, on and after the base date; customer C1 twice before it; stock X for customer C1
        // before it, for all branches (-1); a row of branch 5.
        Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
            DELETE FROM TBLCARISTOK
            INSERT INTO TBLCARISTOK (STOK_KODU, CARI_KOD, BASTAR, SUBE_KODU, MIKTAR)
            VALUES ('X', NULL, '20240101', 0, 1), ('X', NULL, '20241231', 0, 2), ('X', NULL, '20250201', 0, 3),
                   (NULL, 'C1', '20240301', 0, 4), (NULL, 'C1', '20240601', 0, 5),
                   ('X', 'C1', '20240701', -1, 6), ('Y', NULL, '20240101', 5, 7))"));
    }
    void Run()
    {
        accounts::PlanningTransfer(platform::TDateTime::FromDate(2024, 12, 31), *target, {}, [&](const QString& text) {
            errors << text;
        }).Run();
    }
    QStringList Planned()
    {
        return TextRows(QStringLiteral("HEDEF"),
                        QStringLiteral("SELECT CAST(MIKTAR AS INT) FROM TBLCARISTOK ORDER BY 1"));
    }
    std::optional<TargetCompany> target;
    QStringList errors;
};

TEST_F(PlanningTransferTest, CarriesTheValidAndTheLaterRowsAndARerunReplacesThem)
{
    // A row entered in the target with a key of its own stays.
    Exec(QStringLiteral("HEDEF"), QStringLiteral("INSERT INTO TBLCARISTOK (STOK_KODU, BASTAR, SUBE_KODU, MIKTAR)"
                                                 " VALUES ('Z', '20250101', 0, 9)"));
    Run();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Planned(), (QStringList{"2", "3", "5", "6", "9"}));
    Run();
    EXPECT_EQ(Planned(), (QStringList{"2", "3", "5", "6", "9"}));
}

TEST_F(PlanningTransferTest, RowsOfAllBranchesNeedTheHeadOfficeAndVariantsTheFlexibleStructure)
{
    session->SetMerkezMi(false);
    Run();
    EXPECT_EQ(Planned(), (QStringList{"2", "3", "5"}));
    Exec(QStringLiteral("HEDEF"), QStringLiteral("DELETE FROM TBLCARISTOK"));
    session->SetMerkezMi(true);
    session->SetEsnekYapVarMi(true);
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLCARISTOK SET YAPKOD = 'V1' WHERE MIKTAR = 1"));
    // Under the flexible structure the stock rows need a variant: X/V1 of before the base date is the latest.
    Run();
    EXPECT_EQ(Planned(), (QStringList{"1", "3", "5"}));
}

TEST_F(PlanningTransferTest, AFailingStatementGoesToTheErrorLog)
{
    Exec(QStringLiteral("HEDEF"), QStringLiteral("DROP TABLE TBLCARISTOK"));
    EXPECT_NO_THROW(Run());
    EXPECT_EQ(errors.size(), 1);
}

} // namespace
