// The unit cost or price by kind number, from the stock's card and movements.
#include "costing/cost_price.h"
#include "costing/valuation_fixture.h"
#include "data/query.h"

namespace costing_test {

namespace {

using namespace costing;

// A stock card row: sales prices 100 to 400 in price unit 2 (3 of 4), VAT 18, purchase price 40, currency
// prices 5 and 6, entry and exit totals 25 and 15.
QString Card(const char* unit = "2", int vat = 18)
{
    // The server builds this row from constants, so the card prices need no stock table. The
    // totals 25 and 15 agree with the movements in History: 10 + 10 + 5 in and 15 out.
    return QStringLiteral("SELECT 100 SATIS_FIAT1, 200 SATIS_FIAT2, 300 SATIS_FIAT3, 400 SATIS_FIAT4, '%1' FIAT_BIRIMI,"
                          " 3 PAY_1, 4 PAYDA_1, 5 PAY2, 0 PAYDA2, %2 KDV_ORANI, 40 ALIS_FIAT1, 5 DOV_ALIS_FIAT,"
                          " 6 DOV_SATIS_FIAT, 25 Top_Giris_mik, 15 Top_cikis_mik")
        .arg(QLatin1String(unit))
        .arg(vat);
}

// Net and gross prices differ by 1 in each entry, so a kind that reads the wrong column gives a
// wrong number. The last entry comes after the exit, which sets the weighted average, 165 / 25 =
// 6.6, apart from the moving one, (5 x 6 + 5 x 9) / 10 = 7.5.
const char* const History = R"(
    INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('X', 'Deneme')
    INSERT INTO TBLSTSABITEK (STOK_KODU, SON_SATAL_FIAT) VALUES ('X', 12.5)
    INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_IAF, STHAR_HTUR)
    SELECT 'X', '20240110', 'G', 10, 5, 6, 0, 'H'
    UNION ALL SELECT 'X', '20240210', 'G', 10, 7, 8, 0, 'H'
    UNION ALL SELECT 'X', '20240310', 'C', 15, 8, 8, 0, 'H'
    UNION ALL SELECT 'X', '20240410', 'G', 5, 9, 10, 0, 'H'
    INSERT INTO TBLSTOKFIAT (STOKKODU, A_S, BASTAR, FIYAT1) SELECT 'X', 'A', '20240101', 90
    UNION ALL SELECT 'X', 'S', '20240101', 80
    INSERT INTO TBLSTOKFIAT (STOKKODU, A_S, FIYATGRUBU, BASTAR, FIYAT1) VALUES ('X', 'S', 'G1', '20240101', 60)
    INSERT INTO TBLCASABIT (CARI_KOD, FIYATGRUBU) SELECT 'C1', 'G1' UNION ALL SELECT 'C2', NULL)";

// The quantity and age that the call hands back are dropped here. toValue is the quantity that
// kinds 3 and 4 price: 8 of the 10 left in stock.
double Kind(int kind, const QString& card, const DocumentContext* context = nullptr, double toValue = 8)
{
    data::TXQuery query;
    query.SetSQL(card);
    query.Open();
    TMaliyetKatmanListesi layers;
    double quantity = 0;
    double age = 0;
    return MaliyetFiyatBul(kind, QStringLiteral("X"), query, layers, BosTarih, Day(12, 31), quantity, age, toValue, 0,
                           context);
}

} // namespace

using CostByKind = ValuationFixture;

TEST_F(CostByKind, KindNumbersSelectTheCostOrPrice)
{
    Exec(QLatin1String(History));
    // Kinds 3 and 4 price the next 8 to leave. Oldest first takes 5 at 7 and 3 at 9, 62 / 8 =
    // 7.75; newest first takes 5 at 9 and 3 of the January rest at 5, 60 / 8 = 7.5. Kinds 8 and 11
    // scale the card's 100 and 400 by 3 / 4.
    const std::pair<int, double> kinds[] = {
        {1, 6.6},
        {2, 7.5},
        {3, (5 * 7 + 3 * 9) / 8.0},
        {4, (5 * 9 + 3 * 5) / 8.0},
        {5, 9},
        {6, 10},
        {7, 40},
        {8, 75},
        {11, 300},
        {12, 75 * 1.18},
        {16, 5},
        {17, 6},
        {18, 0},
        {19, 7.5},
        {20, 12.5},
        {0, 0},
        {21, 0},
    };
    for (const auto& [kind, expected] : kinds)
        EXPECT_NEAR(Kind(kind, Card()), expected, 1e-9) << "kind " << kind;

    // Price unit 3 has no denominator here; an unknown unit and a VAT rate of 0 give nothing.
    EXPECT_DOUBLE_EQ(Kind(8, Card("3")), 0);
    // Price unit 1 takes the card price as it stands, without a fraction.
    EXPECT_DOUBLE_EQ(Kind(8, Card("1")), 100);
    EXPECT_DOUBLE_EQ(Kind(9, Card("X")), 0);
    EXPECT_DOUBLE_EQ(Kind(13, Card("1", 0)), 0);
}

TEST_F(CostByKind, ADocumentLineTakesItsPricesFromThePriceList)
{
    Exec(QLatin1String(History));
    const DocumentContext plain{1, QStringLiteral("C2"), QStringLiteral("C1"), Day(3, 15)};
    // A document of kind 5 prices for its alternative customer, whose group is G1.
    const DocumentContext alternative{5, QStringLiteral("C2"), QStringLiteral("C1"), Day(3, 15)};
    // With a document the price list goes before the card: the 'A' row's 90 replaces the card's
    // 40.
    EXPECT_DOUBLE_EQ(Kind(7, Card(), &plain), 90);
    EXPECT_DOUBLE_EQ(Kind(8, Card("1"), &plain), 80);
    EXPECT_DOUBLE_EQ(Kind(8, Card("1"), &alternative), 60);
    // A list price passes through the same unit fraction and VAT as a card price: 80 x 3 / 4 x
    // 1.18 = 70.8.
    EXPECT_DOUBLE_EQ(Kind(12, Card("2"), &plain), 80 * 0.75 * 1.18);
    // Under 'H' the document no longer leads to the price list, so the card's 40 comes back.
    session->SetFiat_Sistemi(QLatin1Char('H'));
    EXPECT_DOUBLE_EQ(Kind(7, Card(), &plain), 40);
}

TEST_F(CostByKind, LastEntryPriceSkipsTransfersWhenDepotsAreTracked)
{
    // The exit at 99 is the newest movement and must not be taken for an entry. The transfer 'B'
    // carries no gross price, so choosing it shows up as a gross of 0.
    Exec(QStringLiteral(R"(
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_BF, STHAR_IAF,
                              STHAR_HTUR)
        SELECT 'X', '20240105', 'G', 1, 3, 4, 0, 'H'
        UNION ALL SELECT 'X', '20240205', 'G', 1, 5, 6, 7, 'L'
        UNION ALL SELECT 'X', '20240305', 'G', 1, 8, 0, 0, 'B'
        UNION ALL SELECT 'X', '20240405', 'C', 1, 99, 99, 99, 'H')"));
    struct Case {
        char depots;
        char special;
        double net;
        double gross;
    };
    // Under special costing a return entry is priced at its alternative cost.
    const Case cases[] = {{'H', 'H', 8, 0}, {'E', 'H', 5, 6}, {'E', 'E', 7, 6}};
    // With depots tracked the search falls back to the February return: net 5, or its STHAR_IAF of
    // 7 under special costing, while the gross price stays 6.
    for (const Case& c : cases) {
        session->SetLocal_Depo(QLatin1Char(c.depots));
        session->SetOzelMaliyet(QLatin1Char(c.special));
        EXPECT_DOUBLE_EQ(SonGirisFiati(LastEntryNetPrice, QStringLiteral("X"), BosTarih, Day(12, 31)), c.net)
            << c.depots << c.special;
        EXPECT_DOUBLE_EQ(SonGirisFiati(LastEntryGrossPrice, QStringLiteral("X"), BosTarih, Day(12, 31)), c.gross)
            << c.depots << c.special;
    }
    // No entry lies in this range, and an earlier one does not stand in for it.
    EXPECT_DOUBLE_EQ(SonGirisFiati(LastEntryNetPrice, QStringLiteral("X"), Day(6, 1), Day(12, 31)), 0);
}

} // namespace costing_test
