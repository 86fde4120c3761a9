// The transfer of stocks without serial tracking: opening balances by each costing method, the copy of later
// movements with their linked rows, reruns and other branches' runs, the restriction, delivery notes.
#include "transfer/stock/non_serial_transfer.h"
#include "transfer/stock/stock_fixture.h"

#include "transfer/base/company_context.h"

namespace {

using namespace transfer::stock;
using transfer_test::Lines;
using transfer_test::StockFixture;

class NonSerialStockTransfer : public StockFixture {
protected:
    void Run(const NonSerialOptions& options)
    {
        NonSerialTransfer transfer(Target(), options, Reports());
        transfer.InsideProc_Serisiz();
    }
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
    Movement(QStringLiteral("T-A"), QStringLiteral("20240110"), QStringLiteral("G"), 10, 5);
    Movement(QStringLiteral("T-A"), QStringLiteral("20240210"), QStringLiteral("G"), 10, 7);
    Movement(QStringLiteral("T-A"), QStringLiteral("20240310"), QStringLiteral("C"), 15, 0);
    Movement(QStringLiteral("T-A"), QStringLiteral("20240410"), QStringLiteral("G"), 5, 9);
    struct Case {
        std::uint8_t method;
        bool detailed;
        Lines rows;
    };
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
    void StateHistory()
    {
        Card(QStringLiteral("T-A"));
        const int counted = Movement(QStringLiteral("T-A"), QStringLiteral("20241231"), QStringLiteral("G"), 10, 5);
        copied = Movement(QStringLiteral("T-A"), QStringLiteral("20250102"), QStringLiteral("C"), 3, 5);
        Movement(QStringLiteral("T-A"), QStringLiteral("20250103"), QStringLiteral("C"), 1, 5, 0,
                 QStringLiteral("BAGLANTI_NO=%1").arg(copied));
        Movement(QStringLiteral("T-A"), QStringLiteral("20240301"), QStringLiteral("G"), 4, 6, 1);
        const int other = Movement(QStringLiteral("T-A"), QStringLiteral("20250104"), QStringLiteral("C"), 2, 6, 1);
        Source(QStringLiteral(R"(
            INSERT INTO TBLSSATIRAC (INCKEYNO, ACIK1) VALUES (%1, 'COUNTED'), (%2, 'COPIED'), (%3, 'OTHER')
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
            INSERT INTO TBLKKHAREKET (TIP, STOK_KODU) VALUES (1, 'T-A'))")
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
        session->SetVorelk_Sube(static_cast<std::int16_t>(branch));
        session->InitDefaultValues();
        auto options = Dated<NonSerialOptions>();
        options.DinDepoPalsoYap = true;
        options.HareketKont = GetParam();
        Run(options);
    }
    int copied = 0;
};

TEST_P(LinkedRows, RerunsAndOtherBranchesLoseAndDoubleNothing)
{
    StateHistory();
    RunBranch(0);
    RunBranch(0);
    RunBranch(1);
    ASSERT_TRUE(errors.isEmpty()) << errors.join(QLatin1Char('\n')).toStdString();

    // Copied movements keep their own link; the contract number stays as it was.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT SUBE_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_HTUR, BAGLANTI_NO"
                                        " FROM TBLSTHAR WHERE STOK_KODU = 'T-A' ORDER BY SUBE_KODU, STHAR_TARIH")),
              (Lines{"0 G 10 A 0", "0 C 3 F 0", "0 C 1 F " + std::to_string(copied), "1 G 4 A 0", "1 C 2 F 0"}));
    const QString onMovement = QStringLiteral(" JOIN TBLSTHAR H ON H.INCKEYNO = %1 ORDER BY 1");
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, A.ACIK1 FROM TBLSSATIRAC A") +
                         onMovement.arg(QStringLiteral("A.INCKEYNO"))),
              (Lines{"2 OTHER", "3 COPIED"}));
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, A.DETAYKOD FROM TBLKALEMDETAY A") +
                         onMovement.arg(QStringLiteral("A.REFINCKEYNO"))),
              Lines{"3 D"});
    // Only the relation whose key names the movement's kind; the order line's stays behind.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, A.ANAHTAR FROM TBLFATKALEMILISKI A") +
                         onMovement.arg(QStringLiteral("A.SATIRINCKEYNO"))),
              Lines{"3 ABCDEFGHIJKLMNO1X"});
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT COUNT(*) FROM TBLFATKALEMILISKI")), Lines{"1"});
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, A.TUTAR FROM TBLHIZMETMALIYETFISTRA A") +
                         onMovement.arg(QStringLiteral("A.STHARINCKEYNO"))),
              Lines{"3 7"});
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, L.TUTAR, M.FISNO FROM TBLHIZMETMALIYETSTHARFISTRA A"
                                        " JOIN TBLHIZMETMALIYETFISTRA L ON L.INCKEYNO = A.MASINCKEYNO"
                                        " JOIN TBLHIZMETMALIYETFISMAS M ON M.INCKEYNO = L.MASINCKEYNO") +
                         onMovement.arg(QStringLiteral("A.STHARINCKEYNO"))),
              Lines{"3 7 H1"});
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK, A.BELGENO FROM TBLBKMSBISSTOKTRA A") +
                         onMovement.arg(QStringLiteral("A.HAREKET_ID"))),
              Lines{"3 E1"});
    // The cell balance and the cell movement of branch 0's copied exit survive branch 1's run.
    EXPECT_EQ(TargetRows(QStringLiteral(
                  "SELECT GC, NETMIKTAR, HTUR, I_YEDEK6, CASE WHEN STHARINC IS NULL THEN 1 ELSE 0 END FROM TBLDEPHAR"
                  " ORDER BY GC DESC")),
              (Lines{"G 10 A 1 1", "C 3 NULL 1 0"}));
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT H.STHAR_GCMIK FROM TBLDEPHAR A") +
                         onMovement.arg(QStringLiteral("A.STHARINC"))),
              Lines{"3"});
    // The new year's own rows are untouched.
    EXPECT_EQ(TargetRows(QStringLiteral("SELECT COUNT(*) FROM TBLSTHAR WHERE STOK_KODU = 'T-NEW'")), Lines{"2"});
}

INSTANTIATE_TEST_SUITE_P(MovementCheck, LinkedRows, testing::Bool());

} // namespace
