// The transfer of serial-tracked stocks: serials paired and carried under opening movements, the check for
// movements without serial rows, the entry-only stocks beside the ordinary ones, and the separate mode.
#include "transfer/stock/non_serial_transfer.h"
#include "transfer/stock/serial_transfer.h"
#include "transfer/stock/stock_fixture.h"

namespace {

using namespace transfer::stock;
using transfer_test::Lines;
using transfer_test::StockFixture;

class SerialStockTransfer : public StockFixture {
protected:
    void RunSerial(const SerialOptions& options)
    {
        SerialTransfer transfer(Target(), options, Reports());
        transfer.InsideProc_Serili();
    }
    void RunNonSerial(const NonSerialOptions& options)
    {
        NonSerialTransfer transfer(Target(), options, Reports());
        transfer.InsideProc_Serisiz();
    }
    // A serial row of a movement.
    void Serial(int movement, const QString& code, const QString& serial, const QString& direction, double quantity,
                const QString& date = QStringLiteral("20240301"), const QString& document = QStringLiteral("B"),
                const QString& cell = QString())
    {
        Source(QStringLiteral("INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, STOK_KODU, STRA_INC, TARIH, GCKOD, MIKTAR,"
                              " BELGENO, DEPOKOD, SUBE_KODU, YEDEK1) VALUES ('A', '%1', '%2', %3, '%4', '%5', %6, '%7',"
                              " 0, 0, %8)")
                   .arg(serial, code, QString::number(movement), date, direction, QString::number(quantity), document,
                        cell.isEmpty() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(cell)));
    }
    Lines SerialRows()
    {
        return TargetRows(QStringLiteral("SELECT R.SERI_NO, R.GCKOD, R.MIKTAR, R.YEDEK6, R.BELGENO,"
                                         " CASE WHEN H.INCKEYNO IS NULL THEN 'UNLINKED' ELSE 'LINKED' END"
                                         " FROM TBLSERITRA R LEFT JOIN TBLSTHAR H ON H.INCKEYNO = R.STRA_INC"
                                         " ORDER BY R.SERI_NO, R.BELGENO"));
    }
};

TEST_F(SerialStockTransfer, CarriesTheSerialsLeftUnderOneOpeningMovement)
{
    Card(QStringLiteral("T-S"), QStringLiteral("E"), QStringLiteral("E"));
    const int in = Movement(QStringLiteral("T-S"), QStringLiteral("20240301"), QStringLiteral("G"), 2, 100);
    const int out = Movement(QStringLiteral("T-S"), QStringLiteral("20240401"), QStringLiteral("C"), 1, 150);
    Serial(in, QStringLiteral("T-S"), QStringLiteral("S1"), QStringLiteral("G"), 1);
    Serial(in, QStringLiteral("T-S"), QStringLiteral("S2"), QStringLiteral("G"), 1);
    Serial(out, QStringLiteral("T-S"), QStringLiteral("S1"), QStringLiteral("C"), 1, QStringLiteral("20240401"));
    auto options = Dated<SerialOptions>();
    options.MalTur = MalTur::WeightedAverage;
    // A rerun replaces the first run's rows.
    RunSerial(options);
    RunSerial(options);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    EXPECT_EQ(TargetRows(QStringLiteral("SELECT STHAR_GCMIK, STHAR_GCKOD, STHAR_HTUR, STHAR_NF, F_YEDEK5, SUBE_KODU"
                                        " FROM TBLSTHAR WHERE STOK_KODU = 'T-S'")),
              Lines{"1 G A 100 -20000 0"});
    EXPECT_EQ(SerialRows(), Lines{"S2 G 1 1 B LINKED"});
}

TEST_F(SerialStockTransfer, PairsEntriesAndExitsOfEachSerial)
{
    Card(QStringLiteral("T-S"), QStringLiteral("E"), QStringLiteral("E"));
    const int in = Movement(QStringLiteral("T-S"), QStringLiteral("20240301"), QStringLiteral("G"), 4, 100);
    const int out = Movement(QStringLiteral("T-S"), QStringLiteral("20240401"), QStringLiteral("C"), 3, 150);
    // Entered twice and sold once: the later entry stays, with its own document.
    Serial(in, QStringLiteral("T-S"), QStringLiteral("S1"), QStringLiteral("G"), 1, QStringLiteral("20240301"),
           QStringLiteral("B1"));
    Serial(in, QStringLiteral("T-S"), QStringLiteral("S1"), QStringLiteral("G"), 1, QStringLiteral("20240302"),
           QStringLiteral("B2"));
    Serial(out, QStringLiteral("T-S"), QStringLiteral("S1"), QStringLiteral("C"), 1, QStringLiteral("20240401"));
    // Two halves against one whole: nothing left.
    Serial(in, QStringLiteral("T-S"), QStringLiteral("S2"), QStringLiteral("G"), 0.5);
    Serial(in, QStringLiteral("T-S"), QStringLiteral("S2"), QStringLiteral("G"), 0.5);
    Serial(out, QStringLiteral("T-S"), QStringLiteral("S2"), QStringLiteral("C"), 1, QStringLiteral("20240401"));
    // Sold more than entered: carried only as a negative balance.
    Serial(in, QStringLiteral("T-S"), QStringLiteral("S3"), QStringLiteral("G"), 1);
    Serial(out, QStringLiteral("T-S"), QStringLiteral("S3"), QStringLiteral("C"), 2, QStringLiteral("20240401"));
    auto options = Dated<SerialOptions>();
    RunSerial(options);
    EXPECT_EQ(SerialRows(), Lines{"S1 G 1 1 B2 LINKED"});
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(QStringLiteral("S3"))) << errors.front().toStdString();

    errors.clear();
    options.EksiBakiyePalsoedilsin = true;
    RunSerial(options);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(SerialRows(), (Lines{"S1 G 1 1 B2 LINKED", "S3 C 1 1 B LINKED"}));
    // Each source movement gets its own opening movement; equal sums give an entry of 0.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT STHAR_GCKOD, STHAR_GCMIK FROM TBLSTHAR WHERE STOK_KODU = 'T-S'"
                                        " ORDER BY STHAR_GCKOD")),
              (Lines{"C 1", "G 1"}));
    // Each serial line hangs on the movement written for it, which keeps no work key.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT R.SERI_NO, H.STHAR_GCKOD, H.L_YEDEK9 FROM TBLSERITRA R"
                                        " INNER JOIN TBLSTHAR H ON H.INCKEYNO = R.STRA_INC ORDER BY R.SERI_NO")),
              (Lines{"S1 G 0", "S3 C 0"}));
}

TEST_F(SerialStockTransfer, MovementsWithoutSerialRowsStopTheTransfer)
{
    Card(QStringLiteral("T-S"), QStringLiteral("E"), QStringLiteral("E"));
    const int in = Movement(QStringLiteral("T-S"), QStringLiteral("20240301"), QStringLiteral("G"), 1, 100);
    Serial(in, QStringLiteral("T-S"), QStringLiteral("S1"), QStringLiteral("G"), 1);
    auto options = Dated<SerialOptions>();
    RunSerial(options);
    const Lines written = TargetRows(QStringLiteral("SELECT STOK_KODU, F_YEDEK5 FROM TBLSTHAR ORDER BY INCKEYNO"));

    const int bare = Movement(QStringLiteral("T-S"), QStringLiteral("20240302"), QStringLiteral("G"), 1, 100);
    RunSerial(options);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors.front().contains(QStringLiteral("Stok Kodu : T-S - Inckeyno : %1").arg(bare)))
        << errors.front().toStdString();
    // Nothing deleted, nothing written.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT STOK_KODU, F_YEDEK5 FROM TBLSTHAR ORDER BY INCKEYNO")), written);
}

TEST_F(SerialStockTransfer, EntryOnlyStocksLeaveTheOrdinaryStocksCopies)
{
    Card(QStringLiteral("T-A"));
    Card(QStringLiteral("T-E"), QStringLiteral("E"), QStringLiteral("H"));
    Movement(QStringLiteral("T-A"), QStringLiteral("20240301"), QStringLiteral("G"), 5, 10);
    Movement(QStringLiteral("T-A"), QStringLiteral("20250102"), QStringLiteral("C"), 1, 10);
    const int in = Movement(QStringLiteral("T-E"), QStringLiteral("20240301"), QStringLiteral("G"), 1, 20);
    Serial(in, QStringLiteral("T-E"), QStringLiteral("E1"), QStringLiteral("G"), 1);
    RunNonSerial(Dated<NonSerialOptions>());
    auto options = Dated<SerialOptions>();
    options.SadeceGirisSeri = true;
    RunSerial(options);
    RunSerial(options);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, F_YEDEK5 FROM TBLSTHAR"
                                        " WHERE STOK_KODU LIKE 'T-_' AND STOK_KODU <> 'T-E' ORDER BY STHAR_GCKOD")),
              (Lines{"T-A C 1 -30000", "T-A G 5 -10000"}));
    EXPECT_EQ(SerialRows(), Lines{"E1 G 1 1 B LINKED"});
}

TEST_F(SerialStockTransfer, SeparateModeWritesStockAndSerialBalancesApart)
{
    Card(QStringLiteral("T-S"), QStringLiteral("E"), QStringLiteral("E"));
    Card(QStringLiteral("T-A"));
    const int in = Movement(QStringLiteral("T-S"), QStringLiteral("20240301"), QStringLiteral("G"), 2, 100);
    const int out = Movement(QStringLiteral("T-S"), QStringLiteral("20240401"), QStringLiteral("C"), 1, 150);
    Movement(QStringLiteral("T-A"), QStringLiteral("20240301"), QStringLiteral("G"), 3, 10);
    Serial(in, QStringLiteral("T-S"), QStringLiteral("S1"), QStringLiteral("G"), 1, QStringLiteral("20240301"),
           QStringLiteral("B"), QStringLiteral("H1"));
    Serial(in, QStringLiteral("T-S"), QStringLiteral("S2"), QStringLiteral("G"), 1);
    Serial(out, QStringLiteral("T-S"), QStringLiteral("S1"), QStringLiteral("C"), 1, QStringLiteral("20240401"),
           QStringLiteral("B"), QStringLiteral("H1"));
    auto options = Dated<SerialOptions>();
    options.SeriStokAyri = true;
    options.SeriPzv = 1;
    options.HucreKirilim = true;
    options.MalTur = MalTur::WeightedAverage;
    RunSerial(options);
    RunSerial(options);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT STOK_KODU, STHAR_GCMIK, STHAR_NF, F_YEDEK5 FROM TBLSTHAR"
                                        " WHERE STOK_KODU IN ('T-S', 'T-A') ORDER BY STOK_KODU")),
              (Lines{"T-A 3 10 -20000", "T-S 1 100 -20000"}));
    // The null cell of S2 and the cell of S1 are separate keys; S1's exit cancels its entry.
    EXPECT_EQ(SerialRows(), Lines{"S2 G 1 1 NULL UNLINKED"});
}

// The older screen's separate mode deletes what it wrote itself: its copies of the ordinary stocks' movements
// and its cell balances, so that a rerun doubles nothing.
TEST_F(SerialStockTransfer, TheOlderSeparateModeReplacesItsOwnRowsOnARerun)
{
    Card(QStringLiteral("T-A"));
    Movement(QStringLiteral("T-A"), QStringLiteral("20240301"), QStringLiteral("G"), 3, 10);
    Movement(QStringLiteral("T-A"), QStringLiteral("20250102"), QStringLiteral("C"), 1, 10);
    Source(QStringLiteral("INSERT INTO TBLDEPHAR (STOKKODU, HUCREKODU, GC, TARIH, NETMIKTAR)"
                          " VALUES ('T-A', 'H1', 'G', '20240301', 3)"));
    auto options = Dated<SerialOptions>();
    options.SeriStokAyri = true;
    options.EskiEkran = true;
    options.DinDepoPalsoYap = true;
    RunSerial(options);
    RunSerial(options);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT STHAR_GCKOD, STHAR_GCMIK, F_YEDEK5 FROM TBLSTHAR"
                                        " WHERE STOK_KODU = 'T-A' ORDER BY STHAR_GCKOD")),
              (Lines{"C 1 -30000", "G 3 -20000"}));
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT HUCREKODU, NETMIKTAR, DEPOHARFISNO FROM TBLDEPHAR")),
              Lines{"H1 3 PALSO"});
}

// Under the serial-2 breakdown a serial without a second number is one key, apart from the same serial with one.
TEST_F(SerialStockTransfer, ABlankSecondSerialIsAKeyOfItsOwn)
{
    Card(QStringLiteral("T-S"), QStringLiteral("E"), QStringLiteral("E"));
    const int in = Movement(QStringLiteral("T-S"), QStringLiteral("20240301"), QStringLiteral("G"), 2, 100);
    const int out = Movement(QStringLiteral("T-S"), QStringLiteral("20240401"), QStringLiteral("C"), 1, 100);
    Source(QStringLiteral("INSERT INTO TBLSERITRA (KAYIT_TIPI, SERI_NO, ACIK1, STOK_KODU, STRA_INC, TARIH, GCKOD,"
                          " MIKTAR, BELGENO, DEPOKOD, SUBE_KODU) VALUES"
                          " ('A', 'S1', NULL, 'T-S', %1, '20240301', 'G', 1, 'B1', 0, 0),"
                          " ('A', 'S1', 'X', 'T-S', %1, '20240301', 'G', 1, 'B2', 0, 0),"
                          " ('A', 'S1', '', 'T-S', %2, '20240401', 'C', 1, 'B3', 0, 0)")
               .arg(in)
               .arg(out));
    auto options = Dated<SerialOptions>();
    options.Seri2 = true;
    RunSerial(options);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    // The blank entry and the blank exit cancel; the entry with a second number stays, once.
    EXPECT_EQ(SerialRows(), Lines{"S1 G 1 1 B2 LINKED"});
}

// A serial number or a restriction is a value, never part of the statement: braces that look like the statement's
// own names and a quote arrive as they stand, in the opening rows and in the copies of later movements.
TEST_F(SerialStockTransfer, SerialNumbersAndRestrictionsArriveAsTheyStand)
{
    Card(QStringLiteral("T-S"), QStringLiteral("E"), QStringLiteral("E"));
    const int in = Movement(QStringLiteral("T-S"), QStringLiteral("20240301"), QStringLiteral("G"), 3, 100);
    const int later = Movement(QStringLiteral("T-S"), QStringLiteral("20250105"), QStringLiteral("C"), 1, 150);
    Serial(in, QStringLiteral("T-S"), QStringLiteral("SN{inc}7"), QStringLiteral("G"), 1);
    Serial(in, QStringLiteral("T-S"), QStringLiteral("SN{date}7"), QStringLiteral("G"), 1);
    Serial(in, QStringLiteral("T-S"), QStringLiteral("O''N{t}"), QStringLiteral("G"), 1);
    Serial(later, QStringLiteral("T-S"), QStringLiteral("SN{inc}7"), QStringLiteral("C"), 1, QStringLiteral("20250105"),
           QStringLiteral("L"));
    auto options = Dated<SerialOptions>();
    options.StokKisit = QStringLiteral("STSABIT.STOK_KODU <> '{date}{R}{copied}'");
    RunSerial(options);
    RunSerial(options);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(SerialRows(), (Lines{"O'N{t} G 1 1 B LINKED", "SN{date}7 G 1 1 B LINKED", "SN{inc}7 G 1 1 B LINKED",
                                   "SN{inc}7 C 1 1 L LINKED"}));
}

// A statement that fails part-way, after the earlier run's rows are deleted and some of this run's written,
// leaves the target as the earlier run left it.
TEST_F(SerialStockTransfer, AFailingStatementLeavesTheTargetAsItWas)
{
    Card(QStringLiteral("T-S"), QStringLiteral("E"), QStringLiteral("E"));
    const int in = Movement(QStringLiteral("T-S"), QStringLiteral("20240301"), QStringLiteral("G"), 2, 100);
    Serial(in, QStringLiteral("T-S"), QStringLiteral("S1"), QStringLiteral("G"), 1);
    Serial(in, QStringLiteral("T-S"), QStringLiteral("S2"), QStringLiteral("G"), 1);
    auto options = Dated<SerialOptions>();
    RunSerial(options);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();
    const QString movements = QStringLiteral("SELECT STOK_KODU, STHAR_GCMIK, F_YEDEK5 FROM TBLSTHAR ORDER BY INCKEYNO");
    const Lines written = TargetRows(movements);
    const Lines serials = SerialRows();

    // A stock carried before T-S takes serial S1 too, which the target now refuses for T-S.
    Card(QStringLiteral("T-A"), QStringLiteral("E"), QStringLiteral("E"));
    const int other = Movement(QStringLiteral("T-A"), QStringLiteral("20240301"), QStringLiteral("G"), 1, 100);
    Serial(other, QStringLiteral("T-A"), QStringLiteral("S1"), QStringLiteral("G"), 1);
    TargetSql(QStringLiteral("CREATE UNIQUE INDEX UX_TEST_SERIAL ON TBLSERITRA (SERI_NO)"));
    RunSerial(options);
    EXPECT_FALSE(errors.isEmpty());
    EXPECT_EQ(TargetRows(movements), written);
    EXPECT_EQ(SerialRows(), serials);
}

} // namespace
