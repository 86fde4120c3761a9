// Payment plans, configured-stock prices, risk amounts and number texts of documents.
#include "documents/lines/payment_plans.h"
#include "documents/lines/rules_fixture.h"

#include "data/query.h"
#include "documents/lines/lines.h"

namespace {

using namespace documents;
using namespace Qt::StringLiterals;

// Checks the money rules around a document: due dates and amounts of a payment plan, the price of
// a configured stock, risk amounts, number texts and the cost of a line. Each database test
// inserts its own small set of rows, calls the rule with a fresh query and compares exact figures.
// Parameters reach the rules in three ways, through a PARAM, through the session, or through Set,
// and several tests change one between calls to show its effect.
const QString Ornek = u"ORNEK"_s;

platform::TDateTime Day(int year, int month, int day)
{
    return platform::TDateTime::FromDate(year, month, day);
}

class PaymentPlans : public documents_test::RulesFixture {
protected:
    // Reduces a plan to pairs of date and amount. An unreadable plan looks the same here as one
    // without rows, so failure has to be tested on OdemePlaniVadeleri directly.
    std::vector<std::pair<platform::TDateTime, double>> Plan(const TUstBilgiler& ust, const PARAM& prm = {})
    {
        data::TXQuery query;
        const auto rows = OdemePlaniVadeleri(query, ust, prm, 2);
        std::vector<std::pair<platform::TDateTime, double>> result;
        if (rows)
            for (const TOdemeVadesi& row : *rows)
                result.emplace_back(row.Tarih, row.Tutar);
        return result;
    }
};

TEST_F(PaymentPlans, TheLastDueDateTakesWhatThePercentagesLeave)
{
    // The shares of P30 add up to only 90 percent, which leaves a remainder for its last row to
    // take.
    Exec(Ornek, uR"(
        INSERT INTO TBLCAODETRA (ODEKOD, SIRANO, VADETIPI, GUN, ORAN, I_YEDEK1) VALUES
            ('P30', 1, 0, 0, 30, 0), ('P30', 2, 0, 0, 30, 0), ('P30', 3, 0, 0, 30, 0),
            ('PMIX', 1, 1, 10, 50, 0), ('PMIX', 2, 2, 15, 25, 0), ('PMIX', 3, 3, 0, 15, 1), ('PMIX', 4, 5, 0, 10, 0),
            ('PEND', 1, 4, 5, 100, 2))"_s);
    TUstBilgiler ust;
    ust.OdeKod = u"P30"_s;
    ust.Tarih = Day(2024, 1, 31);
    // Two rows take 30 percent of 1000, and the last takes 1000 - 600 = 400. February is cut to 29
    // but March returns to 31, so the day comes from the document and not from the due date
    // before.
    ust.GenelToplam = 1000;
    // The document's day in each month, at most the month's last.
    EXPECT_EQ(Plan(ust), (std::vector<std::pair<platform::TDateTime, double>>{
                             {Day(2024, 1, 31), 300}, {Day(2024, 2, 29), 300}, {Day(2024, 3, 31), 400}}));
    const auto rows = [&] {
        data::TXQuery query;
        return OdemePlaniVadeleri(query, ust, PARAM{}, 2);
    }();
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->at(1).VadeTarihi, u"29.02.2024"_s);
    EXPECT_EQ(rows->at(1).Oran, 30);

    // VAT and special consumption tax leave the total when the special code asks.
    prm.KDV_OZEL_KODU = u'V';
    prm.KDV_AYRILSIN = u'E';
    prm.Otv_Ayrilsin = u'E';
    ust.Kod2 = u'V';
    ust.KDV = 180;
    ust.OTV = 20;
    // The total falls to 1000 - 180 - 20 = 800. Two rows take 240 each and the last gets 320.
    EXPECT_EQ(Plan(ust, prm).back().second, 320);

    // The previous due date plus days, a day of the month, a month's end, and the document's payment days.
    ust.OdeKod = u"PMIX"_s;
    ust.Tarih = Day(2024, 1, 10);
    ust.OdemeGunu = 45;
    // Called without prm, so the taxes stay in and the shares are of 1000. The last date is 10
    // January plus 45 days, earlier than the one before it: rows keep the plan's order, not that
    // of the dates.
    EXPECT_EQ(Plan(ust),
              (std::vector<std::pair<platform::TDateTime, double>>{
                  {Day(2024, 1, 20), 500}, {Day(2024, 2, 15), 250}, {Day(2024, 4, 30), 150}, {Day(2024, 2, 24), 100}}));
    ust.OdeKod = u"PEND"_s;
    EXPECT_EQ(Plan(ust), (std::vector<std::pair<platform::TDateTime, double>>{{Day(2024, 4, 5), 1000}}));
    // A plan that cannot be read gives no list.
    Exec(Ornek, u"DROP VIEW CAODETRA"_s);
    data::TXQuery query;
    EXPECT_FALSE(OdemePlaniVadeleri(query, ust, prm, 2));
}

TEST_F(PaymentPlans, AConfiguredStockCostsTheSumOfItsFeatureValues)
{
    Exec(Ornek, uR"(
        INSERT INTO TBLESNYAPTRA (YAPKOD, OZKOD, DEGERKOD) VALUES ('Y1', 'RENK', 'KRM'), ('Y1', 'BEDEN', '40');
        INSERT INTO TBLESNOZFIYAT (STOK_KODU, OZKOD, DEGERKOD, A_S, FIYATNO, DOVIZ_TIPI, BASTAR, FIYAT) VALUES
            ('AYK', 'RENK', 'KRM', 'S', 1, 0, '2024-01-01', 10), ('AYK', 'RENK', 'KRM', 'S', 1, 0, '2024-06-01', 12),
            ('AYK', 'BEDEN', '40', 'S', 1, 0, '2024-01-01', 5), ('AYK', 'BEDEN', '40', 'S', 2, 0, '2024-01-01', 7))"_s);
    data::TXQuery query;
    // The rows are already in place, but until the session says configured stocks are in use the
    // price is 0.
    EXPECT_EQ(EsnekYapFiyatGetir(query, u"AYK"_s, u"Y1"_s, {}, 0, 0, u'S', Day(2024, 3, 1)), 0);
    session->SetEsnekYapVarMi(true);
    // In March the colour costs 10 and the size 5. Price number 0 gives the same as number 1 here,
    // and the 7 of number 2 is not added.
    EXPECT_EQ(EsnekYapFiyatGetir(query, u"AYK"_s, u"Y1"_s, {}, 0, 0, u'S', Day(2024, 3, 1)), 15);
    // By July the row starting in June replaces the colour's 10 with 12, hence 12 + 5 = 17.
    EXPECT_EQ(EsnekYapFiyatGetir(query, u"AYK"_s, u"Y1"_s, {}, 0, 1, u'S', Day(2024, 7, 1)), 17);
    // Only the size has a second price; a feature without one adds nothing and does not fail the
    // whole sum.
    EXPECT_EQ(EsnekYapFiyatGetir(query, u"AYK"_s, u"Y1"_s, {}, 0, 2, u'S', Day(2024, 3, 1)), 7);
    EXPECT_EQ(EsnekYapFiyatGetir(query, u"AYK"_s, QString(), {}, 0, 1, u'S', Day(2024, 3, 1)), 0);
}

TEST_F(PaymentPlans, RiskAmountsAndNumberTexts)
{
    EXPECT_EQ(RiskLimitTutari(TAltFat::afSSip, 1000, 10), 0);
    Set("FATURA", "RISKLIMITORAN", "500");
    EXPECT_EQ(RiskLimitTutari(TAltFat::afSSip, 1000, 10), 100);
    // The call before takes 10 percent of the 1000 passed in. With 0 passed, the parameter's 500
    // takes its place and gives 50.
    EXPECT_EQ(RiskLimitTutari(TAltFat::afSSip, 0, 10), 50);
    EXPECT_EQ(RiskLimitTutari(TAltFat::afSFat, 1000, 10), 0);

    QString text;
    struct Case {
        int decimals;
        bool zero;
        bool fixed;
        double value;
        const char* expected;
    };
    // An unfixed value drops trailing zeros, a fixed one is padded to its decimals, and -1 keeps
    // the decimals the value has. A zero gives an empty text unless zeros are asked for.
    for (const Case& c : {Case{0, false, false, 0, ""},
                          {0, true, false, 0, "0"},
                          {0, false, false, 1234.5, "1.235"},
                          {2, false, true, 1234.5, "1.234,50"},
                          {2, false, false, 1234.5, "1.234,5"},
                          {-1, false, false, 0.125, "0,125"}})
        EXPECT_EQ(SayiFormatla(c.decimals, c.zero, c.fixed, text, c.value), QString::fromUtf8(c.expected))
            << c.decimals << c.zero << c.fixed << c.value;
}

TEST_F(PaymentPlans, ALineIsCostedByTheParametersMethodAndKeepsItsCost)
{
    // The September entry lies after the costing date of 30 June, and its price of 99 stands out
    // if the date limit is ever lost.
    Exec(Ornek, uR"(
        INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('MLY', 'Maliyetli');
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_GCKOD, STHAR_TARIH, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, SUBE_KODU) VALUES
            ('MLY', 'G', '2024-02-01', 1, 7.5, 'A', 0), ('MLY', 'G', '2024-03-01', 1, 8.25, 'A', 0),
            ('MLY', 'G', '2024-09-01', 1, 99, 'A', 0))"_s);
    const auto doc = Make(TAltFat::afSFat);
    const TGnlFat& fat = *doc;
    TGnlKalem line;
    line.STra_KOD = u"MLY"_s;
    data::TXQuery query;
    // The last entry's net price up to the date.
    prm.MALIYET_TIPI = u'E';
    EXPECT_EQ(KalemMaliyetGetir(false, query, prm, fat, 0, 1, line, Day(2024, 6, 30)), 8.25);
    // The cost found is also written to the line, which is why the line cannot be passed as const.
    EXPECT_EQ(line.Yed_Bf, 8.25);
    // Over the period totals a stock without a row costs nothing, or what the line keeps.
    prm.MALIYET_TIPI = u'C';
    EXPECT_EQ(KalemMaliyetGetir(false, query, prm, fat, 0, 1, line, Day(2024, 6, 30)), 7.5);
    line.STra_KOD = u"BOS"_s;
    line.Yed_Bf = 4;
    // Finding no cost must leave Yed_Bf at 4, or the next call, which asks for the kept cost,
    // would have nothing to fall back on.
    EXPECT_EQ(KalemMaliyetGetir(false, query, prm, fat, 0, 1, line, Day(2024, 6, 30)), 0);
    EXPECT_EQ(KalemMaliyetGetir(true, query, prm, fat, 0, 1, line, Day(2024, 6, 30)), 4);
}

} // namespace
