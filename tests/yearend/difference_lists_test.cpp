// The four difference lists over a compared company whose transferred amounts agree with its opening vouchers,
// with differences planted one at a time, by branch and by business unit, and the difference voucher they post.
#include "yearend/difference_fixture.h"
#include "yearend/difference_run.h"

#include "data/query_cache.h"
#include "erp/data_shortcuts.h"
#include "platform/exceptions.h"

namespace {

using namespace yearend;
using namespace yearend_test;

struct RunResult {
    QStringList heading;
    // Each difference row's cells as texts, amounts with two decimals.
    std::vector<QStringList> rows;
    bool totals = false;
    QStringList errors;
};

QString CellText(const ReportCell& cell)
{
    switch (cell.kind) {
    case ReportCell::Kind::Text: return cell.text;
    case ReportCell::Kind::Amount: return QString::number(cell.value, 'f', 2);
    case ReportCell::Kind::Number: return QString::number(cell.value, 'f', 0);
    }
    return {};
}

class DifferenceLists : public DifferenceCompany {
protected:
    RunResult Run(const std::function<DifferenceList()>& list, bool kayGec = false)
    {
        const auto target = transfer::TargetCheck::Run(Target, {}, true).target;
        RunResult result;
        DifferenceRunOptions options;
        options.basAy = 1;
        options.kayGec = kayGec;
        options.yuvBorcHesKod = QStringLiteral("659-01");
        options.yuvAlacakHesKod = QStringLiteral("649-01");
        DifferenceListRun run(*target, list(), options);
        DifferenceRunEvents events;
        events.heading = [&](const QStringList& texts) { result.heading = texts; };
        events.row = [&](const std::vector<ReportCell>& cells) {
            QStringList texts;
            for (const ReportCell& cell : cells)
                texts << CellText(cell);
            result.rows.push_back(texts);
        };
        events.totals = [&] { result.totals = true; };
        events.showError = [&](const QString& text) { result.errors << text; };
        run.Run(events);
        return result;
    }

    std::string Lines(const QString& sql)
    {
        QStringList lines;
        for (const auto& row : Rows(Target, sql))
            lines << row.join(QLatin1Char('|'));
        return lines.join(QLatin1Char('\n')).toStdString();
    }

    std::string Voucher()
    {
        return Lines(QStringLiteral("SELECT M.AY_KODU, M.MAS_FISNO, M.FISTIP, M.SUBE_KODU, F.SIRA, F.HES_KOD, F.BA, "
                                    "CAST(F.TUTAR AS VARCHAR(20)), CONVERT(VARCHAR(10), F.TARIH, 120) "
                                    "FROM TBLMUHMAS M JOIN TBLMUHFIS F ON F.AY_KODU = M.AY_KODU AND F.FISNO = "
                                    "M.MAS_FISNO WHERE M.FISTIP = 'M' ORDER BY M.MAS_FISNO, F.SIRA"));
    }
};

const std::function<DifferenceList()> Lists[] = {
    [] { return CustomerList({}); }, [] { return StockList({}); }, [] { return ChequeList(3); },
    [] { return ChequeList(0); },    [] { return BankList({}); },
};

TEST_F(DifferenceLists, AConsistentCompanyGivesNoRowInAnyListOrMode)
{
    for (const bool branches : {true, false}) {
        Mode(branches);
        for (const auto& list : Lists) {
            const RunResult result = Run(list);
            EXPECT_TRUE(result.rows.empty()) << branches << ": " << result.rows.front().join('|').toStdString();
            EXPECT_TRUE(result.totals);
            EXPECT_FALSE(result.heading.isEmpty());
        }
    }
}

TEST_F(DifferenceLists, CustomerDifferenceIsPostedOnceAndThenCounted)
{
    Exec(Target, QStringLiteral("UPDATE TBLMUHFIS SET TUTAR = 900 WHERE HES_KOD = '120-01'"));
    const RunResult first = Run(Lists[0], true);
    ASSERT_EQ(first.rows.size(), 1u);
    EXPECT_EQ(first.rows[0].join('|').toStdString(),
              "C1|Birinci Cari|120-01|Alıcılar|1000.00|0.00|1000.00|900.00|0.00|900.00|100.00|0");
    // The month's opening voucher holds number 1.
    const std::string voucher = "1|000000000000002|M|0|1|120-01|1|100.00000000|2025-01-01\n"
                                "1|000000000000002|M|0|2|649-01|2|100.00000000|2025-01-01";
    EXPECT_EQ(Voucher(), voucher);
    // The second run counts the first run's voucher: nothing is left to list or post, with the voucher or without.
    for (const bool post : {true, false}) {
        const RunResult again = Run(Lists[0], post);
        EXPECT_TRUE(again.rows.empty()) << again.rows.front().join('|').toStdString();
    }
    EXPECT_EQ(Voucher(), voucher);
    // Another list's voucher on the same account is not this list's correction.
    Exec(Target, QStringLiteral("UPDATE TBLMUHMAS SET MASACIK1 = 'STOK-MUHASEBE FARK İŞLEMİ' WHERE FISTIP = 'M'"));
    EXPECT_EQ(Run(Lists[0]).rows.size(), 1u);
}

// The customer and bank transfers copy the movements after the base date into the new year, beside the opening
// balances they write on the transfer date, the first day of the year; a movement of that same day too. Those
// copies are no opening balances: they count on neither side, and nor does the new year's own bank movement.
TEST_F(DifferenceLists, MovementsCopiedIntoTheNewYearCountOnNeitherSide)
{
    Exec(Target, QStringLiteral(R"(
        UPDATE TBLCAHAR SET TARIH = '2025-01-01', HAREKET_TURU = 'A' WHERE B_YEDEK1 = 1;
        INSERT INTO TBLCAHAR (CARI_KOD, TARIH, BORC, ALACAK, HAREKET_TURU, SUBE_KODU, B_YEDEK1) VALUES
            ('C1', '2025-01-01', 77, 0, 'B', 0, 1), ('C1', '2025-01-20', 0, 12, 'K', 0, 1);
        UPDATE TBLBNKHESTRA SET TARIH = '2025-01-01', YEDEK3 = 1 WHERE HARTURU = 0;
        INSERT INTO TBLBNKHESTRA (INCKEYNO, OTOINCKEYNO, VRNHESKODU, SUBE_KODU, TARIH, BA, TUTAR, HARTURU, YEDEK3)
        VALUES (90, 'H', 'H1', 0, '2025-01-01', 'A', 55, 0, 1);
        INSERT INTO TBLBNKHESTRA (VRNHESKODU, SUBE_KODU, TARIH, BA, TUTAR, HARTURU) VALUES ('H1', 0, '2025-01-05', 'B', 33, 0);
    )"));
    for (const bool branches : {true, false}) {
        Mode(branches);
        for (const auto& list : {Lists[0], Lists[4]}) {
            const RunResult result = Run(list);
            EXPECT_TRUE(result.rows.empty()) << branches << ": " << result.rows.front().join('|').toStdString();
        }
    }
    // An opening balance changed by 100 shows that 100 and nothing else.
    Exec(Target, QStringLiteral("UPDATE TBLCAHAR SET BORC = BORC + 100 WHERE HAREKET_TURU = 'A'"));
    const RunResult changed = Run(Lists[0]);
    ASSERT_EQ(changed.rows.size(), 1u);
    EXPECT_EQ(changed.rows[0][10], QStringLiteral("100.00"));
}

// With branch accounting a branch's first difference voucher of the month takes the branch's own numbers, so it
// cannot meet the head office's voucher of the same month and number.
TEST_F(DifferenceLists, ABranchsFirstVoucherOfTheMonthStartsWithItsBranchCode)
{
    Exec(Target, QStringLiteral("INSERT INTO TBLCAHAR (CARI_KOD, BORC, ALACAK, SUBE_KODU, B_YEDEK1) "
                                "VALUES ('C1', 0, 100, 1, 1)"));
    const RunResult result = Run(Lists[0], true);
    EXPECT_TRUE(result.errors.empty()) << result.errors.join('\n').toStdString();
    EXPECT_EQ(Voucher(), "1|000010000000001|M|1|1|120-01|2|100.00000000|2025-01-01\n"
                         "1|000010000000001|M|1|2|659-01|1|100.00000000|2025-01-01");
}

// A bank account is named by its name, or by its description where it has no name.
TEST_F(DifferenceLists, TheBankListNamesTheAccount)
{
    Exec(Target, QStringLiteral("INSERT INTO TBLBNKHESTRA (VRNHESKODU, SUBE_KODU, BA, TUTAR, HARTURU) "
                                "VALUES ('H1', 0, 'A', 40, 0)"));
    for (const auto& [set, name] : {std::pair{"HESAPISMI = 'Vadesiz TL', ACIKLAMA = NULL", "Vadesiz TL"},
                                    {"HESAPISMI = NULL, ACIKLAMA = 'Vadesiz'", "Vadesiz"}}) {
        Exec(Target, QStringLiteral("UPDATE TBLBNKHESSABIT SET %1 WHERE VRNHESKODU = 'H1'").arg(QLatin1String(set)));
        const RunResult result = Run(Lists[4]);
        ASSERT_EQ(result.rows.size(), 1u) << set;
        EXPECT_EQ(result.rows[0].mid(0, 2), (QStringList{QStringLiteral("H1"), QLatin1String(name)})) << set;
    }
}

// A planted difference of each list, found in its own area and group.
struct Planted {
    const char* name;
    int list;
    const char* plant;
    // The account, its difference, and the group in branch mode and in business-unit mode.
    const char* account;
    int accountColumn;
    int differenceColumn;
    const char* difference;
};

const Planted PlantedDifferences[] = {
    {"customer", 0, "INSERT INTO TBLCAHAR (CARI_KOD, BORC, ALACAK, SUBE_KODU, B_YEDEK1) VALUES ('C1', 0, 100, 1, 1)",
     "120-01", 2, 10, "-100.00"},
    {"bought stock", 1,
     "INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, SUBE_KODU) "
     "VALUES ('S1', 'C', 2, 5, 'A', 1)",
     "153-01", 0, 7, "-10.00"},
    {"customer notes", 2, "INSERT INTO TBLMSEN (SC_NO, SUBE_KODU, SC_YERI, TUTAR, YEDEK7) VALUES ('N3', 1, 'P', 25, 1)",
     "121-01", 0, 3, "25.00"},
    // Booked on the account of its currency: the account's last characters become the currency number.
    {"currency notes", 2,
     "INSERT INTO TBLMSEN (SC_NO, SUBE_KODU, SC_YERI, TUTAR, YEDEK7, YEDEK13, DOVTIP) VALUES ('N4', 1, 'P', 10, 1, 'E', 12)",
     "121-12", 0, 3, "10.00"},
    {"own cheques", 3, "INSERT INTO TBLBCEK (SC_NO, SUBE_KODU, SC_YERI, TUTAR, YEDEK7) VALUES ('B2', 1, 'C', 30, 1)",
     "103-01", 0, 3, "-30.00"},
    {"bank", 4, "INSERT INTO TBLBNKHESTRA (VRNHESKODU, SUBE_KODU, BA, TUTAR, HARTURU) VALUES ('H1', 1, 'A', 40, 0)",
     "102-01", 2, 10, "-40.00"},
};

class PlantedDifference : public DifferenceLists, public testing::WithParamInterface<Planted> {};

TEST_P(PlantedDifference, IsFoundInItsOwnAreaByBranchAndByBusinessUnit)
{
    const Planted& planted = GetParam();
    Exec(Target, QLatin1String(planted.plant));
    for (const bool branches : {true, false}) {
        SCOPED_TRACE(branches ? "by branch" : "by business unit");
        Mode(branches);
        for (int list = 0; list < static_cast<int>(std::size(Lists)); ++list) {
            const RunResult result = Run(Lists[list]);
            if (list != planted.list) {
                EXPECT_TRUE(result.rows.empty()) << list;
                continue;
            }
            ASSERT_EQ(result.rows.size(), 1u);
            const QStringList& row = result.rows[0];
            EXPECT_EQ(row[planted.accountColumn], QLatin1String(planted.account));
            EXPECT_EQ(row[planted.differenceColumn], QLatin1String(planted.difference));
            // The movement lies in branch 1 of business unit 0.
            EXPECT_EQ(row.last(), branches ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(DifferenceLists, PlantedDifference, testing::ValuesIn(PlantedDifferences),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

} // namespace

namespace {

TEST_F(DifferenceLists, EqualStockRowsOfBothPartsAddUpAndSumsThatAgreeToSixDecimalsShowNothing)
{
    // A finished item valued on the same account, with the same value, as the bought item: two equal rows.
    Exec(Target, QStringLiteral(R"(
        INSERT INTO TBLSTSABIT (STOK_KODU, MUH_DETAYKODU) VALUES ('S3', 0);
        INSERT INTO TBLSTSABITEK (STOK_KODU, TUR, MGRUP) VALUES ('S3', 'M', 'G2');
        INSERT INTO TBLMALIGRUP (GRUPKOD, MAMULHESKOD) VALUES ('G2', '153-01');
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, SUBE_KODU)
            VALUES ('S3', 'G', 10, 5, 'A', 0);
        UPDATE TBLMUHFIS SET TUTAR = 100 WHERE HES_KOD = '153-01';
        INSERT INTO TBLMUPLAN (HESAP_KODU, HS_ADI, AGM) VALUES ('120-02', 'Alıcılar 2', 'M');
        INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, M_KOD) VALUES ('C2', 'İkinci', '120-02'), ('C3', 'Üçüncü', '120-02');
        INSERT INTO TBLCAHAR (CARI_KOD, BORC, ALACAK, SUBE_KODU, B_YEDEK1) VALUES ('C2', 0.1, 0, 0, 1), ('C3', 0.2, 0, 0, 1);
        INSERT INTO TBLMUHFIS (AY_KODU, FISNO, SIRA, HES_KOD, TARIH, BA, TUTAR, SUBE_KODU)
            VALUES (1, '000000000000001', 7, '120-02', '2025-01-01', '1', 0.3, 0);)"));
    for (const bool branches : {true, false}) {
        Mode(branches);
        EXPECT_TRUE(Run(Lists[1]).rows.empty());
        EXPECT_TRUE(Run(Lists[0], true).rows.empty());
    }
    EXPECT_EQ(Voucher(), "");
}

TEST_F(DifferenceLists, AnAccountSharedByTwoCustomersShowsToplu)
{
    Exec(Target,
         QStringLiteral("INSERT INTO TBLCASABIT (CARI_KOD, CARI_ISIM, M_KOD) VALUES ('C4', 'Dördüncü', '120-01');"
                        "UPDATE TBLMUHFIS SET TUTAR = 999 WHERE HES_KOD = '120-01'"));
    const RunResult result = Run(Lists[0]);
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0].mid(0, 3), (QStringList{QStringLiteral("TOPLU"), QString(), QStringLiteral("120-01")}));
}

TEST_F(DifferenceLists, AFailedVoucherLineLeavesNoHalfVoucherAndSaysSo)
{
    FailSecondVoucherLine();
    Exec(Target, QStringLiteral("UPDATE TBLMUHFIS SET TUTAR = 900 WHERE HES_KOD = '120-01'"));
    RunResult result;
    EXPECT_ANY_THROW(result = Run(Lists[0], true));
    EXPECT_EQ(Voucher(), "");
    EXPECT_EQ(Value(Target, QStringLiteral("SELECT COUNT(*) FROM TBLMUHMAS WHERE FISTIP = 'M'")), QStringLiteral("0"));
    EXPECT_EQ(Value(Target, QStringLiteral("SELECT COUNT(*) FROM TBLMUHFIS")), QStringLiteral("6"));
}

TEST_F(DifferenceLists, ByBusinessUnitTheVoucherGoesToTheUnitsHeadOffice)
{
    Mode(false);
    Exec(Target, QStringLiteral("UPDATE TBLSUBELER SET MERKEZMI = 'H' WHERE SUBE_KODU = 0;"
                                "UPDATE TBLSUBELER SET MERKEZMI = 'E' WHERE SUBE_KODU = 1;"
                                "UPDATE TBLMUHFIS SET TUTAR = 650 WHERE HES_KOD = '102-01'"));
    ASSERT_EQ(Run(Lists[4], true).rows.size(), 1u);
    // Without branch accounting the month's numbers are shared: the opening voucher holds number 1.
    EXPECT_EQ(Voucher(), "1|000000000000002|M|1|1|102-01|1|50.00000000|2025-01-01\n"
                         "1|000000000000002|M|1|2|649-01|2|50.00000000|2025-01-01");
}

} // namespace
