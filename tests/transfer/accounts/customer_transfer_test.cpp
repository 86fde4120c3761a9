// The customer-account transfer over small customers of the sample company into the empty company HEDEF.
#include "transfer/accounts/customer_transfer.h"
#include "transfer/base/target_company.h"
#include "transfer/company_fixture.h"

#include "core/custom_params.h"
#include "core/session.h"
#include "data/session_link.h"
#include "erp/erp_session.h"

#include <optional>

namespace {

using namespace transfer;
using platform::TDateTime;

const QString Source = QStringLiteral("ORNEK");
const QString Target = QStringLiteral("HEDEF");

// Each test writes customers and movements into the source company, sets options, calls Run() and
// reads the rows back from the target. Many tests run twice over the same target, because a rerun
// has to replace the rows of the run before instead of adding to them.
class CustomerTransferTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // Without movements the sample's customers have no turnover and stay out of the transfer.
        Exec(Source, QStringLiteral("DELETE FROM TBLCAHAR; DELETE FROM TBLCARIALTKOD; DELETE FROM TBLOZELHESAP"));
        // Run() dereferences target, so the check has to succeed first; a failed ASSERT in SetUp
        // keeps the test body from running.
        target = TargetCheck::Run(Target, {}, true).target;
        ASSERT_TRUE(target);
        // Movements up to the base date go into the balance or the aging. Later ones are carried
        // as rows of their own, except with lastBalance.
        options.baseDate = TDateTime::FromDate(2024, 12, 31);
        options.transferDate = TDateTime::FromDate(2025, 1, 1);
        options.currencyDate = options.baseDate;
    }

    // The code serves as the name too. 'K' marks an open-item account, where payments close
    // invoices; 'B' one kept by movements with their closed amounts.
    void Customer(const QString& code, const QString& keeping = QStringLiteral("B"))
    {
        Exec(Source,
             QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, HESAPTUTMASEKLI) VALUES ('%1', '%1', '%2')")
                 .arg(code, keeping));
    }
    // A debit (positive) or credit (negative) movement.
    void Movement(const QString& code, const QString& date, double amount, const QString& due = {},
                  const QString& document = {}, int branch = 0, double closed = 0)
    {
        // The sign picks the column: -200 is written as BORC 0 and ALACAK 200. The due date brings
        // its own quotes or is NULL, so %3 stands unquoted. The first arg call fills %1 to %4 and
        // each later one the lowest number left, so their order has to follow the columns.
        Exec(Source, QStringLiteral("INSERT INTO TBLCAHAR (CARI_KOD, TARIH, VADE_TARIHI, BELGE_NO, BORC, ALACAK, "
                                    "KAPATILMIS_TUTAR, SUBE_KODU) VALUES ('%1', '%2', %3, '%4', %5, %6, %7, %8)")
                         .arg(code, date, due.isEmpty() ? QStringLiteral("NULL") : "'" + due + "'", document)
                         .arg(amount > 0 ? amount : 0)
                         .arg(amount < 0 ? -amount : 0)
                         .arg(closed)
                         .arg(branch));
    }
    // Invoices of 100, 200 and 300 and a payment of 200, and a movement of the new year.
    void ThreeInvoicesAndAPayment(const QString& code)
    {
        // Up to the base date this makes 100 + 200 + 300 - 200 = 400, and with F4 of the new year
        // 450. Many expectations below rest on these two sums.
        Movement(code, "2024-10-01", 100, "2024-10-31", "F1");
        Movement(code, "2024-11-01", 200, "2024-11-30", "F2");
        Movement(code, "2024-12-01", 300, "2024-12-31", "F3");
        Movement(code, "2024-12-10", -200, {}, "T1");
        Movement(code, "2025-01-05", 50, "2025-02-05", "F4");
    }

    // Builds a new transfer from the current options each time. An empty list means that nothing
    // was logged.
    QStringList Run()
    {
        QStringList errors;
        CustomerTransfer(*target, options, {}, [&](const QString& text) { errors << text; }).Run();
        return errors;
    }

    // The tests index these columns: 0 date, 1 due date, 2 document, 3 debit, 4 credit, 5
    // B_YEDEK1. The key settles the order of rows with the same date.
    std::vector<QStringList> TargetRows(const QString& code)
    {
        return Rows(Target, QStringLiteral("SELECT CONVERT(VARCHAR(10), TARIH, 120), CONVERT(VARCHAR(10), "
                                           "VADE_TARIHI, 120), BELGE_NO, BORC, ALACAK, B_YEDEK1 FROM TBLCAHAR "
                                           "WHERE CARI_KOD = '%1' ORDER BY TARIH, INC_KEY_NUMBER")
                                .arg(code));
    }
    // Debit minus credit over all dates, so source and target can be compared whatever rows the
    // balance is spread over.
    double Balance(const QString& database, const QString& code)
    {
        return Value(database,
                     QStringLiteral("SELECT SUM(BORC - ALACAK) FROM TBLCAHAR WHERE CARI_KOD = '%1'").arg(code))
            .toDouble();
    }

    std::optional<TargetCompany> target;
    // The framework builds a new fixture for each test, so changed options last for one test only.
    CustomerTransferOptions options;
};

TEST_F(CustomerTransferTest, BalanceModeWritesOneBalanceRowAndTheLaterMovementsOnce)
{
    Customer("C1");
    ThreeInvoicesAndAPayment("C1");
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(Run().isEmpty());
        const auto rows = TargetRows("C1");
        ASSERT_EQ(rows.size(), 2u) << "run " << run;
        EXPECT_EQ(rows[0].mid(0, 1), QStringList({"2025-01-01"}));
        EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), 400);
        EXPECT_DOUBLE_EQ(rows[0][4].toDouble(), 0);
        EXPECT_EQ(rows[1][2], "F4");
    }
    // The last balance takes the new year's movement into the one row.
    options.lastBalance = true;
    Run();
    // The two rows of the earlier runs give way to one, with 400 + 50 = 450.
    ASSERT_EQ(TargetRows("C1").size(), 1u);
    EXPECT_DOUBLE_EQ(TargetRows("C1")[0][3].toDouble(), 450);
}

TEST_F(CustomerTransferTest, AgingOfAnOpenItemAccountKeepsTheOpenInvoices)
{
    Customer("K1", "K");
    ThreeInvoicesAndAPayment("K1");
    options.byAccountType = true;
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(Run().isEmpty());
        const auto rows = TargetRows("K1");
        ASSERT_EQ(rows.size(), 3u);
        // The payment of 200 closes the oldest invoices first: F1 with 100, then 100 of F2's 200.
        // F2 stays with 100 and F3 with its full 300, both with their own dates, and together they
        // are again 400.
        EXPECT_EQ(rows[0].mid(0, 3), QStringList({"2024-11-01", "2024-11-30", "F2"}));
        EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), 100);
        EXPECT_EQ(rows[1].mid(0, 3), QStringList({"2024-12-01", "2024-12-31", "F3"}));
        EXPECT_DOUBLE_EQ(rows[1][3].toDouble(), 300);
        EXPECT_EQ(rows[2][2], "F4");
    }
    // The aged items, written together, are stamped as a row posted alone.
    EXPECT_EQ(Rows(Target, QStringLiteral("SELECT DISTINCT KAYITYAPANKUL, CASE WHEN KAYITTARIHI IS NULL THEN 'none'"
                                          " ELSE 'stamped' END FROM TBLCAHAR"
                                          " WHERE CARI_KOD = 'K1' AND BELGE_NO IN ('F2', 'F3')")),
              (std::vector<QStringList>{{data::Session()->VorelkUserName(), QStringLiteral("stamped")}}));
    // Old rows on the transfer date.
    options.oldRowsOnTransferDate = options.oldRowsOptionEnabled = true;
    Run();
    // Without the option this row was dated 2024-11-01.
    EXPECT_EQ(TargetRows("K1")[0][0], "2025-01-01");
}

TEST_F(CustomerTransferTest, AverageDueDateOfTheBalanceRow)
{
    Customer("C1");
    Movement("C1", "2024-12-01", 100, "2025-01-15");
    // Both invoices fall due on the same day, so their average is that day however 100 and 300 are
    // weighted.
    Movement("C1", "2024-12-20", 300, "2025-01-15");
    // The invoices of the new year are copied with their own due dates.
    Movement("C1", "2025-01-05", 50, "2025-02-05", "F4");
    // Same document and date as the row above but another due date, so merging or averaging the
    // two would show.
    Movement("C1", "2025-01-05", 50, "2025-03-07", "F4");
    options.averageDueDate = true;
    Run();
    const auto rows = TargetRows("C1");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][1], "2025-01-15");
    EXPECT_EQ(rows[1][1], "2025-02-05");
    EXPECT_EQ(rows[2][1], "2025-03-07");
}

TEST_F(CustomerTransferTest, BalancesArriveWholeInEveryMode)
{
    struct Mode {
        const char* name;
        bool byAccountType;
        bool lastBalance;
        bool withSubAccounts;
        bool projectAging = false;
    };
    // The modes run one after another over the same target, so each also has to clear away what
    // the mode before it wrote.
    const Mode modes[] = {{"balance", false, false, false},
                          {"last balance", false, true, false},
                          {"by account type", true, false, false},
                          {"balance, sub-accounts", false, false, true},
                          {"by type, sub-accounts", true, false, true},
                          {"by type, per project", true, false, false, true}};
    Customer("C1");
    ThreeInvoicesAndAPayment("C1");
    Customer("K1", "K");
    ThreeInvoicesAndAPayment("K1");
    Customer("K2", "K");
    Movement("K2", "2024-06-01", -80);
    Movement("K2", "2024-07-01", 30);
    // Aged per project, movements without a project form a group of their own.
    Movement("K2", "2024-08-01", 45);
    // The amount 45 singles out the movement just written. K2 then has -80 + 30 = -50 without a
    // project and 45 under P1, and both parts have to arrive for the balance of -5.
    Exec(Source, "UPDATE TBLCAHAR SET PROJE_KODU = 'P1' WHERE CARI_KOD = 'K2' AND BORC = 45");
    session->SetProje_Uygulamasi(QLatin1Char('E'));
    // An open-item account with a sub-account of its own, and an account kept by remaining amounts.
    Customer("KS", "K");
    Exec(Source, "INSERT INTO TBLCARIALTKOD (CARI_KOD, CALTKOD, TIP) VALUES ('K1', 'KS', 1), ('C1', 'CS', 2)");
    Movement("KS", "2024-09-01", 70);
    Movement("KS", "2025-01-03", -20);
    Customer("CS");
    Movement("CS", "2024-09-01", 40);
    Customer("B1");
    // Of 500, 300 is closed, and the payment of 300 is closed whole. The remaining 200 equals the
    // balance, so the account agrees in both ways of reckoning.
    Movement("B1", "2024-08-01", 500, {}, "F9", 0, 300);
    Movement("B1", "2024-08-02", -300, {}, "T9", 0, 300);
    for (const auto& mode : modes) {
        // All four are set on every pass, because options keeps its values from one mode to the
        // next.
        options.byAccountType = mode.byAccountType;
        options.lastBalance = mode.lastBalance;
        options.withSubAccounts = mode.withSubAccounts;
        options.projectAging = mode.projectAging;
        for (int run = 0; run < 2; ++run) {
            EXPECT_TRUE(Run().isEmpty()) << mode.name;
            // Aged together, a payment of the main account may cover its sub-account's invoice.
            for (const char* code : {"C1", "K2", "CS", "B1"})
                EXPECT_NEAR(Balance(Target, code), Balance(Source, code), 0.005) << mode.name << " " << code;
            // K1 has 450 and KS 70 - 20 = 50. If K1's payment covers the 70 of KS, K1 ends 70
            // higher and KS 70 lower; only the sum of 500 is fixed.
            EXPECT_NEAR(Balance(Target, "K1") + Balance(Target, "KS"), Balance(Source, "K1") + Balance(Source, "KS"),
                        0.005)
                << mode.name;
        }
    }
}

TEST_F(CustomerTransferTest, BranchAgingReadsAndReplacesOnlyTheBranchsRows)
{
    session->PrgParam()->AddPrgItem(QStringLiteral("PALSO"), QStringLiteral("SUBELIYASLANDIRMA"), QStringLiteral("E"));
    Customer("C1");
    Movement("C1", "2024-05-01", 100, {}, "A0", 0);
    Movement("C1", "2024-05-01", 60, {}, "B0", 1);
    Movement("C1", "2025-01-02", 10, {}, "A1", 0);
    Movement("C1", "2025-01-02", 5, {}, "B1", 1);
    session->SetCariKulTipi(erp::TCariKulTipi::CktSubeli);
    // Each branch runs again after the other one has. Deleting too much would lose the other
    // branch's rows, and deleting nothing would double its own.
    for (int branch : {0, 1, 0, 1}) {
        session->SetVorelk_Sube(branch);
        Run();
    }
    // Two branches, each with one balance row and one movement of the new year. The balance is 100
    // + 60 + 10 + 5 = 175, of which branch 1 has 60 + 5 = 65.
    EXPECT_EQ(Value(Target, "SELECT COUNT(*) FROM TBLCAHAR WHERE CARI_KOD = 'C1'"), "4");
    EXPECT_DOUBLE_EQ(Balance(Target, "C1"), 175);
    EXPECT_EQ(Value(Target, "SELECT SUM(BORC) FROM TBLCAHAR WHERE SUBE_KODU = 1"), "65.00000000");
}

TEST_F(CustomerTransferTest, AFailedDeletionEndsTheRunWithoutASecondSet)
{
    Customer("C1");
    ThreeInvoicesAndAPayment("C1");
    Run();
    // The unknown column makes the statements that use the restriction fail. The two rows of the
    // first run have to remain, neither removed nor written a second time.
    options.restriction = QStringLiteral("NO_SUCH_COLUMN = 1");
    EXPECT_FALSE(Run().isEmpty());
    EXPECT_EQ(TargetRows("C1").size(), 2u);
}

TEST_F(CustomerTransferTest, ARestrictionWithOrKeepsTheOtherConditions)
{
    Customer("C1");
    Movement("C1", "2024-05-01", 100);
    // Movements but no turnover on the card: the customer is not transferred.
    Customer("C2");
    Movement("C2", "2024-05-01", 70);
    Exec(Source, "UPDATE TBLCASABIT SET CM_BORCT = 0, CM_ALACT = 0 WHERE CARI_KOD = 'C2'");
    // AND binds tighter than OR in SQL. Joined to the turnover condition without brackets, the
    // second half would stand alone and let C2 in despite its zero totals.
    options.restriction = QStringLiteral("CASABIT.CARI_KOD = 'C1' OR CASABIT.CARI_KOD = 'C2'");
    Run();
    EXPECT_EQ(TargetRows("C1").size(), 1u);
    EXPECT_TRUE(TargetRows("C2").empty());
}

TEST_F(CustomerTransferTest, RemainingAmountsOfAnAccountKeptByMovements)
{
    Customer("B1");
    // 500 - 210 leaves 290 open. F2 and the payment are closed whole, 210 + 90 = 300, so neither
    // gives a row.
    Movement("B1", "2024-08-01", 500, "2024-09-01", "F1", 0, 210);
    Movement("B1", "2024-08-02", 90, "2024-09-02", "F2", 0, 90);
    Movement("B1", "2024-08-03", -300, {}, "T1", 0, 300);
    options.byAccountType = true;
    Run();
    const auto rows = TargetRows("B1");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].mid(0, 3), QStringList({"2024-08-01", "2024-09-01", "F1"}));
    EXPECT_DOUBLE_EQ(rows[0][3].toDouble(), 290);
}

TEST_F(CustomerTransferTest, SingleCurrencyAgingCarriesThePartOfALocalInvoiceStillOpen)
{
    session->SetDoviz_Takibi(QLatin1Char('E'));
    session->SetDoviz_Cevrim(1);
    // Clears what the sample holds for currency 1, so that the rate of 10 below is the only one,
    // valid for the later invoice dates too.
    Exec("VORELK", "DELETE FROM KUR WHERE SIRA = 1; DELETE FROM YTLDOVIZ WHERE SIRA = 1");
    Exec("VORELK", "INSERT INTO KUR (SIRA, ISIM, BIRIM) VALUES (1, 'USD', 1)");
    Exec("VORELK", "INSERT INTO YTLDOVIZ (SIRA, TARIH, DOV_ALIS) VALUES (1, '2024-01-01', 10)");
    Exec(Source, "INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, HESAPTUTMASEKLI, DOVIZLIMI, DOVIZ_TIPI, I_YEDEK1) "
                 "VALUES ('D1', 'D1', 'K', 'E', 1, 1)");
    // A local invoice of 1,000 is 100 in the currency; a payment of 40 in the currency leaves 60 of it open,
    // 600 in local currency. A currency invoice of 10 at its own rate 12 stays open whole.
    Exec(Source, R"(INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BELGE_NO, BORC, ALACAK, DOVIZ_TURU, DOVIZ_TUTAR) VALUES
        ('D1', '2024-05-01', 'L1', 1000, 0, 0, 0), ('D1', '2024-06-01', 'P1', 0, 480, 1, 40),
        ('D1', '2024-07-01', 'F1', 120, 0, 1, 10))");
    options.byAccountType = true;
    options.currencyAging = 1;
    options.currencyAgingEnabled = true;
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(Run().isEmpty());
        // F1 keeps its own 120 and is not revalued to 10 at 10 = 100.
        EXPECT_EQ(Text(Target, "SELECT BELGE_NO, DOVIZ_TURU, BORC, ALACAK FROM TBLCAHAR WHERE CARI_KOD = 'D1' "
                               "ORDER BY TARIH"),
                  "L1|0|600.00000000|0.00000000\nF1|1|120.00000000|0.00000000")
            << "run " << run;
    }
}

// Customer by customer (here with sub-accounts) the aged items of every customer go in together, stamped as the
// row query stamps a row, each customer's items before its later movements; a row that the target refuses is
// logged with its customer, and the other rows are written.
TEST_F(CustomerTransferTest, AgedItemsOfEachCustomerGoInTogetherAndARefusedOneIsLogged)
{
    Customer("K1", "K");
    ThreeInvoicesAndAPayment("K1");
    Customer("K2", "K");
    // K2 has no payment, so both its invoices stay open and go over as two aged items.
    Movement("K2", "2024-06-01", 80, "2024-07-01", "G1");
    Movement("K2", "2024-07-01", 30, "2024-08-01", "G2");
    options.byAccountType = true;
    options.withSubAccounts = true;
    EXPECT_TRUE(Run().isEmpty());
    const std::vector<QStringList> k1{{"2024-11-01", "2024-11-30", "F2", "100.00000000", "0.00000000", "1"},
                                      {"2024-12-01", "2024-12-31", "F3", "300.00000000", "0.00000000", "1"},
                                      {"2025-01-05", "2025-02-05", "F4", "50.00000000", "0.00000000", "1"}};
    EXPECT_EQ(TargetRows("K1"), k1);
    EXPECT_EQ(Text(Target, "SELECT COUNT(*) FROM TBLCAHAR WHERE CARI_KOD = 'K2'"), "2");
    // F4 is left out as a copied movement. The four aged items of both customers have to agree in
    // every column to give one line.
    EXPECT_EQ(Text(Target, "SELECT DISTINCT KAYITYAPANKUL, CASE WHEN KAYITTARIHI IS NULL THEN 'none' ELSE "
                           "'stamped' END, HKA, DOVIZ_TURU FROM TBLCAHAR WHERE BELGE_NO <> 'F4'"),
              QStringLiteral("%1|stamped|A|0").arg(data::Session()->VorelkUserName()).toStdString());

    // The target keeps one document number once: K2's G2 is refused, the others are written again.
    Exec(Target, "DELETE FROM TBLCAHAR WHERE BELGE_NO = 'G2'\n"
                 "CREATE UNIQUE INDEX TBLCAHAR_TEKBELGE ON TBLCAHAR (BELGE_NO)\n"
                 "INSERT INTO TBLCAHAR (CARI_KOD, BELGE_NO, BORC) VALUES ('OTHER', 'G2', 1)");
    const QStringList errors = Run();
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.front().startsWith(QLatin1String("K2 "))) << errors.front().toStdString();
    EXPECT_EQ(TargetRows("K1"), k1);
    // G1 goes in together with G2 and is still written when G2 is refused.
    EXPECT_EQ(Text(Target, "SELECT BELGE_NO FROM TBLCAHAR WHERE CARI_KOD = 'K2'"), "G1");
}

} // namespace
