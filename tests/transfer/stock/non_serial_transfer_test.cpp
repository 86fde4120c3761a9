// The transfer of stocks without serial tracking: opening balances by each costing method, the copy of later
// movements with their linked rows, reruns and other branches' runs, the restriction, delivery notes.
#include "transfer/stock/non_serial_transfer.h"
#include "transfer/stock/stock_fixture.h"

#include "transfer/base/company_context.h"

#include "data/session_link.h"

namespace {

using namespace transfer::stock;
using transfer_test::Lines;
using transfer_test::StockFixture;

// Fills the source company with cards and movements, runs NonSerialTransfer and reads the target's
// tables back as lines of text. Movements up to the base date, the end of 2024, become opening
// rows of 1 January 2025, and later ones are copied with the rows linked to them. Dated supplies
// options with the dates set, and a test changes only what it is about. Reports collects the
// errors and answers the questions, so the tests look at the error list before they trust the
// rows. Several tests run the transfer more than once to show that a rerun replaces its rows and
// does not add to them.
class NonSerialStockTransfer : public StockFixture {
protected:
    void Run(const NonSerialOptions& options)
    {
        NonSerialTransfer transfer(Target(), options, Reports());
        transfer.InsideProc_Serisiz();
    }
    // Opening rows are those with STHAR_HTUR 'A'. They are sorted by price, which keeps the order
    // fixed when a detailed run writes several for one stock.
    Lines Openings(const QString& code)
    {
        return TargetRows(QStringLiteral("SELECT STHAR_GCMIK, STHAR_GCKOD, STHAR_HTUR, STHAR_NF, STHAR_BF, F_YEDEK5,"
                                         " SUBE_KODU FROM TBLSTHAR WHERE STOK_KODU = '%1' AND STHAR_HTUR = 'A'"
                                         " ORDER BY STHAR_NF")
                              .arg(code));
    }
};

TEST_F(NonSerialStockTransfer, ValuesTheOpeningBalanceByEachMethod)
{
    Card(QStringLiteral("T-A"));
    // 25 pieces enter and 15 leave, so each method values the same 10 pieces. The exit lies
    // between the entries, which is what makes the methods differ.
    Movement(QStringLiteral("T-A"), QStringLiteral("20240110"), QStringLiteral("G"), 10, 5);
    Movement(QStringLiteral("T-A"), QStringLiteral("20240210"), QStringLiteral("G"), 10, 7);
    Movement(QStringLiteral("T-A"), QStringLiteral("20240310"), QStringLiteral("C"), 15, 0);
    Movement(QStringLiteral("T-A"), QStringLiteral("20240410"), QStringLiteral("G"), 5, 9);
    struct Case {
        std::uint8_t method;
        bool detailed;
        Lines rows;
    };
    // FIFO keeps 5 at 7 and 5 at 9, so 80 / 10 = 8. LIFO keeps 5 at 5 and 5 at 9, so 7. The
    // weighted average spreads 165 over all 25 entered, 6.6. The moving average leaves 5 at 6
    // after the exit, and with 5 at 9 that is 75 / 10 = 7.5. The detailed run writes the FIFO
    // layers as separate rows.
    const Case cases[] = {
        {MalTur::Fifo, false, {"10 G A 8 8 -10000 0"}},
        {MalTur::Lifo, false, {"10 G A 7 7 -10000 0"}},
        {MalTur::WeightedAverage, false, {"10 G A 6.6 6.6 -10000 0"}},
        {MalTur::MovingAverage, false, {"10 G A 7.5 7.5 -10000 0"}},
        {MalTur::MonthlyAverage, false, {"10 G A 7.5 7.5 -10000 0"}},
        {MalTur::Fifo, true, {"5 G A 7 7 -10000 0", "5 G A 9 9 -10000 0"}},
    };
    // Each run replaces the rows of the one before.
    for (const auto& [method, detailed, rows] : cases) {
        auto options = Dated<NonSerialOptions>();
        options.MalTur = method;
        options.PalsoDetayli = detailed;
        Run(options);
        EXPECT_EQ(Openings(QStringLiteral("T-A")), rows) << int(method) << detailed;
    }
    EXPECT_EQ(
        TargetRows(QStringLiteral("SELECT DISTINCT STHAR_TARIH, STHAR_ACIKLAMA FROM TBLSTHAR WHERE STOK_KODU = 'T-A'")),
        Lines{"2025-01-01 00:00:00 PALSO"});
    EXPECT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
}

// Branch 0: an entry on the base date (counted, not copied) and an exit the next day (copied, not counted)
// with every kind of linked row, and a later movement whose contract number equals that exit's key; branch 1:
// an entry and a later exit with its description. The target has new-year rows of its own, so keys overlap.
class LinkedRows : public NonSerialStockTransfer, public testing::WithParamInterface<bool> {
protected:
    // Builds the source rows first, because the linked rows need the keys that Movement returns,
    // and then the two tables that the target already has filled.
    void StateHistory()
    {
        Card(QStringLiteral("T-A"));
        // Dated on the base date itself, so it belongs to the opening balance and its linked rows
        // have nothing to hang on in the target.
        const int counted = Movement(QStringLiteral("T-A"), QStringLiteral("20241231"), QStringLiteral("G"), 10, 5);
        copied = Movement(QStringLiteral("T-A"), QStringLiteral("20250102"), QStringLiteral("C"), 3, 5);
        // BAGLANTI_NO is given the number of the copied exit's key on purpose: a contract number
        // that looks like a movement key must not be renumbered with the real links.
        Movement(QStringLiteral("T-A"), QStringLiteral("20250103"), QStringLiteral("C"), 1, 5, 0,
                 QStringLiteral("BAGLANTI_NO=%1").arg(copied));
        Movement(QStringLiteral("T-A"), QStringLiteral("20240301"), QStringLiteral("G"), 4, 6, 1);
        const int other = Movement(QStringLiteral("T-A"), QStringLiteral("20250104"), QStringLiteral("C"), 2, 6, 1);
        // The placeholders are the keys of the counted, the copied and the other branch's
        // movement, in that order. The two relation keys differ in their sixteenth character, 1
        // against 6. TBLKKHAREKET shares its own key with the movement, so IDENTITY_INSERT has to
        // be on while the row is written.
        Source(QStringLiteral(R"(
            INSERT INTO TBLSSATIRAC (INCKEYNO, ACIKLAMA1) VALUES (%1, 'COUNTED'), (%2, 'COPIED'), (%3, 'OTHER')
            INSERT INTO TBLKALEMDETAY (TABLOTIPI, REFINCKEYNO, DETAYKOD) VALUES (1, %2, 'D')
            INSERT INTO TBLFATKALEMILISKI (SATIRINCKEYNO, ANAHTAR) VALUES (%2, 'ABCDEFGHIJKLMNO1X'),
                                                                          (%2, 'ABCDEFGHIJKLMNO6X')
            INSERT INTO TBLHIZMETMALIYETFISMAS (FISNO) VALUES ('H1')
            INSERT INTO TBLHIZMETMALIYETFISTRA (MASINCKEYNO, STHARINCKEYNO, TUTAR) VALUES (1, %2, 7)
            INSERT INTO TBLHIZMETMALIYETSTHARFISTRA (MASINCKEYNO, STHARINCKEYNO, PAYTUTAR)
                SELECT MAX(INCKEYNO), %2, 7 FROM TBLHIZMETMALIYETFISTRA
            INSERT INTO TBLDEPHAR (STOKKODU, HUCREKODU, GC, TARIH, NETMIKTAR, STHARINC)
                VALUES ('T-A', 'H1', 'G', '20241231', 10, %1), ('T-A', 'H1', 'C', '20250102', 3, %2)
            INSERT INTO TBLBKMSBISSTOKTRA (BELGENO, HAREKET_ID) VALUES ('E1', %2)
            SET IDENTITY_INSERT TBLKKHAREKET ON
            INSERT INTO TBLKKHAREKET (INCKEYNO, TIP, STOK_KODU) VALUES (%2, 1, 'T-A')
            SET IDENTITY_INSERT TBLKKHAREKET OFF)")
                   .arg(counted)
                   .arg(copied)
                   .arg(other));
        // The new-year copy brought the header and the e-document link with the source's keys.
        TargetSql(QStringLiteral("INSERT INTO TBLHIZMETMALIYETFISMAS (FISNO) VALUES ('H1')"
                                 " INSERT INTO TBLBKMSBISSTOKTRA (BELGENO, HAREKET_ID) VALUES ('E1', %1)")
                      .arg(copied));
    }
    void RunBranch(int branch)
    {
        // The branch is set before the defaults are initialised and the options are built, so that
        // both come after the change.
        session->SetVorelk_Sube(static_cast<std::int16_t>(branch));
        session->InitDefaultValues();
        auto options = Dated<NonSerialOptions>();
        options.DinDepoPalsoYap = true;
        // The whole test runs once with this option off and once with it on, and expects the same
        // rows.
        options.HareketKont = GetParam();
        Run(options);
    }
    // The source key of branch 0's exit of 3, filled by StateHistory and needed again for the
    // expected contract number.
    int copied = 0;
};

TEST_P(LinkedRows, RerunsAndOtherBranchesLoseAndDoubleNothing)
{
    StateHistory();
    // The second run for branch 0 would double rows if the first run's were not replaced; the run
    // for branch 1 would lose them if it cleared more than its own branch.
    RunBranch(0);
    RunBranch(0);
    RunBranch(1);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // Copied movements keep their own link; the contract number stays as it was.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT SUBE_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, BAGLANTI_NO"
                                        " FROM TBLSTHAR WHERE STOK_KODU = 'T-A' ORDER BY SUBE_KODU, STHAR_TARIH")),
              (Lines{"0 G 10 A 0", "0 C 3 F 0", "0 C 1 F " + std::to_string(copied), "1 G 4 A 0", "1 C 2 F 0"}));
    // Joins a linked table to the target's movements through the key it holds. The quantity then
    // tells which movement that is: 3 for branch 0's exit, 2 for branch 1's. A link still holding
    // the source's key would find another movement or none.
    const QString onMovement = QStringLiteral(" JOIN TBLSTHAR H ON H.INCKEYNO = %1 ORDER BY 1");
    // COUNTED is absent because its movement went into the opening balance and was not copied.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, A.ACIKLAMA1 FROM TBLSSATIRAC A") +
                         onMovement.arg(QStringLiteral("A.INCKEYNO"))),
              (Lines{"2 OTHER", "3 COPIED"}));
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, A.DETAYKOD FROM TBLKALEMDETAY A") +
                         onMovement.arg(QStringLiteral("A.REFINCKEYNO"))),
              Lines{"3 D"});
    // Only the relation whose key names the movement's kind; the order line's stays behind.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, A.ANAHTAR FROM TBLFATKALEMILISKI A") +
                         onMovement.arg(QStringLiteral("A.SATIRINCKEYNO"))),
              Lines{"3 ABCDEFGHIJKLMNO1X"});
    // The join above would hide a relation left without a movement, so the whole table is counted
    // as well.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT COUNT(*) FROM TBLFATKALEMILISKI")), Lines{"1"});
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, A.TUTAR FROM TBLHIZMETMALIYETFISTRA A") +
                         onMovement.arg(QStringLiteral("A.STHARINCKEYNO"))),
              Lines{"3 7"});
    // Follows the share through its cost line to the header: both keys in between have to match
    // rows of the target for H1 to appear.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, L.TUTAR, M.FISNO FROM TBLHIZMETMALIYETSTHARFISTRA A"
                                        " JOIN TBLHIZMETMALIYETFISTRA L ON L.INCKEYNO = A.MASINCKEYNO"
                                        " JOIN TBLHIZMETMALIYETFISMAS M ON M.INCKEYNO = L.MASINCKEYNO") +
                         onMovement.arg(QStringLiteral("A.STHARINCKEYNO"))),
              Lines{"3 7 H1"});
    // This row was in the target before the run with the source's key, so finding it on the exit
    // of 3 shows that it was moved to the new key.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, A.BELGENO FROM TBLBKMSBISSTOKTRA A") +
                         onMovement.arg(QStringLiteral("A.HAREKET_ID"))),
              Lines{"3 E1"});
    // The quality-control movement hangs on the copied exit, once however often the transfer runs.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, A.TIP FROM TBLKKHAREKET A") +
                         onMovement.arg(QStringLiteral("A.INCKEYNO"))),
              Lines{"3 1"});
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT COUNT(*) FROM TBLKKHAREKET")), Lines{"1"});
    // The cell balance and the cell movement of branch 0's copied exit survive branch 1's run.
    EXPECT_EQ(TargetRows(QStringLiteral(
                  "SELECT GC, NETMIKTAR, HTUR, I_YEDEK6, CASE WHEN STHARINC IS NULL THEN 1 ELSE 0 END FROM TBLDEPHAR"
                  " ORDER BY GC DESC")),
              (Lines{"G 10 A 1 1", "C 3 NULL 1 0"}));
    // The cell movement has to point at the copied exit's new key. The cell balance has no
    // STHARINC and drops out of the join.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK FROM TBLDEPHAR A") +
                         onMovement.arg(QStringLiteral("A.STHARINC"))),
              Lines{"3"});
    // The new year's own rows are untouched.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR WHERE STOK_KODU = 'T-NEW'")), Lines{"2"});
}

// Bool() gives false and true, the two values of HareketKont.
INSTANTIATE_TEST_SUITE_P(MovementCheck, LinkedRows, testing::Bool());

TEST_F(NonSerialStockTransfer, TheRestrictionKeepsToItsStocksAndTheirBalances)
{
    // Three stocks with the same history, so any difference in the target comes from the
    // restriction alone.
    for (const char* code : {"T-A", "T-B", "T-C"}) {
        Card(QLatin1String(code));
        Movement(QLatin1String(code), QStringLiteral("20241231"), QStringLiteral("G"), 4, 2);
        Movement(QLatin1String(code), QStringLiteral("20250102"), QStringLiteral("C"), 1, 2);
    }
    // Belongs to branch 1 and must not come along, since the run is for branch 0.
    Movement(QStringLiteral("T-A"), QStringLiteral("20250103"), QStringLiteral("C"), 1, 2, 1);
    // A quoted value that looks like a column prefix stays as it is.
    Source(QStringLiteral("UPDATE TBLSTSABIT SET STOK_ADI = 'STSABIT.B' WHERE STOK_KODU = 'T-B'"));
    auto options = Dated<NonSerialOptions>();
    options.MalTur = MalTur::WeightedAverage;
    // T-A is picked by code, T-B by name and T-C by neither. The OR matters: AND binds tighter, so
    // a restriction joined to the branch and date conditions without brackets would let in rows
    // that those conditions exclude.
    options.StokKisit = QStringLiteral("STSABIT.STOK_KODU = 'T-A' OR STSABIT.STOK_ADI = 'STSABIT.B'");
    Run(options);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The pattern takes codes of exactly three characters, which keeps the target's own T-NEW rows
    // out of the comparison.
    EXPECT_EQ(
        TargetRows(QStringLiteral("SELECT STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, SUBE_KODU FROM TBLSTHAR"
                                  " WHERE STOK_KODU LIKE 'T-_' ORDER BY STOK_KODU, STHAR_HTUR")),
        (Lines{"T-A G 4 A 0", "T-A C 1 F 0", "T-B G 4 A 0", "T-B C 1 F 0"}));
}

// The opening rows go set-based: more stocks than one insert of the work table takes are all written, stamped as
// the row query stamps them and counted in the kept balances; a row that the target refuses is named, and the
// others are written.
TEST_F(NonSerialStockTransfer, WritesManyOpeningRowsTogetherAndNamesARefusedOne)
{
    // The three digit lists are crossed, 6 x 10 x 10, and give the 600 codes YB0000 to YB0599.
    const QString cards = QStringLiteral(R"(
        INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI, GIRIS_SERI, CIKIS_SERI, ALIS_FIAT1)
        SELECT 'YB' + RIGHT('000' + CAST(A.N * 100 + B.N * 10 + C.N AS VARCHAR(4)), 4), 'S', 'H', 'H', 0
        FROM (SELECT 0 N UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
              UNION ALL SELECT 5) A
        CROSS JOIN (SELECT 0 N UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
                    UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) B
        CROSS JOIN (SELECT 0 N UNION ALL SELECT 1 UNION ALL SELECT 2 UNION ALL SELECT 3 UNION ALL SELECT 4
                    UNION ALL SELECT 5 UNION ALL SELECT 6 UNION ALL SELECT 7 UNION ALL SELECT 8 UNION ALL SELECT 9) C)");
    Source(cards);
    // The target needs the same cards, since the opening rows are written for stocks it knows.
    TargetSql(cards);
    // Stock YBn enters n + 1 at 2.
    Source(QStringLiteral(R"(
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_BF, SUBE_KODU,
                              STHAR_HTUR, STHAR_FTIRSIP, FISNO, STHAR_ACIKLAMA)
        SELECT STOK_KODU, '20240301', 'G', CAST(SUBSTRING(STOK_KODU, 3, 4) AS INT) + 1, 2, 2, 0, 'F', '1', 'F1', 'C1'
        FROM TBLSTSABIT WHERE STOK_KODU LIKE 'YB%')"));
    // The target already holds an opening of YB0007 that a unique index of its own keeps from a second one.
    TargetSql(QStringLiteral(R"(
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_BF, SUBE_KODU,
                              STHAR_ACIKLAMA)
        VALUES ('YB0007', '20250101', 'G', 1, 2, 2, 0, 'PALSO')
        CREATE UNIQUE INDEX TBLSTHAR_TEKACILIS ON TBLSTHAR (STOK_KODU, STHAR_ACIKLAMA))"));

    Run(Dated<NonSerialOptions>());

    // One error for one refused row; the other 599 do not share its fate although they are written
    // together.
    ASSERT_EQ(errors.size(), 1) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(errors.front().startsWith(QLatin1String("YB0007"))) << errors.front().toStdString();
    // 600 stocks entering 1 to 600, less YB0007's 8.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT COUNT(*), SUM(STHAR_GCMIK) FROM TBLSTHAR WHERE F_YEDEK5 = -10000")),
              Lines{"599 180292"});
    // DISTINCT folds the rows into one line, so a single row with another branch, user or missing
    // date would show up as a second one.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT DISTINCT SUBE_KODU, ISLETME_KODU, KAYITYAPANKUL,"
                                        " CASE WHEN KAYITTARIHI IS NULL THEN 'none' ELSE 'stamped' END"
                                        " FROM TBLSTHAR WHERE F_YEDEK5 = -10000")),
              Lines{QStringLiteral("0 0 %1 stamped").arg(data::Session()->VorelkUserName()).toStdString()});
    // The first and the last stock, with their entered quantities 0 + 1 and 599 + 1, show that the
    // kept balances reach across the whole range.
    EXPECT_EQ(
        TargetRows(QStringLiteral("SELECT STOK_KODU, TOP_GIRIS_MIK FROM TBLSTOKPH"
                                  " WHERE STOK_KODU IN ('YB0000', 'YB0599') AND DEPO_KODU = 0 ORDER BY STOK_KODU")),
        (Lines{"YB0000 1", "YB0599 600"}));
}

TEST_F(NonSerialStockTransfer, WritesNoRowForAFloatingPointResidue)
{
    Card(QStringLiteral("T-A"));
    // In binary floating point 0.1 + 0.2 - 0.3 leaves about 5.5e-17, not 0. The entries and the
    // exit use different depots, so the remainder appears only when the depots are added up.
    Movement(QStringLiteral("T-A"), QStringLiteral("20240301"), QStringLiteral("G"), 0.1, 2, 0,
             QStringLiteral("DEPO_KODU=1"));
    Movement(QStringLiteral("T-A"), QStringLiteral("20240302"), QStringLiteral("G"), 0.2, 2, 0,
             QStringLiteral("DEPO_KODU=2"));
    Movement(QStringLiteral("T-A"), QStringLiteral("20240303"), QStringLiteral("C"), 0.3, 2, 0,
             QStringLiteral("DEPO_KODU=1"));
    auto options = Dated<NonSerialOptions>();
    // Negative balances are let through as well, so a check for positive quantities alone cannot
    // be what keeps the residue out.
    options.EksiBakiyePalsoedilsin = true;
    Run(options);
    EXPECT_TRUE(Openings(QStringLiteral("T-A")).empty());
}

TEST_F(NonSerialStockTransfer, RedenominationDividesTheUnitCost)
{
    Card(QStringLiteral("T-A"), QStringLiteral("H"), QStringLiteral("H"), 2500000);
    Movement(QStringLiteral("T-A"), QStringLiteral("20240301"), QStringLiteral("G"), 3, 2500000);
    // The amounts above are in old money: 2500000 / 1000000 = 2.5, while the quantity of 3 is not
    // divided.
    transfer::SetRedenominationOn(true);
    auto options = Dated<NonSerialOptions>();
    options.MalTur = MalTur::PurchasePrice;
    Run(options);
    EXPECT_EQ(Openings(QStringLiteral("T-A")), Lines{"3 G A 2.5 2.5 -10000 0"});
}

TEST_F(NonSerialStockTransfer, SerialStocksOfACompanyWithoutSerialTrackingGoOnlyWhenTheUserSaysSo)
{
    session->SetSeri_Takibi(QLatin1Char('H'));
    Card(QStringLiteral("T-S"), QStringLiteral("E"), QStringLiteral("E"));
    Movement(QStringLiteral("T-S"), QStringLiteral("20240301"), QStringLiteral("G"), 3, 4);
    // The refusal comes first, while the target is still empty; after an accepted run, a row left
    // over could not be told from one newly written.
    for (const bool yes : {false, true}) {
        answer = yes;
        // Emptied in each round, so that the count shows one question per run.
        questions.clear();
        Run(Dated<NonSerialOptions>());
        EXPECT_EQ(questions.size(), 1);
        // Refusing is not an error: the run goes through and the serial stock is just left out.
        EXPECT_EQ(Openings(QStringLiteral("T-S")).size(), yes ? 1u : 0u);
    }
}

// Open delivery notes travel as movements with their headers; a return note that is not open stays in the
// balance; the note dated on the base date gets its header too.
TEST_F(NonSerialStockTransfer, CarriesOpenDeliveryNotesWithTheirHeaders)
{
    Card(QStringLiteral("T-A"));
    Movement(QStringLiteral("T-A"), QStringLiteral("20240301"), QStringLiteral("G"), 10, 5);
    Source(QStringLiteral(R"(
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, SUBE_KODU, STHAR_HTUR,
                              STHAR_FTIRSIP, FISNO, STHAR_ACIKLAMA)
        VALUES ('T-A', '20241231', 'C', 4, 5, 0, 'H', '3', 'I1', 'C1'),
               ('T-A', '20241120', 'G', 2, 5, 0, 'L', '4', 'I2', 'C1')
        INSERT INTO TBLFATUIRS (SUBE_KODU, FTIRSIP, FATIRS_NO, CARI_KODU, TARIH, TIPI, BRUTTUTAR, BRMALIYET)
        VALUES (0, '3', 'I1', 'C1', '20241231', 2, 5000000, 2500000),
               (0, '4', 'I2', 'C1', '20241120', 2, 1000000, 0))"));
    // Switched on to show that the amounts in the copied headers are converted too.
    transfer::SetRedenominationOn(true);
    auto options = Dated<NonSerialOptions>();
    options.MalTur = MalTur::WeightedAverage;
    options.IrsaliyePalso = true;
    // Run twice, so that a movement, header or note number written a second time would show up in
    // the lists below.
    Run(options);
    Run(options);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The return of 2 joins the entry of 10 in the opening row, which makes 12. The open note's
    // exit of 4 is left out of that balance and travels as its own row; subtracting it as well
    // would count it twice.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR FROM TBLSTHAR"
                                        " WHERE STOK_KODU = 'T-A' ORDER BY STHAR_HTUR")),
              (Lines{"G 12 A", "C 4 H"}));
    // 5000000 and 2500000 divided by 1000000. The header I2 stays behind because its movement is
    // already in the balance.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT FATIRS_NO, BRUTTUTAR, BRMALIYET FROM TBLFATUIRS")), Lines{"I1 5 2.5"});
    // The carried note is listed here once, even after the second run.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT IRS_NO FROM TBLIRSALIYE_PALSO")), Lines{"I1"});
}

} // namespace
