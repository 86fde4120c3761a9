// The cost-accounting transfer: records from the cut-off day on replace the target's up to it, once however
// often it runs; its window asks at OK, as every transfer does.
#include "transfer/accounts/cost_accounting_form.h"
#include "transfer/accounts/cost_accounting_transfer.h"
#include "transfer/base/company_context.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "core/session.h"
#include "family/bridge_library.h"
#include "forms/buttons.h"

#include <QLineEdit>
#include <QPointer>
#include <QTest>

namespace {

using namespace transfer;
using platform::TDateTime;

// Puts cost records on both sides of the cut-off day into source and target, so that a wrong limit
// shows in the number of rows left.
class CostAccountingTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        for (const char* table : {"MALIYET", "DETMAL", "MALISARF", "DETMALSARF"})
            Exec("ORNEK", QStringLiteral("DELETE FROM TBL%1").arg(QLatin1String(table)));
        // The dates are the day before the cut-off of 30 December, the day itself and one in the
        // new year. The amounts are whole millions, so redenomination gives short numbers.
        Exec("ORNEK", R"(INSERT INTO TBLMALIYET (STOK_KODU, TARIH, HAMSTUT, CURHAMSTUT) VALUES
            ('P1', '2024-12-29', 3000000, 4000000), ('P1', '2024-12-30', 3000000, 4000000),
            ('P1', '2025-01-02', 5000000, 6000000))");
        Exec("ORNEK", R"(INSERT INTO TBLDETMALSARF (MAMUL_KODU, HAM_KODU, TARIH, SARFTUT, CURSARFTUT) VALUES
            ('P1', 'H1', '2024-12-31', 1000000, 2000000))");
        // The target's own records: one up to the cut-off goes, one after it stays.
        Exec("HEDEF", R"(INSERT INTO TBLMALIYET (STOK_KODU, TARIH, HAMSTUT) VALUES ('P9', '2024-12-15', 1),
            ('P9', '2025-01-10', 2))");
    }
    // Both settings hold beyond a single test, and the answerers refer to local variables of the
    // tests, so neither may stay.
    void TearDown() override
    {
        SetRedenominationOn(false);
        family::SetDialogAnswerer(nullptr);
        CompanyFixture::TearDown();
    }
    // Style 120 cut to ten characters gives the date as 2024-12-30. The order by date fixes the
    // positions the tests index: copied P1 rows first, then P9 of 10 January.
    std::vector<QStringList> Records()
    {
        return Rows("HEDEF", "SELECT STOK_KODU, CONVERT(VARCHAR(10), TARIH, 120), HAMSTUT, CURHAMSTUT FROM TBLMALIYET "
                             "ORDER BY TARIH");
    }
};

TEST_F(CostAccountingTest, CopiesFromTheCutOffDayOnceAndRedenominates)
{
    const auto target = TargetCheck::Run("HEDEF", {}, true).target;
    SetRedenominationOn(true);
    // The record of 29 December is missing, since the cut-off day is the first one copied.
    // CURHAMSTUT stays at 4,000,000 as long as currency accounting is off.
    const std::vector<QStringList> expected = {{"P1", "2024-12-30", "3.00000000", "4000000.00000000"},
                                               {"P1", "2025-01-02", "5.00000000", "6000000.00000000"},
                                               {"P9", "2025-01-10", "2.00000000", "0E-8"}};
    for (int run = 0; run < 2; ++run) {
        CostAccountingTransfer(*target, TDateTime::FromDate(2024, 12, 30), {}).Run();
        auto rows = Records();
        ASSERT_EQ(rows.size(), 3u) << "run " << run;
        EXPECT_EQ(rows[0], expected[0]);
        EXPECT_EQ(rows[1], expected[1]);
        // The last column of P9 is left out of the comparison, because the target's own row was
        // inserted without a value for it.
        EXPECT_EQ(rows[2].mid(0, 3), expected[2].mid(0, 3));
        // In this table both amounts are converted, CURSARFTUT even without currency accounting.
        EXPECT_EQ(Rows("HEDEF", "SELECT SARFTUT, CURSARFTUT FROM TBLDETMALSARF"),
                  (std::vector<QStringList>{{"1.00000000", "2.00000000"}}));
    }
    // A cost corrected in the source since: the rerun carries the correction in place of the earlier copy, and
    // the target's own record stays.
    Exec("ORNEK", "UPDATE TBLMALIYET SET HAMSTUT = 7000000 WHERE TARIH = '2025-01-02'");
    CostAccountingTransfer(*target, TDateTime::FromDate(2024, 12, 30), {}).Run();
    const auto corrected = Records();
    ASSERT_EQ(corrected.size(), 3u);
    EXPECT_EQ(corrected[1][2], "7.00000000");
    EXPECT_EQ(corrected[2][0], "P9");
    // With currency accounting the company-currency twins are converted too.
    session->SetDovizli_Muhasebe(QLatin1Char('E'));
    // With the target emptied, the first record is the fresh copy of 30 December, whose 4,000,000
    // now has to become 4.
    Exec("HEDEF", "DELETE FROM TBLMALIYET");
    CostAccountingTransfer(*target, TDateTime::FromDate(2024, 12, 30), {}).Run();
    EXPECT_EQ(Records()[0][3], "4.00000000");
}

TEST_F(CostAccountingTest, TheWindowAsksAtOkAndANoLeavesEverything)
{
    // The window takes its target from PZVSIRKET in the company's own row, so this has to be set
    // before it opens.
    Exec("VORELK", "UPDATE SIRKETLER30 SET PZVSIRKET = 'HEDEF', PZVYIL = 2024 WHERE SIRKET = 'ORNEK'");
    int answer = 7;
    QStringList asked;
    // Captures answer by reference, so the change to Yes further down reaches the same answerer.
    family::SetDialogAnswerer([&](const QString& text, int) {
        asked << text;
        return answer;
    });
    // A QPointer becomes null if the window is destroyed meanwhile, so the delete at the end
    // cannot hit it a second time.
    QPointer<TMaliPzvFrm> form = qobject_cast<TMaliPzvFrm*>(OpenCostAccountingTransfer(nullptr, 8));
    ASSERT_TRUE(form);
    EXPECT_TRUE(asked.isEmpty()) << "nothing is asked before OK";
    auto* ok = form->findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn"));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(asked.size(), 1);
    // After a No there is no run and so no run end, which is why the value is an optional.
    EXPECT_FALSE(form->LastRunEnd());
    // Both records of P9 are still there, so the deletion had not begun when the question was
    // asked.
    EXPECT_EQ(Records().size(), 2u);

    answer = core::AnswerYes;
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(form->LastRunEnd(), RunEnd::Finished);
    // P1 of 30 December and 2 January beside P9 of 10 January. A cut-off one day earlier would
    // give four records, one day later two.
    EXPECT_EQ(Records().size(), 3u);
    delete form.data();
}

TEST_F(CostAccountingTest, WithoutATargetTheWindowWaitsForOneTypedIn)
{
    // Only the year is preset here, so the target field starts without a company.
    Exec("VORELK", "UPDATE SIRKETLER30 SET PZVSIRKET = NULL, PZVYIL = 2024 WHERE SIRKET = 'ORNEK'");
    family::SetDialogAnswerer([](const QString&, int) { return core::AnswerYes; });
    QPointer<TMaliPzvFrm> form = qobject_cast<TMaliPzvFrm*>(OpenCostAccountingTransfer(nullptr, 8));
    ASSERT_TRUE(form);
    // Opening the window alone changes nothing: these are the two records of P9.
    EXPECT_EQ(Records().size(), 2u);
    QTest::mouseClick(form->findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
    EXPECT_NE(form->LastRunEnd(), RunEnd::Finished) << "refused without a target";
    // The refused window stays usable: the name typed into it is enough for the next click on OK
    // to run.
    form->findChild<QLineEdit*>(QStringLiteral("PalsoSirket"))->setText(QStringLiteral("HEDEF"));
    QTest::mouseClick(form->findChild<forms::TVrnBitButton*>(QStringLiteral("OkBtn")), Qt::LeftButton);
    EXPECT_EQ(form->LastRunEnd(), RunEnd::Finished);
    EXPECT_EQ(Records().size(), 3u);
    delete form.data();
}

} // namespace
