// The company's valuation routines: FIFO and LIFO layers and prices, the monthly weighted average, and the
// exchange rate of a day.
#include "schema/ready_company.h"

#include <gtest/gtest.h>

namespace {

using testing_support::CompanyKind;
using testing_support::ReadyCompany;

// January in 10 at 5, February in 10 at 7, March out 15, April in 5 at 9, all at the head office.
const char* const InOutIn = R"(
    INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('X', 'Deneme')
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, DEPO_KODU)
    SELECT 'X', '20240110', 'G', 10, 5, 'H', 1
    UNION ALL SELECT 'X', '20240210', 'G', 10, 7, 'H', 1
    UNION ALL SELECT 'X', '20240310', 'C', 15, 8, 'H', 1
    UNION ALL SELECT 'X', '20240410', 'G', 5, 9, 'H', 1)";

// Runs LIFOFIFO for item X from April to the end of 2024 and returns pairs of quantity and unit
// price. A fifo of "E" uses up the oldest layers first and "H" the newest. Mode "P" asks for the
// price of 8 units, while the default "X" lists the layers that are left.
std::vector<std::pair<double, double>> Layers(ReadyCompany& company, const char* fifo, const char* mode = "X")
{
    // The doubled quotes carry the filter Stok_Kodu = 'X' inside an SQL string. The quantity is 8
    // in price mode and 0 otherwise.
    const auto rows =
        company.Rows(QStringLiteral("EXEC LIFOFIFO 'Stok_Kodu = ''X''', '20240401', '20241231', '%1', "
                                    "%2, '%3', 0, 0, 'E', 'H', 'T', 0, 'E'")
                         .arg(QLatin1String(mode), QLatin1String(*mode == 'P' ? "8" : "0"), QLatin1String(fifo)));
    std::vector<std::pair<double, double>> layers;
    // In layer mode just the rows marked G in the second column are kept; in price mode each row
    // is taken. The quantity is read from column 3 and the price from column 0, the reverse of
    // their order in the pair.
    for (const auto& row : rows.rows)
        if (*mode == 'P' || row[1].ToString() == QLatin1String("G"))
            layers.push_back({row[3].ToDouble(), row[0].ToDouble()});
    return layers;
}

TEST(StockValuation, ExitsConsumeTheOldestOrNewestLayers)
{
    ReadyCompany company(CompanyKind::Empty);
    company.Db().Run(InOutIn);

    using Layer = std::vector<std::pair<double, double>>; // quantity, unit price
    // The exit of 15 takes 10 at 5 and then 5 at 7, which leaves 5 at 7 beside the April entry of
    // 5 at 9. Newest first, it takes 10 at 7 and 5 at 5, which leaves 5 at 5. April's entry stays
    // whole both times, because it comes after the exit.
    EXPECT_EQ(Layers(company, "E"), (Layer{{5, 7}, {5, 9}}));
    EXPECT_EQ(Layers(company, "H"), (Layer{{5, 5}, {5, 9}}));
    // Price mode values 8 units as the next exit would take them.
    EXPECT_EQ(Layers(company, "E", "P"), (Layer{{8, (5 * 7 + 3 * 9) / 8.0}}));
    // Newest first, 8 units take the 5 at 9 and 3 of the 5 at 5: (45 + 15) / 8 = 7.5. Oldest first
    // they come to (35 + 27) / 8 = 7.75.
    EXPECT_EQ(Layers(company, "H", "P"), (Layer{{8, (5 * 9 + 3 * 5) / 8.0}}));
}

TEST(StockValuation, AnExitBeyondTheLayersIsCoveredByLaterEntries)
{
    ReadyCompany company(CompanyKind::Empty);
    company.Db().Run(R"(
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR)
        SELECT 'X', '20240105', 'C', 4, 8, 'H'
        UNION ALL SELECT 'X', '20240110', 'G', 10, 5, 'H')");
    // The exit of 4 on the 5th finds no stock and is taken from the entry of the 10th, so 10 - 4 =
    // 6 units at 5 remain.
    EXPECT_EQ(Layers(company, "E"), (std::vector<std::pair<double, double>>{{6, 5}}));
}

TEST(StockValuation, MonthlyAverageCarriesEachMonthsBalance)
{
    ReadyCompany company(CompanyKind::Empty);
    company.Db().Run(InOutIn);
    // March ends at the average of January and February; April adds 5 at 9 to the 5 left at 6.
    const std::pair<const char*, double> cases[] = {
        {"'M', 'X', '20240301', '20240331'", 6.0}, {"'B', 'X', '20240301', '20240331'", 5.0},
        {"'M', 'X', '20240401', '20240430'", 7.5}, {"'B', 'X', '20240401', '20240430'", 10.0},
        {"'M', 'Y', '20240401', '20240430'", 0.0},
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_DOUBLE_EQ(
            company.Value(QStringLiteral("SELECT DBO.AGIRLIKLIORTALAMA(%1, 'H', 'H', 0, 'E')").arg(arguments))
                .ToDouble(),
            expected)
            << arguments;
}

TEST(StockValuation, RateOfADayFallsBackToTheLatestEarlierOrFirstLaterRate)
{
    ReadyCompany company(CompanyKind::Empty);
    company.Db().Run(R"(
        INSERT INTO VORELK..KUR (SIRA, ISIM, BIRIM) VALUES (7, 'Yen', 100)
        INSERT INTO VORELK..YTLDOVIZ (SIRA, TARIH, DOV_ALIS, DOV_SATIS)
        SELECT 7, '20240105', 20, 21 UNION ALL SELECT 7, '20240110', 22, 23)");
    // Rates are divided by the currency's unit, so 20 for 100 yen gives 0.20. The third argument
    // picks buying (1) or selling (2). The 7th has no rate and takes the 5th's; the 1st precedes
    // both rates and takes the 5th's too. With 1 as the last argument the 7th gives 0 instead of
    // falling back, as does currency 8, which has no rates.
    const std::pair<const char*, double> cases[] = {
        {"7, '20240107', 1, 0", 0.20}, {"7, '20240107', 2, 0", 0.21}, {"7, '20240101', 1, 0", 0.20},
        {"7, '20240110', 1, 0", 0.22}, {"7, '20240107', 1, 1", 0.0},  {"8, '20240107', 1, 0", 0.0},
    };
    for (const auto& [arguments, expected] : cases)
        EXPECT_DOUBLE_EQ(company.Value(QStringLiteral("SELECT DBO.KURBUL(%1)").arg(arguments)).ToDouble(), expected)
            << arguments;
}

} // namespace
