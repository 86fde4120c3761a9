// The bank-account transfer over a few accounts of the sample company: balances, an exchange difference, a loan
// with two open principals, the reference seed and reruns.
#include "transfer/accounts/bank_transfer.h"
#include "transfer/company_fixture.h"

#include "core/session.h"
#include "erp/erp_session.h"

#include <cstdlib>
#include <optional>

namespace {

using namespace transfer;
using platform::TDateTime;

// Names without their TBL prefix, which SetUp puts before them when it empties these tables in
// both the source and the target.
const char* const BankTables[] = {"BNKHESTRA",       "BNKLOGTRA",      "BNKODEPLAN", "BNKMSRF",
                                  "BNKISKONTOKREDI", "BNKHESKSTDETAY", "BNKHESSABIT"};

// Gives each test the same small set of accounts, rates and movements in the source ORNEK and
// empty bank tables in the target HEDEF. Tests add their own rows, change options where needed and
// then call Run.
class BankTransferTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        for (const char* table : BankTables) {
            Exec("ORNEK", QStringLiteral("DELETE FROM TBL%1").arg(QLatin1String(table)));
            Exec("HEDEF", QStringLiteral("DELETE FROM TBL%1").arg(QLatin1String(table)));
        }
        session->OnayliVer().SetMajor(9);
        session->OnayliVer().SetMinor(0);
        session->OnayliVer().SetRelease(18);
        session->SetDoviz_Cevrim(1);
        target = TargetCheck::Run("HEDEF", {}, true).target;
        // The old year ends on the base date and balances are booked on the transfer date, the day
        // after. The rate date is the base date, so the one rate inserted below is the one that
        // applies.
        options.baseDate = TDateTime::FromDate(2024, 12, 31);
        options.transferDate = TDateTime::FromDate(2025, 1, 1);
        options.rateDate = options.baseDate;
        // Any rate left for currency 1 has to go first, so that 12 on 2024-12-31 is the single
        // one. The same rate goes into DOVIZ and YTLDOVIZ, so the tests give one result whichever
        // of the two is read.
        Exec("VORELK", "DELETE FROM KUR WHERE SIRA = 1; DELETE FROM DOVIZ WHERE SIRA = 1; "
                       "DELETE FROM YTLDOVIZ WHERE SIRA = 1");
        Exec("VORELK", "INSERT INTO KUR (SIRA, ISIM, BIRIM) VALUES (1, 'USD', 1)");
        for (const char* table : {"DOVIZ", "YTLDOVIZ"})
            Exec("VORELK", QStringLiteral("INSERT INTO %1 (SIRA, TARIH, DOV_ALIS) VALUES (1, '2024-12-31', 12)")
                               .arg(QLatin1String(table)));
        // A1 is a local account, D1 one in currency 1. L1 has no movements until the loan test
        // adds them.
        Exec("ORNEK", R"(INSERT INTO TBLBNKHESSABIT (VRNHESKODU, HESAPTIPI, DOVIZTIPI) VALUES
            ('A1', 3, 0), ('D1', 3, 1), ('L1', 15, 0))");
        // A1: local and currency movements due by the base date, and one of the new year.
        Movement("A1", "2024-03-01", nullptr, "B", 500, 0, 0);
        // Against the 500 above, this leaves a local balance of 300 on side B.
        Movement("A1", "2024-05-01", nullptr, "A", 200, 0, 0);
        // Worth 240 for 20 in currency, which is just the rate of 12, so a valuation at the rate
        // date changes nothing for A1.
        Movement("A1", "2024-07-01", nullptr, "B", 240, 1, 20);
        // Dated after the transfer date, so it stays out of the balances but still counts in the
        // sum over the account.
        Movement("A1", "2025-01-05", nullptr, "B", 50, 0, 0);
        // D1: a currency movement of 2024 due in 2025, 1,000 in local currency and 1,200 at the rate date.
        Movement("D1", "2024-06-01", "2025-02-01", "B", 1000, 1, 100);
    }
    // Inserts one source movement. The date fills both TARIH and EFFEKTIFTARIH, a null due date
    // becomes an SQL NULL, and the key is what ties a movement to its row in TBLBNKLOGTRA.
    void Movement(const char* account, const char* date, const char* due, const char* side, double amount, int currency,
                  double foreign, int kind = 0, const char* key = "")
    {
        // The call with four strings fills %1 to %4 in one pass. Each single arg after it takes
        // the lowest number left, so the order of the chain must stay that of %5 to %9.
        Exec("ORNEK",
             QStringLiteral("INSERT INTO TBLBNKHESTRA (VRNHESKODU, TARIH, EFFEKTIFTARIH, VADETARIH, BA, TUTAR, "
                            "DOVIZTIPI, DOVIZTUTAR, HARTURU, ENTEGREFKEY, TAKSIT) VALUES ('%1', '%2', '%2', "
                            "%3, '%4', %5, %6, %7, %8, '%9', 3)")
                 .arg(QLatin1String(account), QLatin1String(date),
                      due ? QStringLiteral("'%1'").arg(QLatin1String(due)) : QStringLiteral("NULL"),
                      QLatin1String(side))
                 .arg(amount)
                 .arg(currency)
                 .arg(foreign)
                 .arg(kind)
                 .arg(QLatin1String(key)));
    }
    // Runs a new transfer with the current options and returns the messages it logged. An empty
    // list is what the tests take for a run without errors.
    QStringList Run()
    {
        QStringList errors;
        BankTransfer(*target, options, {}, [&](const QString& text) { errors << text; }).Run();
        return errors;
    }
    // Sums an account with side B as plus and the other side as minus, leaving out booked exchange
    // differences. The NULL test is needed because a comparison with NULL is not true in SQL and
    // would drop rows without a text. AND binds tighter than OR, so the account condition has to
    // stand in both branches.
    double Balance(const char* database, const char* account)
    {
        return Value(database, QStringLiteral("SELECT SUM(CASE WHEN BA = 'B' THEN TUTAR ELSE -TUTAR END) FROM "
                                              "TBLBNKHESTRA WHERE VRNHESKODU = '%1' AND ACIKLAMA IS NULL OR "
                                              "(VRNHESKODU = '%1' AND ACIKLAMA <> 'KUR FARKI')")
                                   .arg(QLatin1String(account)))
            .toDouble();
    }

    std::optional<TargetCompany> target;
    BankTransferOptions options;
};

TEST_F(BankTransferTest, AnOrdinaryAccountGetsAHeaderAndABalancePerCurrency)
{
    options.closeExchangeDifferences = false;
    // The second pass shows that a rerun replaces the records of the first instead of adding to
    // them.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(Run().isEmpty());
        // OTOSIRANO gives the order of insertion: first the header with HARTURU 5 and zero
        // amounts, then one balance per currency. Local is 500 - 200 = 300, and currency 1 is 240
        // for 20. The date in the condition keeps the movement of 5 January out of the list.
        EXPECT_EQ(Rows("HEDEF", "SELECT HARTURU, DOVIZTIPI, BA, TUTAR, DOVIZTUTAR FROM TBLBNKHESTRA WHERE VRNHESKODU = "
                                "'A1' AND TARIH = '2025-01-01' ORDER BY OTOSIRANO"),
                  (std::vector<QStringList>{{"5", "0", "B", "0.00000000", "0.00000000"},
                                            {"0", "0", "B", "300.00000000", "0.00000000"},
                                            {"0", "1", "B", "240.00000000", "20.00000000"}}));
        // For A1 both sides come to 590: the target has 300 + 240 of balances and the 50 of
        // January, the source 500 - 200 + 240 + 50.
        for (const char* account : {"A1", "D1"})
            EXPECT_DOUBLE_EQ(Balance("HEDEF", account), Balance("ORNEK", account)) << account << " run " << run;
    }
}

// The balances come grouped by account, currency and branch; the server promises no order of the groups, so the
// transfer asks for one: an account whose groups came apart would get a header record for each part.
TEST_F(BankTransferTest, EachAccountGetsOneHeaderWhateverOrderTheServerGivesItsGroups)
{
    options.closeExchangeDifferences = false;
    // Each of these accounts has movements in two currencies and so two groups, which a shuffled
    // result can pull apart. With a single group per account the test could not fail.
    for (const char* account : {"B1", "B2", "B3", "B4", "B5"}) {
        Exec("ORNEK",
             QStringLiteral("INSERT INTO TBLBNKHESSABIT (VRNHESKODU, HESAPTIPI, DOVIZTIPI) VALUES ('%1', 3, 0)")
                 .arg(QLatin1String(account)));
        Movement(account, "2024-03-01", nullptr, "B", 100, 0, 0);
        Movement(account, "2024-04-01", nullptr, "B", 12, 1, 1);
    }
    // Sets the variable for this scope only. The destructor clears it on every way out of the
    // test, so later tests in the process get their rows in the usual order.
    struct Unordered {
        Unordered() { setenv("TSQL_UNORDERED_ROWS", "shuffle", 1); }
        ~Unordered() { unsetenv("TSQL_UNORDERED_ROWS"); }
    } unordered;
    EXPECT_TRUE(Run().isEmpty());
    // Counts the header records alone. D1, whose only movement falls due after the base date, is
    // not among the accounts with a header.
    EXPECT_EQ(Rows("HEDEF", "SELECT VRNHESKODU, COUNT(*) FROM TBLBNKHESTRA WHERE HARTURU = 5 AND TARIH = '2025-01-01' "
                            "GROUP BY VRNHESKODU ORDER BY VRNHESKODU"),
              (std::vector<QStringList>{{"A1", "1"}, {"B1", "1"}, {"B2", "1"}, {"B3", "1"}, {"B4", "1"}, {"B5", "1"}}));
}

TEST_F(BankTransferTest, BooksTheExchangeDifferenceOfCurrencyMovementsDueLater)
{
    // Here closeExchangeDifferences keeps its default, which books differences.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(Run().isEmpty());
        // The 100 of D1 at 12 is 1,200 against the 1,000 booked, so 200 goes to side B. One row
        // after the second run means the earlier difference was replaced.
        EXPECT_EQ(Rows("HEDEF", "SELECT BA, TUTAR FROM TBLBNKHESTRA WHERE ACIKLAMA = 'KUR FARKI'"),
                  (std::vector<QStringList>{{"B", "200.00000000"}}));
    }
    // Without a rate an account is logged, gets no difference, and a balance valued at the rate date keeps the
    // source's local amount.
    Exec("VORELK", "DELETE FROM DOVIZ WHERE SIRA = 1; DELETE FROM YTLDOVIZ WHERE SIRA = 1");
    // At the rate of 12 the 30 of this account would be 360, so the 330 expected below can only be
    // the amount of the source.
    Exec("ORNEK", "INSERT INTO TBLBNKHESSABIT (VRNHESKODU, HESAPTIPI, DOVIZTIPI) VALUES ('R7', 7, 1)");
    Movement("R7", "2024-09-01", nullptr, "B", 330, 1, 30);
    const QStringList errors = Run();
    // One message for each of the two accounts that need a rate. A1 has a currency movement too
    // but is not logged.
    ASSERT_EQ(errors.size(), 2);
    EXPECT_TRUE(errors.join(" ").contains("D1"));
    EXPECT_TRUE(errors.join(" ").contains("R7"));
    // The condition on DOVIZTUTAR passes over a header record, which has 0 there, and picks the
    // balance.
    EXPECT_EQ(Value("HEDEF", "SELECT TUTAR FROM TBLBNKHESTRA WHERE VRNHESKODU = 'R7' AND DOVIZTUTAR <> 0"),
              "330.00000000");
    // The 200 booked by the runs above must be gone as well, since this run has no rate to book it
    // anew.
    EXPECT_EQ(Value("HEDEF", "SELECT COUNT(*) FROM TBLBNKHESTRA WHERE ACIKLAMA = 'KUR FARKI'"), "0");
    EXPECT_EQ(Value("HEDEF", "SELECT TUTAR FROM TBLBNKHESTRA WHERE VRNHESKODU = 'A1' AND DOVIZTIPI = 1"),
              "240.00000000");
}

TEST_F(BankTransferTest, SeedsTheReferencesAndKeepsWhatUsersEnteredInTheTarget)
{
    // X9 is an account of the target alone. Its reference, with the number 123, is the highest one
    // there and the one the numbering has to go on from.
    Exec("HEDEF", "INSERT INTO TBLBNKLOGTRA (REFERANSNO, ENTEGREFKEY, VRNHESKODU, BA) VALUES ('BNK000000000123', "
                  "'BNK00BNK000000000123', 'X9', 'B')");
    Exec("HEDEF",
         "INSERT INTO TBLBNKODEPLAN (HESACREFERANSNO, VRNHESKODU, SIRANO) VALUES ('BNK000000000123', 'X9', 1)");
    for (int run = 0; run < 2; ++run) {
        Run();
        // The new reference is 123 + 1 with 25 in the first two of its twelve digits. It must
        // still be 124 after the second run, so the row seeded by the first run may not count as a
        // number in use.
        EXPECT_EQ(Value("HEDEF", "SELECT REFERANSNO FROM TBLBNKLOGTRA WHERE BA = 'D'"), "BNK250000000124");
        // The plan row of X9 was entered in the target and must survive the deletion that comes
        // before each copy.
        EXPECT_EQ(Value("HEDEF", "SELECT COUNT(*) FROM TBLBNKODEPLAN"), "1");
    }
}

TEST_F(BankTransferTest, EachOpenPrincipalOfALoanTakesItsOwnPayments)
{
    options.closeExchangeDifferences = false;
    // The payment KRD03 names the reference of its principal in YEDEK15, here that of KRD02.
    // Through this link the 100 is taken from the 600 and not from the older 1,000, so both
    // principals stay open.
    Exec("ORNEK", R"(INSERT INTO TBLBNKLOGTRA (REFERANSNO, ENTEGREFKEY, VRNHESKODU, ISLEMTIPI, BA, YEDEK15) VALUES
        ('KRD000000000001', 'KRD01', 'L1', 1, 'A', NULL), ('KRD000000000002', 'KRD02', 'L1', 1, 'A', NULL),
        ('KRD000000000003', 'KRD03', 'L1', 4, 'B', 'KRD000000000002'))");
    // Due in the new year, the first principal is carried with the open loans and not again with the new year's.
    Movement("L1", "2024-02-01", "2025-06-01", "A", 1000, 0, 0, 1, "KRD01");
    // The keys must match ENTEGREFKEY of the log rows above, since movement and log row have
    // nothing else here that tells the two principals of L1 apart.
    Movement("L1", "2024-08-01", nullptr, "A", 600, 0, 0, 1, "KRD02");
    Movement("L1", "2024-09-01", nullptr, "B", 100, 0, 0, 4, "KRD03");
    // The open principal's plan, expense and discount credit go with it, once however often the transfer runs.
    Exec("ORNEK",
         R"(INSERT INTO TBLBNKODEPLAN (HESACREFERANSNO, VRNHESKODU, SIRANO) VALUES ('KRD000000000002', 'L1', 1);
        INSERT INTO TBLBNKMSRF (REFERANSNO, VRNHESKODU, TUTAR) VALUES ('KRD000000000002', 'L1', 7);
        INSERT INTO TBLBNKISKONTOKREDI (INCKEYNO, REFERANS_NO, VRNHESKODU, TUTAR) VALUES (1, 'KRD000000000002', 'L1', 9))");
    for (int run = 0; run < 2; ++run) {
        const QStringList errors = Run();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        for (const char* table : {"TBLBNKODEPLAN", "TBLBNKMSRF", "TBLBNKISKONTOKREDI"})
            EXPECT_EQ(Value("HEDEF", QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))), "1")
                << table << " run " << run;
        // The two principals and the payment, each once. A principal carried by both the open
        // loans and the new year's records would make it four.
        EXPECT_EQ(Value("HEDEF", "SELECT COUNT(*) FROM TBLBNKLOGTRA WHERE VRNHESKODU = 'L1'"), "3") << "run " << run;
        // Loans come over movement by movement, not as a net balance: the 600 and its payment of
        // 100 stay two rows instead of one of 500. The dates of the source put KRD01 of February
        // first.
        EXPECT_EQ(Rows("HEDEF", "SELECT ENTEGREFKEY, TUTAR FROM TBLBNKHESTRA WHERE VRNHESKODU = 'L1' ORDER BY TARIH"),
                  (std::vector<QStringList>{
                      {"KRD01", "1000.00000000"}, {"KRD02", "600.00000000"}, {"KRD03", "100.00000000"}}));
        // The link must still name the principal's reference in the target, or the next transfer
        // could not match the payment.
        EXPECT_EQ(Value("HEDEF", "SELECT YEDEK15 FROM TBLBNKLOGTRA WHERE ENTEGREFKEY = 'KRD03'"), "KRD000000000002");
    }
}

} // namespace

namespace {

// Checks two things about the movements of the new year: a movement and its log row move to a new
// key together, and the target's counter for INCKEYNO ends above the copied numbers.
TEST_F(BankTransferTest, NewYearRecordsAreReKeyedOnceAndTheKeyCounterPassesThem)
{
    // Limits the run to the one account added here, so only its two movements reach the target.
    options.codeFrom = options.codeTo = QStringLiteral("N1");
    Exec("ORNEK", "INSERT INTO TBLBNKHESSABIT (VRNHESKODU, HESAPTIPI, DOVIZTIPI) VALUES ('N1', 1, 0)");
    // The second log row's old key is the first one's new key.
    Exec("ORNEK", R"(INSERT INTO TBLBNKLOGTRA (REFERANSNO, ENTEGREFKEY, VRNHESKODU, ISLEMTIPI, BA, VADETARIH) VALUES
        ('B', 'AAAAA1', 'N1', 1, 'B', '2025-02-01'), ('C', 'AAAAAB', 'N1', 1, 'B', '2025-02-01'))");
    Movement("N1", "2025-01-05", "2025-02-01", "B", 10, 0, 0, 0, "AAAAA1");
    Movement("N1", "2025-01-06", "2025-02-01", "B", 20, 0, 0, 0, "AAAAAB");
    // Lifts the source numbers well above what a few inserts would reach, so a counter that was
    // not moved on would fall behind them.
    Exec("ORNEK", "UPDATE TBLBNKHESTRA SET INCKEYNO = INCKEYNO + 500 WHERE VRNHESKODU = 'N1'");
    EXPECT_TRUE(Run().isEmpty());
    // The old key AAAAA1 becomes AAAAAB, and AAAAAB becomes AAAAAB00000000000001. If the second
    // change also caught rows already changed by the first, the movement of 10 would be re-keyed
    // twice and both would share one key.
    EXPECT_EQ(Rows("HEDEF", "SELECT TUTAR, ENTEGREFKEY FROM TBLBNKHESTRA WHERE VRNHESKODU = 'N1' ORDER BY TUTAR"),
              (std::vector<QStringList>{{"10.00000000", "AAAAAB"}, {"20.00000000", "AAAAAB00000000000001"}}));
    // Nothing stood in the target before, so the keys were not shifted; the counter still lies past them.
    EXPECT_EQ(Value("HEDEF", "SELECT NEXTINCKEYNO - (SELECT MAX(INCKEYNO) FROM TBLBNKHESTRA) FROM TBLBNKHESTRASIRA"),
              "1");
}

} // namespace

namespace {

// The balances of the first run must not be doubled when a later run cannot clear the target.
TEST_F(BankTransferTest, AFailedDeletionEndsTheRunWithoutASecondSet)
{
    options.closeExchangeDifferences = false;
    ASSERT_TRUE(Run().isEmpty());
    const QString balances = QStringLiteral("SELECT COUNT(*) FROM TBLBNKHESTRA WHERE VRNHESKODU = 'A1'");
    const QString before = Value("HEDEF", balances);
    // Without this table the second run fails while it deletes. It has to report that and stop
    // before it inserts, or A1 would have more rows than were counted before.
    Exec("HEDEF", "DROP TABLE TBLBNKMSRF");
    EXPECT_FALSE(Run().isEmpty());
    EXPECT_EQ(Value("HEDEF", balances), before);
}

} // namespace
