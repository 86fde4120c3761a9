// The closing voucher of the old year and the opening voucher that carries it into the new one.
#include "transfer/company_fixture.h"
#include "yearend/closing_voucher.h"
#include "yearend/opening_voucher.h"

#include "data/query_cache.h"
#include "erp/data_shortcuts.h"
#include "transfer/base/company_context.h"
#include "transfer/base/run_protocol.h"

namespace {

using namespace yearend;

// Close writes the closing voucher into ORNEK, and Open carries it from there into HEDEF, so a
// test calls them in that order. Both collect their messages in errors, which is never emptied
// within a test: an expected size counts everything since the start.
class Vouchers : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        CompanyFixture::SetUp();
        // The closing works for the session's branch. The branch also shows in the voucher
        // numbers, five digits for it and ten for the running number: 00003 and 0000000001.
        session->SetVorelk_Sube(3);
        // Three accounts of branch 3: a debit balance, a settled one whose parts do not add up exactly as
        // doubles, and a credit balance.
        Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
            DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS; DELETE FROM TBLMUHFISEK;
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('100-99', 'Kasa', 'M');
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('150-99', 'Mal', 'M');
            INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('320-99', 'Satıcılar', 'M');
            INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
                (2, '000030000000001', 1, '100-99', '2024-02-01', '1', 1000.10, 3),
                (2, '000030000000001', 2, '320-99', '2024-02-01', '2', 1000.10, 3),
                (5, '000030000000001', 1, '320-99', '2024-05-01', '1', 200.05, 3),
                (5, '000030000000001', 2, '100-99', '2024-05-01', '2', 200.05, 3),
                (6, '000030000000001', 1, '150-99', '2024-06-01', '1', 0.1, 3),
                (7, '000030000000001', 1, '150-99', '2024-07-01', '1', 0.2, 3),
                (8, '000030000000001', 1, '150-99', '2024-08-01', '2', 0.3, 3))"));
        erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, true, -1);
    }

    // The date puts the voucher into month 12, which is where the tests look for its lines. Tests
    // that need another date or other options build their own ClosingVoucher.
    void Close()
    {
        ClosingOptions options;
        options.kapTar = platform::TDateTime::FromDate(2024, 12, 31);
        ClosingVoucher voucher(options, {}, [&](const QString& text) { errors << text; });
        voucher.Run();
    }

    // Relies on HEDEF passing the check, because the result is dereferenced straight away. Looked
    // up anew for each opening.
    transfer::TargetCompany Target() { return *transfer::TargetCheck::Run(QStringLiteral("HEDEF"), {}, true).target; }

    // Takes the month of the closing voucher as 12, so it suits closings dated in December only.
    // The rest comes from the proposal, which a test may get from Propose or fill in by hand.
    void Open(const OpeningProposal& proposal)
    {
        OpeningOptions options;
        options.kapAy = 12;
        options.kapFisNo = proposal.kapFisNo;
        options.acTarih = proposal.acTarih;
        options.ilkFisNo = proposal.ilkFisNo;
        // Kept in a variable of its own so that it outlives the voucher that is built with it.
        const auto target = Target();
        OpeningVoucher voucher(
            options, target, {}, [&](const QString& text) { errors << text; },
            [&](OpeningField field) { focused = field; }, {});
        // An abort is never expected here, so it is reported together with the collected messages,
        // which the exception alone would not show, and then passed on. CikisExp, raised for
        // refused input, has to get past this handler to reach the tests that wait for it.
        try {
            voucher.Run();
        } catch (const platform::EAbort&) {
            ADD_FAILURE() << errors.join(QLatin1Char('\n')).toStdString();
            throw;
        }
    }

    QStringList errors;
    std::optional<OpeningField> focused;
};

TEST_F(Vouchers, CloseEveryAccountAndOpenTheNewYearWithSidesSwapped)
{
    Close();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The number is 1 although earlier months already use it: voucher numbers count within a
    // month.
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU FROM "
                                                           "TBLMUHMAS WHERE FISTIP = 'K'")),
              "12|000030000000001|K|3");
    // 100-99 has a debit balance of 1000.10 - 200.05 = 800.05 and is closed on side 2; 320-99 is
    // the mirror image. 150-99 gets no line, since 0.1 + 0.2 - 0.3 is zero in decimals. Summed as
    // doubles it would leave about 5.6E-17 and a third line.
    EXPECT_EQ(Text(QStringLiteral("ORNEK"),
                   QStringLiteral("SELECT SIRA, HES_KOD, BA, TUTAR FROM TBLMUHFIS WHERE AY_KODU = 12 ORDER BY SIRA")),
              "1|100-99|2|800.05000000\n2|320-99|1|800.05000000");
    // Each voucher line has its partner row in TBLMUHFISEK, so two lines make two rows.
    EXPECT_EQ(Value(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLMUHFISEK WHERE MUHAY_KODU = 12")),
              QStringLiteral("2"));
    // Every account is at zero after the closing.
    EXPECT_EQ(Value(QStringLiteral("ORNEK"),
                    QStringLiteral("SELECT COUNT(*) FROM (SELECT HES_KOD FROM TBLMUHFIS GROUP BY HES_KOD "
                                   "HAVING SUM(CASE WHEN BA = '1' THEN TUTAR ELSE -TUTAR END) <> 0) B")),
              QStringLiteral("0"));

    // Finds the closing voucher that Close has just written in month 12 and suggests the first day
    // of the next year. The opening number is the first of the series and carries no branch digits
    // under these parameters.
    const OpeningProposal proposal = OpeningVoucher::Propose(12);
    EXPECT_EQ(proposal.kapFisNo, QStringLiteral("000030000000001"));
    EXPECT_EQ(proposal.acTarih, platform::TDateTime::FromDate(2025, 1, 1));
    EXPECT_EQ(proposal.ilkFisNo, QStringLiteral("000000000000001"));

    Open(proposal);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Text(QStringLiteral("HEDEF"), QStringLiteral("SELECT AY_KODU, MAS_FISNO, FISTIP FROM TBLMUHMAS")),
              "1|000000000000001|A");
    // The sides are the reverse of the closing lines and thus those of the original balances:
    // 100-99 was closed on side 2 and opens on side 1. Date and branch are on every line.
    EXPECT_EQ(Text(QStringLiteral("HEDEF"), QStringLiteral("SELECT SIRA, HES_KOD, BA, TUTAR, TARIH, SUBE_KODU FROM "
                                                           "TBLMUHFIS ORDER BY SIRA")),
              "1|100-99|1|800.05000000|2025-01-01 00:00:00|3\n2|320-99|2|800.05000000|2025-01-01 00:00:00|3");
    EXPECT_EQ(Text(QStringLiteral("HEDEF"), QStringLiteral("SELECT MUHSIRA, AYSIRA FROM TBLMUHFISEK ORDER BY 1")),
              "1|1\n2|2");

    // The same number again: refused before anything is written.
    EXPECT_THROW(Open(proposal), transfer::CikisExp);
    EXPECT_EQ(focused, OpeningField::IlkFisNo);
    // Still the two lines of the first opening, so the refused one added none.
    EXPECT_EQ(Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT COUNT(*) FROM TBLMUHFIS")), QStringLiteral("2"));
}

TEST_F(Vouchers, ASalesAccountOfAHundredAndFiftyBillionClosesAndOpensToTheCent)
{
    // Beyond what 64 bits hold at the amounts' eight decimals: the closing must neither fail nor round.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DELETE FROM TBLMUHFIS; DELETE FROM TBLMUHMAS; DELETE FROM TBLMUHFISEK;
        INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('102-99', 'Banka', 'M');
        INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('600-99', 'Satışlar', 'M');
        INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
            (3, '000030000000001', 1, '102-99', '2024-03-01', '1', 149999999999.99, 3),
            (3, '000030000000001', 2, '600-99', '2024-03-01', '2', 149999999999.99, 3),
            (9, '000030000000002', 1, '102-99', '2024-09-01', '1', 0.01, 3),
            (9, '000030000000002', 2, '600-99', '2024-09-01', '2', 0.01, 3))"));
    Close();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // 149999999999.99 + 0.01 gives exactly 150000000000.00. Counted in units of the eighth decimal
    // that is 1.5E19, above the signed 64-bit limit of about 9.22E18, and a sum that lost the last
    // cent would show here.
    EXPECT_EQ(Text(QStringLiteral("ORNEK"),
                   QStringLiteral("SELECT HES_KOD, BA, TUTAR FROM TBLMUHFIS WHERE AY_KODU = 12 ORDER BY SIRA")),
              "102-99|2|150000000000.00000000\n600-99|1|150000000000.00000000");

    Open(OpeningVoucher::Propose(12));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The opening has to carry the same amount over, so reading the closing lines back must be as
    // exact as summing them.
    EXPECT_EQ(Text(QStringLiteral("HEDEF"), QStringLiteral("SELECT HES_KOD, BA, TUTAR FROM TBLMUHFIS ORDER BY SIRA")),
              "102-99|1|150000000000.00000000\n600-99|2|150000000000.00000000");
}

TEST_F(Vouchers, NumberPerBranchAndSumAcrossTheTurnOfTheFiscalYear)
{
    // A fiscal year from June: closing in March sums June to December and January to March.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLMUHAPRM SET BASAY = 6, YEDEK3 = 'E'"));
    // The accounting parameters are read through a cache, so the changed row must be fetched again
    // before the closing uses it.
    erp::GetCachedPrmQuery(data::PRM_MUHASEBE, nullptr, true, -1);
    ClosingOptions options;
    // March is month 3, before the fiscal year's first month 6, so the range wraps round the turn
    // of the year: 6 to 12 and then 1 to 3. Only months 4 and 5 are left out. The amounts of
    // 150-99 from June to August cancel each other, so that account gets no line.
    options.kapTar = platform::TDateTime::FromDate(2024, 3, 31);
    ClosingVoucher(options, {}, [&](const QString& text) { errors << text; }).Run();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // May lies outside: only February's 1000.10 on each side.
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT FISNO, HES_KOD, BA, TUTAR FROM TBLMUHFIS WHERE "
                                                           "AY_KODU = 3 ORDER BY SIRA")),
              "000030000000001|100-99|2|1000.10000000\n000030000000001|320-99|1|1000.10000000");
    // With YEDEK3 set to 'E' the proposed opening number starts with the branch's digits, where
    // the first test gets 000000000000001.
    EXPECT_EQ(OpeningVoucher::Propose(1).ilkFisNo, QStringLiteral("000030000000001"));
}

// A closing dated inside the year, in a month whose vouchers of another branch (and a header-less line of a
// voucher numbered without its branch) hold the number the branch's highest voucher would make: the voucher takes
// the next free number of its branch's series and is written whole.
TEST_F(Vouchers, ADateInsideTheYearTakesAFreeNumberOfItsMonth)
{
    // Branch 3's own highest voucher is number 1, which would make 2, but a line without a header
    // holds that. Branch 4 holds 7 in the same series. The expected number is 8, after the highest
    // one in use, and not 3, the first gap.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        INSERT INTO TBLMUHMAS (AY_KODU, MAS_FISNO, FISTIP, SUBE_KODU) VALUES
            (2, '000030000000001', 'M', 3), (2, '000030000000007', 'M', 4);
        INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
            (2, '000030000000002', 1, '150-99', '2024-02-03', '1', 0, 4))"));
    ClosingOptions options;
    // Month 2 is where the prepared vouchers are, so the closing has to share its numbers with
    // them.
    options.kapTar = platform::TDateTime::FromDate(2024, 2, 15);
    ClosingVoucher(options, {}, [&](const QString& text) { errors << text; }).Run();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT MAS_FISNO FROM TBLMUHMAS WHERE FISTIP = 'K'")),
              "000030000000008");
    // Both balances of that date, 100-99 and 320-99 with 1000.10 each, stand under the new number.
    // With a number already in use, the lines could clash or mix with another voucher's.
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLMUHFIS WHERE FISNO = "
                                                           "'000030000000008' AND AY_KODU = 2")),
              "2");
}

TEST_F(Vouchers, ARestrictionWithAnOrStaysInsideItsParentheses)
{
    ClosingOptions options;
    options.kapTar = platform::TDateTime::FromDate(2024, 12, 31);
    options.doviz = true;
    // The condition goes into the voucher's own query, so it names the chart of accounts by that
    // query's alias, MUPLAN. In SQL "and" binds tighter than "or": without parentheses the second
    // half would hold regardless of the join, and 320-99 would be paired with lines of other
    // accounts.
    options.restriction = QStringLiteral("MUPLAN.HESAP_KODU = '100-99' OR MUPLAN.HESAP_KODU = '320-99'");
    ClosingVoucher(options, {}, [&](const QString& text) { errors << text; }).Run();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Each account once: the "or" does not escape the join with the chart of accounts.
    EXPECT_EQ(Text(QStringLiteral("ORNEK"),
                   QStringLiteral("SELECT HES_KOD, BA, TUTAR FROM TBLMUHFIS WHERE AY_KODU = 12 ORDER BY SIRA")),
              "100-99|2|800.05000000\n320-99|1|800.05000000");
}

TEST_F(Vouchers, ACompanyCurrencyBalanceOfTheOtherSideGetsALineOfItsOwn)
{
    // 100-99 is a local debit of 10 but a company-currency credit of 4.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DELETE FROM TBLMUHFIS;
        INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, FIRMADOVTUT, SUBE_KODU) VALUES
            (3, '000030000000001', 1, '100-99', '2024-03-01', '1', 10, 0, 3),
            (3, '000030000000001', 2, '100-99', '2024-03-01', '2', 0, 4, 3))"));
    // The type set here comes back as FIRMADOVTIP 2 on the closing lines.
    session->SetFirma_Dov_Tipi(2);
    for (const bool fdTutar : {false, true}) {
        // The second pass has to start from the same balances as the first. A closing voucher left
        // in month 12 would itself count towards them.
        Exec(QStringLiteral("ORNEK"), QStringLiteral("DELETE FROM TBLMUHFIS WHERE AY_KODU = 12; DELETE FROM TBLMUHMAS; "
                                                     "DELETE FROM TBLMUHFISEK"));
        ClosingOptions options;
        options.kapTar = platform::TDateTime::FromDate(2024, 12, 31);
        options.doviz = true;
        // Off, only the local balance is closed: side 2 with 10, and the credit of 4 gets no line.
        // On, a second line closes that credit on side 1 with 4 and a local amount of zero. The
        // two can't share a line because a line has only one side.
        options.fdTutar = fdTutar;
        ClosingVoucher(options, {}, [&](const QString& text) { errors << text; }).Run();
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        // The first line without its company-currency amount; the second with that amount alone, on its own side.
        EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT SIRA, BA, TUTAR, FIRMADOVTIP, FIRMADOVTUT FROM "
                                                               "TBLMUHFIS WHERE AY_KODU = 12 ORDER BY SIRA")),
                  fdTutar ? "1|2|10.00000000|2|0.00000000\n2|1|0.00000000|2|4.00000000"
                          : "1|2|10.00000000|2|0.00000000")
            << fdTutar;
    }
}

TEST_F(Vouchers, AnAccountWhoseLineIsRefusedIsLoggedAndTheOthersAreClosed)
{
    // Adding a check also tests the rows already there, so the condition spares all months but 12.
    // The existing lines of 320-99 are in months 2 and 5 and pass; only its closing line is
    // refused.
    Exec(QStringLiteral("ORNEK"), QStringLiteral("ALTER TABLE TBLMUHFIS ADD CONSTRAINT CK_DENEME CHECK "
                                                 "(AY_KODU <> 12 OR HES_KOD <> '320-99')"));
    Close();
    // One message for one refused account. The test stops here if the size is wrong, because
    // errors[0] is read next.
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors[0].contains(QStringLiteral("000030000000001"))) << errors[0].toStdString();
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT SIRA, HES_KOD, BA, TUTAR FROM TBLMUHFIS "
                                                           "WHERE AY_KODU = 12 ORDER BY SIRA")),
              "1|100-99|2|800.05000000");
    // The refused line leaves no partner row behind, so the two tables still match line for line.
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT MUHSIRA, AYSIRA FROM TBLMUHFISEK "
                                                           "WHERE MUHAY_KODU = 12")),
              "1|1");
}

TEST_F(Vouchers, EveryOptionClosesAsLineByLine)
{
    // Lines of several projects, currencies and references, with company-currency amounts on either side.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DELETE FROM TBLMUHFIS;
        INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, MIKTAR, DOVIZTIP, DOVIZTUT,
                               FIRMADOVTUT, PROJE_KODU, REF_KOD, SUBE_KODU) VALUES
            (3, '000030000000001', 1, '100-99', '2024-03-01', '1', 10, 1, 1, 2, 3, 'P1', 'R1', 3),
            (3, '000030000000001', 2, '100-99', '2024-03-01', '2', 4, 0, 1, 1, 5, 'P2', NULL, 3),
            (3, '000030000000001', 3, '320-99', '2024-03-01', '2', 6, 2, 0, 0, 0, NULL, 'R1', 3),
            (4, '000030000000001', 1, '150-99', '2024-04-01', '1', 0, 0, 2, 7, 1.5, 'P1', NULL, 3),
            (4, '000030000000001', 2, '320-99', '2024-04-01', '1', 0, 0, 0, 0, -2, 'P1', 'R2', 3))"));
    session->SetFirma_Dov_Tipi(2);
    // Removes the last closing, makes a new one and returns all of it as one text, so two ways of
    // writing can be compared in full. The left join keeps a line whose partner row is missing and
    // shows it with NULL, and the header count in each row would reveal a second header.
    const auto closed = [&](const ClosingOptions& options) {
        Exec(QStringLiteral("ORNEK"), QStringLiteral("DELETE FROM TBLMUHFIS WHERE AY_KODU = 12; DELETE FROM TBLMUHMAS; "
                                                     "DELETE FROM TBLMUHFISEK"));
        ClosingVoucher(options, {}, [&](const QString& text) { errors << text; }).Run();
        return Text(
            QStringLiteral("ORNEK"),
            QStringLiteral("SELECT F.SIRA, F.HES_KOD, F.BA, F.TUTAR, F.MIKTAR, F.DOVIZTIP, F.DOVIZTUT, "
                           "F.FIRMADOVTIP, F.FIRMADOVTUT, ISNULL(F.PROJE_KODU, '-'), ISNULL(F.REF_KOD, '-'), "
                           "E.AYSIRA, (SELECT COUNT(*) FROM TBLMUHMAS) FROM TBLMUHFIS F LEFT JOIN TBLMUHFISEK E "
                           "ON (E.MUHAY_KODU = F.AY_KODU AND E.MUHFISNO = F.FISNO AND E.MUHSIRA = F.SIRA) "
                           "WHERE F.AY_KODU = 12 ORDER BY F.SIRA"));
    };
    struct Case {
        bool proje, doviz, enflasyon, referans, fdTutar;
    };
    // Single options first, then mixtures up to all five at once. Each decides how the lines are
    // split up or which amounts they carry, so each can change the lines that are written
    // together.
    for (const Case& c : {Case{true, false, false, false, false}, Case{false, true, false, false, false},
                          Case{false, false, true, false, false}, Case{false, false, true, false, true},
                          Case{true, true, true, true, true}, Case{false, true, false, true, true}}) {
        ClosingOptions options;
        options.kapTar = platform::TDateTime::FromDate(2024, 12, 31);
        options.proje = c.proje;
        options.doviz = c.doviz;
        options.enflasyon = c.enflasyon;
        options.referans = c.referans;
        options.fdTutar = c.fdTutar;
        // Made without the trigger, so the voucher is free to insert several lines in one
        // statement. This is the text the slow way has to match.
        const std::string together = closed(options);
        // A trigger that refuses statements of several lines makes the voucher write them one by one.
        Exec(QStringLiteral("ORNEK"), QStringLiteral("CREATE TRIGGER ZQT_TEKTEK ON TBLMUHFIS AFTER INSERT AS "
                                                     "IF (SELECT COUNT(*) FROM inserted) > 1 "
                                                     "RAISERROR('one line at a time', 16, 1)"));
        // RAISERROR reports an error but rolls nothing back by itself, and the trigger has no
        // ROLLBACK. Lines of the refused statement that stayed behind would make this text differ
        // from the first.
        const std::string oneByOne = closed(options);
        // Dropped within the loop, or the next case would write its first text line by line as
        // well and then fail to create a trigger of the same name.
        Exec(QStringLiteral("ORNEK"), QStringLiteral("DROP TRIGGER ZQT_TEKTEK"));
        // Two empty texts would be equal too, so there has to be something to compare.
        EXPECT_FALSE(together.empty());
        EXPECT_EQ(together, oneByOne) << c.proje << c.doviz << c.enflasyon << c.referans << c.fdTutar;
    }
    // Also shows that falling back to single lines is not logged as an error, although the server
    // refused the first attempt.
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Vouchers, TheOpeningVoucherReportsAClosingVoucherWithoutLines)
{
    // Filled in by hand because no closing was made, so number 9 has no lines.
    OpeningProposal proposal;
    proposal.kapFisNo = QStringLiteral("000030000000009");
    proposal.acTarih = platform::TDateTime::FromDate(2025, 1, 1);
    proposal.ilkFisNo = QStringLiteral("000000000000001");
    Open(proposal);
    // A voucher without lines is a message and not an exception: Open returns normally, and no
    // header is written for an opening that would be empty.
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains(QStringLiteral("000030000000009"))) << errors[0].toStdString();
    EXPECT_EQ(Value(QStringLiteral("HEDEF"), QStringLiteral("SELECT COUNT(*) FROM TBLMUHMAS")), QStringLiteral("0"));

    // A missing number is treated differently from an unknown one: it is refused with CikisExp,
    // and the focus goes to its field.
    proposal.kapFisNo.clear();
    EXPECT_THROW(Open(proposal), transfer::CikisExp);
    EXPECT_EQ(focused, OpeningField::KapFisNo);
}

// Under redenomination each line is rounded on its own: 1.006 twice against 2.012 opens as 1.01 twice against
// 2.01, and the cent left over goes onto the rounding account, so the voucher balances.
TEST_F(Vouchers, ARedenominatedOpeningVoucherBalancesOnTheRoundingAccount)
{
    // The amounts are in the old unit, a million times those in the comment above: 1006000 stands
    // for 1.006. They balance before the conversion, 2 x 1006000 = 2012000, so the difference
    // comes from rounding alone.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DELETE FROM TBLMUHFIS;
        IF NOT EXISTS (SELECT 1 FROM TBLSUBELER WHERE SUBE_KODU = 3)
            INSERT INTO TBLSUBELER (SUBE_KODU, ISLETME_KODU) VALUES (3, 0);
        INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU) VALUES
            (2, '000030000000001', 1, '100-99', '2024-02-01', '1', 1006000, 3),
            (2, '000030000000001', 2, '150-99', '2024-02-01', '1', 1006000, 3),
            (2, '000030000000001', 3, '320-99', '2024-02-01', '2', 2012000, 3))"));
    // Closed while the switch is still off, so the closing voucher keeps the old amounts and only
    // the opening converts them.
    Close();
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    transfer::SetRedenominationOn(true);
    // Switches redenomination off however the test ends, also when Open throws. The setting is
    // shared by the whole process and would otherwise change the amounts of later tests.
    struct Off {
        ~Off() { transfer::SetRedenominationOn(false); }
    } off;
    Open(OpeningVoucher::Propose(12));
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Side 1 comes to 1.01 + 1.01 = 2.02 and side 2 to 2.01, so the extra line puts 0.01 on side
    // 2. It is the last line, after those of the accounts.
    EXPECT_EQ(Text(QStringLiteral("HEDEF"), QStringLiteral("SELECT HES_KOD, BA, TUTAR FROM TBLMUHFIS ORDER BY SIRA")),
              "100-99|1|1.01000000\n150-99|1|1.01000000\n320-99|2|2.01000000\n679-01-001|2|0.01000000");
}

} // namespace
