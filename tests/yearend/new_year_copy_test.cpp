// The new-year copy: a new company made from the current one and emptied into the next year, and the
// same-company mode that keeps the current company's name after a backup took the old year.
#include "transfer/company_fixture.h"
#include "yearend/new_year_copy.h"

#include "core/custom_params.h"
#include "data/query_cache.h"
#include "erp/data_shortcuts.h"
#include "transfer/base/company_context.h"
#include "transfer/base/run_protocol.h"

namespace {

using namespace yearend;

// Each test runs NewYearCopy with its options and the object that Callbacks() builds, then reads
// what the run left in the members below. The callbacks append and nothing empties the lists
// between runs, so a test that runs the copy twice and wants to judge the second run alone must
// clear errors and ends itself.
class NewYearCopyTest : public transfer_test::CompanyFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because session and Exec, used right below, belong to it.
        CompanyFixture::SetUp();
        // The schema's version, as the login reads it.
        session->OnayliVer().SetMajor(9);
        session->OnayliVer().SetMinor(0);
        session->OnayliVer().SetRelease(25);
        // Three invoices, one per rule: YIL2025 is dated after the closed year and stays, ACIK6
        // has the same date but TIPI 6 and goes, ESKI is dated inside 2024 and goes. The single
        // counter row carries 24 after its series letter in all three numbers, so the change of
        // year shows in each.
        Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
            INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI) VALUES
                (0, '1', 'YIL2025', 'C1', '2025-01-10', 1),
                (0, '3', 'ACIK6', 'C1', '2025-01-10', 6),
                (0, '1', 'ESKI', 'C1', '2024-06-10', 1);
            DELETE FROM TBLMCEKNO;
            INSERT INTO TBLMCEKNO (SERI, SIRA_NO, ALB_NO, VERB_NO) VALUES ('A', 'A24000000000123', 'A24000000000007', 'A24000000000001');
            UPDATE TBLLOGPARAM SET LOGTUTULSUN = '1')"));
        // The deletes come first because the tests read TBLEIMZAREG without a filter and count on
        // these rows being the only ones. The two layout keys differ only in the underscores
        // around the company name, which decide whether a key is copied.
        Exec(QStringLiteral("VORELK"), QStringLiteral(R"(
            DELETE FROM TBLEIMZAREG; DELETE FROM VORELKREGISTRY WHERE REGNAME = 'DESKTOP_LAYOUT';
            INSERT INTO TBLEIMZAREG (SIRKET, INTEGRATOR) VALUES ('ORNEK', 'ENT');
            INSERT INTO EMAILBASLIK (SIRKET, BASLIK) VALUES ('ORNEK', 'Fatura');
            INSERT INTO VORELKREGISTRY (REGKEY, REGNAME, REGSTRVAL) VALUES ('U1_ORNEK_F1', 'DESKTOP_LAYOUT', 'yerleşim'),
                ('U1ORNEKF1', 'DESKTOP_LAYOUT', 'başka'))"));
    }

    // The lambdas capture the fixture by reference, so the returned object may be used only while
    // the test is alive. Every test passes it to a temporary NewYearCopy that ends with the
    // statement.
    NewYearCopy::Callbacks Callbacks()
    {
        NewYearCopy::Callbacks callbacks;
        callbacks.progress = [](const QString&) {};
        callbacks.hataYaz = [&](const QString& text) { errors << text; };
        // Answers yes to whatever is asked, so a run never stops at a confirmation.
        callbacks.ask = [&](const QString& question) {
            questions << question;
            return true;
        };
        callbacks.focus = [&](NewYearField field) { focused = field; };
        callbacks.hasErrors = [&] { return !errors.isEmpty(); };
        // Runs the body through the real transfer::ProcessProc and records how it ended. Input
        // that is refused earlier never gets here, so an empty ends means "refused at the fields",
        // while an entry of Failed means "started and broke off".
        callbacks.processProc = [&](const std::function<void()>& body) {
            transfer::RunView view;
            view.processInfo = [](const QString&) {};
            view.hataYaz = [&](const QString& text) { errors << text; };
            view.enableOk = [](bool) {};
            view.hatalariGoster = [] {};
            // ProcessProc gets the means to empty the same list that hataYaz fills and both
            // hasErrors callbacks read, so all of them see one state.
            view.clearErrors = [&] { errors.clear(); };
            view.hasErrors = [&] { return !errors.isEmpty(); };
            ends.push_back(transfer::ProcessProc(QStringLiteral("Yeni Yıl Kopyalama"), body, view));
            return ends.back();
        };
        return callbacks;
    }

    QStringList errors;
    QStringList questions;
    // One entry for each pass through processProc: a plain copy makes one, a successful
    // same-company run makes two.
    std::vector<transfer::RunEnd> ends;
    // Stays empty until a refusal names a field; a later refusal overwrites it.
    std::optional<NewYearField> focused;
};

TEST_F(NewYearCopyTest, MakesTheNextYearsCompanyEmptyAndLeavesTheSourceAsItWas)
{
    // Three counts in one row. Text joins columns with "|" and rows with a line break, and writes
    // a null as NULL, which is the form of the expected strings in these tests.
    const QString movements = QStringLiteral(
        "SELECT (SELECT COUNT(*) FROM TBLSTHAR), (SELECT COUNT(*) FROM TBLCAHAR), (SELECT COUNT(*) FROM TBLMUHFIS)");
    const std::string before = Text(QStringLiteral("ORNEK"), movements);
    // Without movements in the source, the "0|0|0" expected of the new company further down would
    // prove nothing.
    ASSERT_NE(before, "0|0|0");

    NewYearOptions options;
    // Typed in small letters on purpose: the company list must hold the name as YENI.
    options.pzvSir = QStringLiteral("yeni");
    options.yil = QStringLiteral("2024");
    NewYearCopy(options, Callbacks()).OkBtnClick();
    // An assertion that ends the test, because ends[0] is read next and must exist.
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], transfer::RunEnd::Finished) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // The source keeps its own year and now records its target and the year it was closed for. The
    // new company is one year on, 2024 + 1 = 2025, and has no target yet.
    EXPECT_EQ(Text(QStringLiteral("VORELK"),
                   QStringLiteral("SELECT SIRKET, SIRKETYILI, PZVSIRKET, PZVYIL FROM SIRKETLER30 WHERE SIRKET IN "
                                  "('ORNEK', 'YENI') ORDER BY SIRKET")),
              "ORNEK|2024|YENI|2024\nYENI|2025|NULL|0");
    EXPECT_EQ(Text(QStringLiteral("YENI"), movements), "0|0|0");
    // Emptying the movements isn't enough: the totals kept on the cash and bank cards have to be
    // back at zero too, or the new year would start with the old turnover.
    EXPECT_EQ(Text(QStringLiteral("YENI"), QStringLiteral("SELECT COUNT(*) FROM TBLCASABIT WHERE CM_BORCT <> 0 OR "
                                                          "CM_ALACT <> 0")),
              "0");
    EXPECT_EQ(Text(QStringLiteral("YENI"), QStringLiteral("SELECT COUNT(*) FROM TBLBNKHESSABIT WHERE HESBORCTOP <> 0 "
                                                          "OR HESALACTOP <> 0")),
              "0");
    // Later invoices stay, except the kind that is deleted whatever its date.
    EXPECT_EQ(Text(QStringLiteral("YENI"), QStringLiteral("SELECT FATIRS_NO FROM TBLFATUIRS ORDER BY FATIRS_NO")),
              "YIL2025");
    // Only the two year digits change, A24 to A25. The rest of the number runs on, 123 stays 123,
    // and is not set back to 1.
    EXPECT_EQ(Text(QStringLiteral("YENI"), QStringLiteral("SELECT SIRA_NO, ALB_NO, VERB_NO FROM TBLMCEKNO")),
              "A25000000000123|A25000000000007|A25000000000001");
    // Logging is on again as in the source; the new company's triggers work.
    EXPECT_EQ(Text(QStringLiteral("YENI"), QStringLiteral("SELECT MIN(LOGTUTULSUN) FROM TBLLOGPARAM")), "1");
    // Takes an existing stock code from the copied cards and enters 5 of it. Nothing here writes
    // to TBLSTOKPH directly, so its total can only move through the triggers of the new database.
    Exec(QStringLiteral("YENI"),
         QStringLiteral("INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCMIK, STHAR_GCKOD, STHAR_TARIH, "
                        "DEPO_KODU, SUBE_KODU) SELECT TOP 1 STOK_KODU, 5, 'G', '2025-01-02', 1, 0 "
                        "FROM TBLSTSABIT"));
    // ISNULL makes a table without rows read as zero, so the same text fits whether the total's
    // row is set to zero or gone.
    const QString entered = QStringLiteral("SELECT ISNULL(SUM(TOP_GIRIS_MIK), 0) FROM TBLSTOKPH");
    EXPECT_NE(Text(QStringLiteral("YENI"), entered), "0.00000000");
    // The delete trigger that the copy switched off while emptying is on again.
    Exec(QStringLiteral("YENI"), QStringLiteral("DELETE FROM TBLSTHAR"));
    EXPECT_EQ(Text(QStringLiteral("YENI"), entered), "0.00000000");
    // Foreign keys are there and enforced.
    EXPECT_ANY_THROW(
        Exec(QStringLiteral("YENI"), QStringLiteral("INSERT INTO TBLSTSABITEK (STOK_KODU) VALUES ('YOK')")));
    // Company-bound rows of the system database follow the new company.
    EXPECT_EQ(Text(QStringLiteral("VORELK"), QStringLiteral("SELECT SIRKET, INTEGRATOR, INTEGRATOR_OLDDATA FROM "
                                                            "TBLEIMZAREG ORDER BY SIRKET")),
              "ORNEK|ENT|NULL\nYENI|ENT|ORNEK");
    // Only a key that holds the name between two "_" is copied.
    EXPECT_EQ(Text(QStringLiteral("VORELK"), QStringLiteral("SELECT REGSTRVAL FROM VORELKREGISTRY WHERE REGNAME = "
                                                            "'DESKTOP_LAYOUT' AND REGKEY LIKE '%YENI%'")),
              "yerleşim");

    // The source is as it was.
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), movements), before);
    // Asked by number, so other invoices of the fixture don't matter. All three must be there,
    // including the two that the copy lost.
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLFATUIRS WHERE FATIRS_NO IN "
                                                           "('YIL2025', 'ACIK6', 'ESKI')")),
              "3");

    // A name that exists and is not the stored target is refused; a typed name that is no company name too.
    errors.clear();
    // The refusals below are recognised by an empty ends, which would still hold the successful
    // run's entry.
    ends.clear();
    // After the first run the stored target is YENI, so HEDEF is an existing company that doesn't
    // belong to this source.
    options.pzvSir = QStringLiteral("HEDEF");
    NewYearCopy(options, Callbacks()).OkBtnClick();
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(focused, NewYearField::PzvSir);
    // Each pair has one bad field and one good one, and the focus must land on the bad one. Both
    // values carry SQL, so they have to be turned away before a run begins.
    for (const auto& [name, year, field] : {std::tuple{"X' OR 1=1 --", "2024", NewYearField::PzvSir},
                                            {"YENI2", "2024; DROP TABLE X", NewYearField::Yil}}) {
        // The refusal of HEDEF left PzvSir here, which the first pair expects as well; without the
        // reset it would pass on the old value.
        focused.reset();
        options.pzvSir = QString::fromLatin1(name);
        options.yil = QString::fromLatin1(year);
        NewYearCopy(options, Callbacks()).OkBtnClick();
        EXPECT_TRUE(ends.empty()) << name;
        EXPECT_EQ(focused, field) << name;
    }
}

// The quality-control movements of the old year go with its other movements; the inspections stay, and with the
// parameter that empties closed ones, a closed inspection goes with its movements of any date.
TEST_F(NewYearCopyTest, TakesTheOldYearsQualityControlMovementsWithTheOtherMovements)
{
    // KK1 is closed ('K') and KK2 open, each with one movement in 2024 and one in 2025. The
    // quantities 3 to 6 are all different, so the expected text shows which rows survived: 3 and 4
    // are the old year's, 5 and 6 the new one's.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        INSERT INTO TBLKKMAS (KKNO, STOKKODU, TUM_PARTI_KABUL_RED) VALUES ('KK1', 'S1', 'K'), ('KK2', 'S1', NULL);
        INSERT INTO TBLKKHAREKET (KKNO, STOK_KODU, TARIH, MIKTAR) VALUES
            ('KK1', 'S1', '2024-05-02', 3), ('KK2', 'S1', '2024-12-30', 4), ('KK1', 'S1', '2025-01-03', 5),
            ('KK2', 'S1', '2025-01-04', 6))"));
    struct Case {
        bool closedGo;
        const char* inspections;
        const char* movements;
    };
    // In the first case both inspections stay with their 2025 movements, 5 and 6. In the second
    // KK1 goes and takes its 5 along although that is dated 2025, which leaves KK2 with 6.
    for (const Case& test :
         {Case{false, "KK1\nKK2", "KK1|5.00000000\nKK2|6.00000000"}, Case{true, "KK2", "KK2|6.00000000"}}) {
        SCOPED_TRACE(test.closedGo);
        // The parameter is never taken back, so the case that runs without it has to come first.
        if (test.closedGo)
            session->PrgParam()->AddPrgItem(QStringLiteral("PALSO"), QStringLiteral("KAPALIKKONTPALSOYAPMA"),
                                            QStringLiteral("E"));
        errors.clear();
        ends.clear();
        NewYearOptions options;
        // The second run needs a name of its own: YENI exists by then and already holds the first
        // result. The source is not changed by a copy, so both runs start from the same records.
        options.pzvSir = test.closedGo ? QStringLiteral("YENI2") : QStringLiteral("YENI");
        options.yil = QStringLiteral("2024");
        NewYearCopy(options, Callbacks()).OkBtnClick();
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(Text(options.pzvSir, QStringLiteral("SELECT KKNO FROM TBLKKMAS ORDER BY KKNO")), test.inspections);
        EXPECT_EQ(Text(options.pzvSir, QStringLiteral("SELECT KKNO, MIKTAR FROM TBLKKHAREKET ORDER BY MIKTAR")),
                  test.movements);
    }
}

TEST_F(NewYearCopyTest, NumbersOfADatedTableStartAgainOnceItsOldRecordsAreGone)
{
    // Both records fall in 2024 and are gone from the copy, but they have moved the table's
    // counter on. In SQL Server a plain DELETE doesn't set an identity back.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DELETE FROM TBLSTOKURS;
        INSERT INTO TBLSTOKURS (URETSON_FISNO, URETSON_TARIH) VALUES ('U1', '2024-03-01'), ('U2', '2024-11-30'))"));
    NewYearOptions options;
    options.pzvSir = QStringLiteral("YENI");
    options.yil = QStringLiteral("2024");
    NewYearCopy(options, Callbacks()).OkBtnClick();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    Exec(QStringLiteral("YENI"), QStringLiteral("INSERT INTO TBLSTOKURS (URETSON_FISNO, URETSON_TARIH) VALUES ('Y1', "
                                                "'2025-01-05')"));
    // The INSERT names no INCKEYNO, so the database hands it out. It is 1 only if the counter was
    // set back; otherwise it would go on after the two old records.
    EXPECT_EQ(Text(QStringLiteral("YENI"), QStringLiteral("SELECT INCKEYNO, URETSON_FISNO FROM TBLSTOKURS")), "1|Y1");
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLSTOKURS")), "2");
}

TEST_F(NewYearCopyTest, RedenominatesLocalPricesAndKeepsForeignOnes)
{
    // Price lists that end in the new year, in the local currency and in a foreign one.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        DELETE FROM TBLSTOKFIAT;
        INSERT INTO TBLSTOKFIAT (STOKKODU, A_S, BASTAR, BITTAR, FIYAT1, FIYATDOVIZTIPI) VALUES
            ('S1', 'S', '2024-01-01', '2025-12-31', 2500000, 0),
            ('S1', 'A', '2024-01-01', '2025-12-31', 1234567, 0),
            ('S1', 'A', '2024-01-01', '2025-12-31', 7.5, 1))"));
    // A switch for the whole process, not for this copy, so it would reach the tests that follow.
    transfer::SetRedenominationOn(true);
    NewYearOptions options;
    options.pzvSir = QStringLiteral("YENI");
    options.yil = QStringLiteral("2024");
    options.alisYuv = 1; // purchase prices cut to the cent
    NewYearCopy(options, Callbacks()).OkBtnClick();
    // Switched off before the first assertion, because a failed ASSERT leaves the test at once and
    // would skip it.
    transfer::SetRedenominationOn(false);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // Local prices are divided by a million: 2500000 becomes 2.50, and 1234567 becomes 1.234567
    // and then 1.23. The foreign price of 7.5 is neither divided nor rounded.
    EXPECT_EQ(Text(QStringLiteral("YENI"), QStringLiteral("SELECT A_S, FIYAT1, FIYATDOVIZTIPI FROM TBLSTOKFIAT ORDER "
                                                          "BY A_S, FIYATDOVIZTIPI")),
              "A|1.23000000|0\nA|7.50000000|1\nS|2.50000000|0");
}

TEST_F(NewYearCopyTest, SameCompanyModeKeepsTheLiveCompanyWhenTheBackupFails)
{
    // The backup company exists already, recorded for another company: the first run is refused.
    NewYearOptions options;
    options.sameCompany = true;
    options.pzvSir = QStringLiteral("ORNEK");
    options.yedekSir = QStringLiteral("HEDEF");
    options.yil = QStringLiteral("2024");
    NewYearCopy(options, Callbacks()).OkBtnClick();
    // No entry in ends: the name was refused at its field and no run began.
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(focused, NewYearField::YedekSir);

    // A backup that cannot be made (its database is already there, unlisted) stops before the live company.
    Exec({}, QStringLiteral("CREATE DATABASE ESKI2024"));
    // This name isn't in the company list, so it passes the field check that stopped HEDEF. The
    // clash with the existing database only shows once the run is under way, which is why one
    // entry, Failed, is expected.
    options.yedekSir = QStringLiteral("ESKI2024");
    NewYearCopy(options, Callbacks()).OkBtnClick();
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0], transfer::RunEnd::Failed);
    EXPECT_FALSE(errors.isEmpty());
    // The live company is emptied only after its backup succeeded, so its movements must still be
    // there.
    EXPECT_NE(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR")), "0");
}

TEST_F(NewYearCopyTest, SameCompanyModeTurnsTheLiveCompanyIntoTheNewYear)
{
    Exec(QStringLiteral("ORNEK"), QStringLiteral("UPDATE TBLLOGPARAM SET LOGTUTULSUN = '1'"));
    NewYearOptions options;
    options.sameCompany = true;
    options.pzvSir = QStringLiteral("ORNEK");
    options.yedekSir = QStringLiteral("ORNEK2024");
    options.yil = QStringLiteral("2024");
    // Counted before the run, since ORNEK is empty afterwards and the backup has to be compared
    // with the old state.
    const std::string movements = Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR"));
    NewYearCopy(options, Callbacks()).OkBtnClick();
    // Two passes through processProc, the backup first and then the live company. A failed backup
    // leaves just one.
    ASSERT_EQ(ends.size(), 2u) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(ends[1], transfer::RunEnd::Finished) << errors.join(QLatin1Char('\n')).toStdString();
    // The backup holds the old year, the live company the new one.
    EXPECT_EQ(Text(QStringLiteral("ORNEK2024"), QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR")), movements);
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR")), "0");
    // The link runs the other way than in a plain copy: the backup has the old year and names
    // ORNEK as its target, while ORNEK moves on to 2025 and has no target.
    EXPECT_EQ(
        Text(QStringLiteral("VORELK"), QStringLiteral("SELECT SIRKET, SIRKETYILI, PZVSIRKET, PZVYIL FROM "
                                                      "SIRKETLER30 WHERE SIRKET IN ('ORNEK', 'ORNEK2024') ORDER BY "
                                                      "SIRKET")),
        "ORNEK|2025|NULL|0\nORNEK2024|2024|ORNEK|2024");
    // The live company keeps its logging, e-signature rows, e-mail headers and layouts.
    EXPECT_EQ(Text(QStringLiteral("ORNEK"), QStringLiteral("SELECT MIN(LOGTUTULSUN) FROM TBLLOGPARAM")), "1");
    // Read without a filter, so this also shows that the backup got no e-signature row of its own.
    // The old-data column names the company that now holds the old year.
    EXPECT_EQ(Text(QStringLiteral("VORELK"), QStringLiteral("SELECT SIRKET, INTEGRATOR, INTEGRATOR_OLDDATA FROM "
                                                            "TBLEIMZAREG ORDER BY SIRKET")),
              "ORNEK|ENT|ORNEK2024");
    // Exactly one: the header was neither lost nor doubled by the change of companies.
    EXPECT_EQ(Text(QStringLiteral("VORELK"), QStringLiteral("SELECT COUNT(*) FROM EMAILBASLIK WHERE SIRKET = 'ORNEK'")),
              "1");
    EXPECT_EQ(Text(QStringLiteral("VORELK"), QStringLiteral("SELECT COUNT(*) FROM VORELKREGISTRY WHERE REGKEY = "
                                                            "'U1_ORNEK_F1'")),
              "1");
}

} // namespace
