// The accounting-voucher helpers: voucher numbers, branch numbering, account lookup and balancing a voucher.
#include "ledger/voucher_helpers.h"
#include "transfer/company_fixture.h"

#include "core/messages.h"
#include "data/query.h"
#include "platform/exceptions.h"

namespace {

using namespace ledger;

// The sum is taken as a number and then written back padded with zeros on the left, so "0" plus 1
// gives fourteen zeros and a 1. The "-1" row shows that a negative start is accepted as long as
// the sum is not negative.
TEST(VoucherNumbers, AddAndFormatToFifteenDigits)
{
    struct Case {
        const char* from;
        int add;
        const char* expected;
    };
    const Case cases[] = {
        {"0", 1, "000000000000001"},
        {"-1", 1, "000000000000000"},
        {"000030000000009", 1, "000030000000010"},
        // Sixteen digits are cut to their first fifteen.
        {"999999999999999", 1, "100000000000000"},
    };
    for (const auto& item : cases) {
        QString result;
        FisNoArttir(QString::fromLatin1(item.from), item.add, result);
        EXPECT_EQ(result, QString::fromLatin1(item.expected)) << item.from;
    }
    // The value is the largest signed 64-bit integer, so adding 1 cannot be represented and must
    // end in an exception rather than a wrapped number. The output argument is not looked at here.
    QString ignored;
    EXPECT_THROW(FisNoArttir(QStringLiteral("9223372036854775807"), 1, ignored), platform::Exception);
    // A trailing letter makes the whole text invalid; the leading 12 is not returned as a partial
    // result.
    EXPECT_THROW(KisaStrToInt64(QStringLiteral("12A")), platform::EConvertError);
}

// Gives the tests one small chart of accounts, one set of rounding parameters and one voucher that
// they can unbalance by a chosen amount.
class VoucherHelpers : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // Method 0 balances by adding a line: 659-99 takes a missing debit, 679-99 a missing
        // credit, up to 0.05. Account 120-99 differs from the others in CALIS_BAG 'H', which the
        // lookup test relies on.
        Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
            DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS; DELETE FROM TBLMUHFISEK;
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM, CALIS_BAG) VALUES ('659-99', 'Yuvarlama gideri', 'M', 'E');
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM, CALIS_BAG) VALUES ('679-99', 'Yuvarlama geliri', 'M', 'E');
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM, CALIS_BAG) VALUES ('100-99', 'Kasa', 'M', 'E');
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM, CALIS_BAG) VALUES ('120-99', 'Alıcılar', 'M', 'H');
            UPDATE TBLMUHAPRM SET YUVHESAPKODU = '659-99', AYUVHESAPKODU = '679-99', MAXYUVTUT = 0.05, YUVYONTEM = 0)"));
    }
    // A voucher of month 3 with a debit line and a credit line.
    void Voucher(double debit, double credit)
    {
        // The table is emptied first, so a test can call this repeatedly and start from exactly
        // two lines. REF_KOD is set on the debit line alone, yet an added rounding line is
        // expected to carry R1 whichever side it is on. Six decimals keep amounts such as 100.004
        // intact in the SQL text.
        Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
            DELETE FROM TBLMUHFIS;
            INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, REF_KOD, SUBE_KODU)
            VALUES (3, '000000000000007', 1, '100-99', '2024-03-05', '1', %1, 'R1', 0);
            INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
            VALUES (3, '000000000000007', 2, '120-99', '2024-03-05', '2', %2, 0))")
                                          .arg(debit, 0, 'f', 6)
                                          .arg(credit, 0, 'f', 6));
    }
    // The number, month 3 and branch 0 must match what Voucher inserts, or the call would address
    // a different voucher.
    std::uint8_t Balance(TFisYuvRec& result, bool apply = true)
    {
        return FisYuvarlamaDengele(QStringLiteral("000000000000007"), 3, 0, {}, {}, result, false, false, nullptr,
                                   nullptr, apply);
    }
    // Ordering by SIRA lets the tests address lines by position: index 0 is the debit line and
    // index 2 an added rounding line.
    std::vector<QStringList> Lines()
    {
        return Rows(QStringLiteral("ORNEK"),
                    QStringLiteral("SELECT SIRA, HES_KOD, BA, TUTAR, YEDEK6, REF_KOD FROM TBLMUHFIS ORDER BY SIRA"));
    }
};

TEST_F(VoucherHelpers, BalancesAVoucherByARoundingLineOnTheOppositeSide)
{
    struct Case {
        double debit, credit;
        std::uint8_t result;
        // Null means that no line is expected, and the loop then checks just that the voucher
        // still has its two lines.
        const char* account;
        const char* side;
        const char* amount;
    };
    // The added line goes to the weaker side: with debit 10.00 and credit 10.03, a debit line
    // ("1") of 0.03 on 659-99 makes both sides 10.03. A difference of 0.06 is over the 0.05 limit,
    // so nothing is added.
    const Case cases[] = {
        {10.00, 10.00, RoundingResult::NothingToDo, nullptr, nullptr, nullptr},
        // Exactly the limit is balanced, even though the difference of doubles lies a little above it.
        {10.05, 10.00, RoundingResult::Balanced, "679-99", "2", "0.05000000"},
        {10.00, 10.03, RoundingResult::Balanced, "659-99", "1", "0.03000000"},
        {10.06, 10.00, RoundingResult::TooLarge, nullptr, nullptr, nullptr},
    };
    for (const auto& item : cases) {
        Voucher(item.debit, item.credit);
        TFisYuvRec result;
        EXPECT_EQ(Balance(result), item.result) << item.debit << " " << item.credit;
        const auto lines = Lines();
        if (!item.account) {
            EXPECT_EQ(lines.size(), 2u);
            continue;
        }
        // This must stop the test on failure, because the next check reads index 2.
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[2], QStringList({"3", item.account, item.side, item.amount, "1", "R1"}));
        EXPECT_EQ(result.Sira, 3);
        EXPECT_EQ(result.HesKod, QString::fromLatin1(item.account));
    }
}

TEST_F(VoucherHelpers, RaisesAnExistingLineByTheFirstMaskThatMatches)
{
    // Method 1 changes the amount of a line already in the voucher instead of adding one, choosing
    // it through the masks.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLMUHAPRM SET YUVYONTEM = 1, YUVHESMASKE1 = '999', "
                                                 "YUVHESMASKE2 = '12%'"));
    Voucher(10.00, 10.02);
    TFisYuvRec result;
    EXPECT_EQ(Balance(result), RoundingResult::Balanced);
    // Credit exceeds debit: the debit side is searched; "12%" is a pattern but the debit line is 100-99.
    EXPECT_EQ(Lines()[0][3], QStringLiteral("10.02000000"));
    EXPECT_EQ(result.Sira, 1);

    // No line on the needed side: the warning, nothing written.
    Exec(QStringLiteral("ORNEK"),
         QStringLiteral("DELETE FROM TBLMUHFIS WHERE BA = '2'; UPDATE TBLMUHAPRM SET MAXYUVTUT = 100"));
    // After the first balancing the debit is 10.02, and with the credit line deleted the whole
    // 10.02 is missing. The limit was raised to 100 so that this difference is not refused as too
    // large before the search for a credit line.
    EXPECT_THROW(Balance(result), core::EVorelkWarning);
}

TEST_F(VoucherHelpers, PlanningLeavesTheVoucherUntouched)
{
    Voucher(10.01, 10.00);
    data::TXQuery work;
    TFisYuvRec result;
    // With the last argument false the outcome is still Balanced for the 0.01 difference, but the
    // insert is left as SQL text in the query passed in, for the caller to inspect or run.
    EXPECT_EQ(FisYuvarlamaDengele(QStringLiteral("000000000000007"), 3, 0, {}, {}, result, false, false, nullptr, &work,
                                  false),
              RoundingResult::Balanced);
    EXPECT_EQ(Lines().size(), 2u);
    EXPECT_TRUE(work.SQL().contains(QStringLiteral("INSERT INTO TBLMUHFIS")));
}

TEST_F(VoucherHelpers, LooksUpWorkingAccountsAndChecksBranchNumbers)
{
    // The code is passed as a variable and set again before the later lookups, so no case depends
    // on what an earlier call left in it.
    QString code = QStringLiteral("100-99");
    QString name;
    EXPECT_TRUE(HesapAdiGetir(code, name, nullptr, true));
    EXPECT_EQ(name, QStringLiteral("Kasa"));
    code = QStringLiteral("120-99");
    // The last argument decides: with true, 120-99 is refused because of its CALIS_BAG 'H'; with
    // false, the same account is found.
    EXPECT_FALSE(HesapAdiGetir(code, name, nullptr, true));
    code = QStringLiteral("120-99");
    EXPECT_TRUE(HesapAdiGetir(code, name, nullptr, false));
    code = QStringLiteral("999-99");
    EXPECT_FALSE(HesapAdiGetir(code, name, nullptr, false));
    // An unknown account must leave the name empty, not holding text from an earlier lookup.
    EXPECT_TRUE(name.isEmpty());

    data::TXQuery query;
    EXPECT_FALSE(StokHesDegVarMi(QStringLiteral("100-99"), query));

    EXPECT_TRUE(SubeFisNoKontrol(QStringLiteral("123"), QStringLiteral("")));
    // The branch has to be set before the next two checks, which compare it with the number: in
    // branch 3 a number starting 00003 passes and one starting 00004 is refused. With the empty
    // flag above, even the short "123" is accepted.
    session->SetVorelk_Sube(3);
    EXPECT_TRUE(SubeFisNoKontrol(QStringLiteral("000030000000001"), QStringLiteral("e")));
    EXPECT_FALSE(SubeFisNoKontrol(QStringLiteral("000040000000001"), QStringLiteral("E")));
}

} // namespace

// Balancing again drops the old rounding line and rounds the lines that need it; the month totals stay those of
// the lines.
TEST_F(VoucherHelpers, BalancingAgainRoundsTheLinesAndKeepsTheMonthTotals)
{
    // Together with the line inserted next, the voucher starts out balanced at 100.004 on both
    // sides. YEDEK6 = 1 marks that third line as a rounding line, which is what lets the call
    // recognise and drop it.
    Voucher(100.004, 100);
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU, YEDEK6)
        VALUES (3, '000000000000007', 3, '679-99', '2024-03-05', '2', 0.004, 0, 1))"));
    TFisYuvRec result;
    // Unlike the Balance helper, this passes true as the eighth argument. Once the old line is
    // gone and 100.004 is rounded to 100.00, the sides are equal, so the result is NothingToDo
    // although the stored lines have changed.
    EXPECT_EQ(FisYuvarlamaDengele(QStringLiteral("000000000000007"), 3, 0, {}, {}, result, false, true, nullptr,
                                  nullptr, true),
              RoundingResult::NothingToDo);
    EXPECT_EQ(
        Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT SIRA, HES_KOD, BA, TUTAR FROM TBLMUHFIS ORDER BY SIRA")),
        "1|100-99|1|100.00000000\n2|120-99|2|100.00000000");
    // The totals of month 3 must follow both changes: 100-99 falls to 100.00 in debit, and 679-99
    // returns to zero because its line was removed.
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT HESAP_KODU, BOAY_TUT3, ALAY_TUT3 FROM TBLMUPLANSUBE "
                                                           "WHERE HESAP_KODU IN ('100-99', '120-99', '679-99') "
                                                           "ORDER BY HESAP_KODU")),
              "100-99|100.00000000|0.00000000\n120-99|0.00000000|100.00000000\n679-99|0.00000000|0.00000000");
}
