// The unit costs of a stock by each costing method, over small stock histories of the head office.
#include "core/messages.h"
#include "core/session.h"
#include "costing/average_cost.h"
#include "costing/layer_cost.h"
#include "costing/movement_table.h"
#include "costing/valuation_fixture.h"

#include <functional>

namespace costing_test {

namespace {

using namespace costing;

// January in 10 at 5, February in 10 at 7, March out 15, then an entry of 5 at 9 on the given day.
QString InOutIn(const char* lastEntry = "20240410")
{
    // Only the date of the last entry varies. Moving it into March puts it in the same month as
    // the exit, which changes the monthly average but not the moving one.
    return QStringLiteral(R"(
        INSERT INTO TBLSTSABIT (STOK_KODU, STOK_ADI) VALUES ('X', 'Deneme')
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, DEPO_KODU)
        SELECT 'X', '20240110', 'G', 10, 5, 'H', 1
        UNION ALL SELECT 'X', '20240210', 'G', 10, 7, 'H', 1
        UNION ALL SELECT 'X', '20240310', 'C', 15, 8, 'H', 1
        UNION ALL SELECT 'X', '%1', 'G', 5, 9, 'H', 1)")
        .arg(QLatin1String(lastEntry));
}

// The methods return the unit cost and hand back the balance through a reference; the pair lets
// one table drive them all.
struct Valuation {
    double cost;
    double quantity;
};

using Method = std::function<Valuation(platform::TDateTime to)>;

// Each wrapper starts with a fresh record, so nothing that one valuation leaves in it can reach
// the next.
Valuation Weighted(platform::TDateTime to)
{
    TMaliyetKaydi record;
    Valuation result{};
    result.cost = AgirlikliOrtalamaMaliyet(QStringLiteral("X"), result.quantity, record, BosTarih, to);
    return result;
}

Valuation Moving(platform::TDateTime to)
{
    TMaliyetKaydi record;
    Valuation result{};
    result.cost = HareketliOrtalamaMaliyet(QStringLiteral("X"), result.quantity, record, BosTarih, to);
    return result;
}

// The company-currency cost is dropped here; the test of the currency accounting setting checks
// it.
Valuation Monthly(platform::TDateTime to)
{
    TMaliyetKaydi record;
    Valuation result{};
    double currencyCost = 0;
    result.cost =
        AylikAgirlikliOrtalamaMaliyet(QStringLiteral("X"), result.quantity, currencyCost, BosTarih, to, record);
    return result;
}

// The 10 and 0 are the entry and exit quantities that the layer methods check before valuing.
// Their difference is the balance that InOutIn leaves, and with 0 and 0 the result would be 0.
Valuation Layers(bool fifo, platform::TDateTime to)
{
    TMaliyetKaydi record;
    TMaliyetKatmanListesi layers;
    Valuation result{};
    double age = 0;
    result.cost = (fifo ? FifoMaliyet : LifoMaliyet)(QStringLiteral("X"), result.quantity, age, BosTarih, to, false, 10,
                                                     0, layers, record, false);
    return result;
}

} // namespace

using CostValuation = ValuationFixture;

// All five methods run over one history, so the differences between the results come from the
// methods alone.
TEST_F(CostValuation, ValuesAStockByEachMethodFromEitherMovementTable)
{
    Exec(InOutIn());
    const std::pair<const char*, Method> methods[] = {{"weighted", Weighted},
                                                      {"moving", Moving},
                                                      {"monthly", Monthly},
                                                      {"fifo", [](auto to) { return Layers(true, to); }},
                                                      {"lifo", [](auto to) { return Layers(false, to); }}};
    // Weighted divides all entries: 165 / 25 = 6.6. Moving and monthly reach 6 after February,
    // keep 5 x 6 = 30 after the exit and add 45: 75 / 10 = 7.5. FIFO keeps 5 at 7 and 5 at 9, 80 /
    // 10 = 8; LIFO keeps 5 at 5 and 5 at 9, 70 / 10 = 7.
    const double expected[] = {6.6, 7.5, 7.5, 8, 7};
    // Version 5.0.10 reads the movements with their cost, earlier versions the plain movements.
    for (const std::uint16_t minor : {0, 10}) {
        // The loop value goes into the release number, while major and minor stay at 5.0, so the
        // two rounds are 5.0.0 and 5.0.10.
        session->OnayliVer().SetMajor(5);
        session->OnayliVer().SetMinor(0);
        session->OnayliVer().SetRelease(minor);
        for (std::size_t index = 0; index < std::size(methods); ++index) {
            const Valuation valuation = methods[index].second(Day(12, 31));
            EXPECT_NEAR(valuation.cost, expected[index], 1e-9) << methods[index].first << " release " << minor;
            // Every method must report the same balance, 25 - 15, whatever cost it finds.
            EXPECT_DOUBLE_EQ(valuation.quantity, 10) << methods[index].first;
        }
    }
}

TEST_F(CostValuation, MonthlyAverageCountsTheEndDateAndTheDatabaseFunctionAgrees)
{
    struct Case {
        const char* lastEntry;
        platform::TDateTime to;
        double moving;
        double monthly;
    };
    // With the last entry on 20 March, the monthly average takes it in before the March exit: (20
    // x 6 + 5 x 9) / 25 = 6.6. The moving average goes by date and still gives 7.5. In the second
    // case, missing the end date would leave 5 at 6.
    const Case cases[] = {
        {"20240320", Day(12, 31), 7.5, 6.6},
        // An end date on the first of a month still takes that day's movements.
        {"20240401", Day(4, 1), 7.5, 7.5},
    };
    for (const Case& c : cases) {
        // InOutIn inserts the stock card as well as the movements, so both tables must be emptied
        // before it runs again.
        Exec(QStringLiteral("DELETE FROM TBLSTHAR DELETE FROM TBLSTSABIT"));
        Exec(InOutIn(c.lastEntry));
        EXPECT_NEAR(Moving(c.to).cost, c.moving, 1e-9) << c.lastEntry;
        // Under 'E' the monthly average is worked out by the database function, under 'H' by the
        // client. Both must give the same cost and balance.
        for (const char special : {'H', 'E'}) {
            session->SetOzelMaliyet(QLatin1Char(special));
            const Valuation monthly = Monthly(c.to);
            EXPECT_NEAR(monthly.cost, c.monthly, 1e-9) << c.lastEntry << " special " << special;
            EXPECT_DOUBLE_EQ(monthly.quantity, 10) << c.lastEntry << " special " << special;
        }
        // The setting outlives the inner loop, so it is put back before the next case takes its
        // moving average.
        session->SetOzelMaliyet(QLatin1Char('H'));
    }
}

TEST_F(CostValuation, AveragesTreatRevaluationsReturnsAndOtherBranchesByTheirRules)
{
    // An entry of 10 at 4; a revaluation adds 20 to the amount; a return entry without a cost counts in the
    // balance only; a depot transfer marked 'D' and a movement of branch 1 do not count.
    Exec(QStringLiteral(R"(
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_IAF, STHAR_HTUR,
                              C_YEDEK6, SUBE_KODU)
        SELECT 'X', '20240105', 'G', 10, 4, 0, 'H', NULL, 0
        UNION ALL SELECT 'X', '20240106', 'G', 0, 20, 0, 'E', NULL, 0
        UNION ALL SELECT 'X', '20240107', 'G', 5, 3, 0, 'L', NULL, 0
        UNION ALL SELECT 'X', '20240108', 'G', 7, 50, 0, 'B', 'D', 0
        UNION ALL SELECT 'X', '20240109', 'G', 9, 90, 0, 'H', NULL, 1)"));
    // The revaluation raises the amount but not the quantity: (40 + 20) / 10 = 6. The return's 5
    // are in the balance of 15 but not in the divisor, so returned goods without a cost do not
    // pull the average down.
    const Valuation weighted = Weighted(Day(12, 31));
    EXPECT_DOUBLE_EQ(weighted.cost, 6.0);
    EXPECT_DOUBLE_EQ(weighted.quantity, 15);
    // The moving average counts the transfer (depots are not tracked) but not the other branch.
    const Valuation moving = Moving(Day(12, 31));
    // The transfer brings in 7 x 50 = 350, so the divisor is 10 + 7 = 17. The return is again left
    // out of the divisor but counted in the balance: 10 + 5 + 7 = 22.
    EXPECT_DOUBLE_EQ(moving.cost, (40 + 20 + 350) / 17.0);
    EXPECT_DOUBLE_EQ(moving.quantity, 22);
}

TEST_F(CostValuation, AMovingAverageStartsAgainAfterTheBalanceRunsOut)
{
    // The exit of 12 from a stock of 10 leaves -2. The next entry covers the shortage and sets the
    // cost alone, 9, and the balance is -2 + 4 = 2.
    Exec(QStringLiteral(R"(
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR)
        SELECT 'X', '20240105', 'G', 10, 4, 'H'
        UNION ALL SELECT 'X', '20240106', 'C', 12, 6, 'H'
        UNION ALL SELECT 'X', '20240107', 'G', 4, 9, 'H')"));
    const Valuation moving = Moving(Day(12, 31));
    EXPECT_DOUBLE_EQ(moving.cost, 9);
    EXPECT_DOUBLE_EQ(moving.quantity, 2);
    // Exits only: no cost and a negative balance.
    Exec(QStringLiteral("DELETE FROM TBLSTHAR WHERE STHAR_GCKOD = 'G'"));
    // With no entry left there is no quantity to divide by, so the cost is 0, while the balance
    // still shows the 12 that went out.
    const Valuation weighted = Weighted(Day(12, 31));
    EXPECT_DOUBLE_EQ(weighted.cost, 0);
    EXPECT_DOUBLE_EQ(weighted.quantity, -12);
}

TEST_F(CostValuation, AMonthThatBeginsShortStartsTheMonthlyAverageAgain)
{
    // January ends at -5, and a shortage has no cost to carry on. February starts from its own
    // entry: cost 4, balance -5 + 10 = 5.
    Exec(QStringLiteral(R"(
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR)
        SELECT 'X', '20240115', 'C', 5, 6, 'H'
        UNION ALL SELECT 'X', '20240215', 'G', 10, 4, 'H')"));
    const Valuation monthly = Monthly(Day(12, 31));
    EXPECT_DOUBLE_EQ(monthly.cost, 4);
    EXPECT_DOUBLE_EQ(monthly.quantity, 5);
    // A stock without movements has neither cost nor balance.
    TMaliyetKaydi record;
    // Starting from -1 proves that the call writes both outputs itself; from 0 the check would
    // pass even if it left them alone.
    double quantity = -1;
    double currencyCost = -1;
    EXPECT_DOUBLE_EQ(
        AylikAgirlikliOrtalamaMaliyet(QStringLiteral("Y"), quantity, currencyCost, BosTarih, Day(12, 31), record), 0);
    EXPECT_EQ((std::pair{quantity, currencyCost}), (std::pair{0.0, 0.0}));
}

TEST_F(CostValuation, CostsInTheCompanyCurrencyFollowTheCurrencyAccountingSetting)
{
    // 10 in at 5 (0.5 in the company currency), then a revaluation of the company-currency amount by 3.
    Exec(QStringLiteral(R"(
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, FIRMA_DOVTUT, STHAR_HTUR,
                              STHAR_ACIKLAMA)
        SELECT 'X', '20240115', 'G', 10, 5, 0.5, 'H', NULL
        UNION ALL SELECT 'X', '20240215', 'G', 0, 0, 3, 'E', 'DEGERLEME')"));
    struct Case {
        char setting;
        double monthly;
        double fifo;
    };
    // Only 'I' counts the revaluation; FIFO keeps a company-currency cost under 'F' and 'I' alone.
    const Case cases[] = {{'I', 0.8, 0.5}, {'F', 0.5, 0.5}, {'T', 0.5, 0}};
    // The cost in the main currency stays 5 under each setting, because the revaluation row has a
    // STHAR_NF of 0. In the company currency it adds its 3 to 10 x 0.5: 8 / 10 = 0.8 under 'I',
    // and 0.5 where it does not count.
    for (const Case& c : cases) {
        session->SetDovizli_Muhasebe(QLatin1Char(c.setting));
        TMaliyetKaydi record;
        double quantity = 0;
        double currencyCost = 0;
        EXPECT_DOUBLE_EQ(
            AylikAgirlikliOrtalamaMaliyet(QStringLiteral("X"), quantity, currencyCost, BosTarih, Day(12, 31), record),
            5);
        EXPECT_NEAR(currencyCost, c.monthly, 1e-9) << c.setting;
        EXPECT_NEAR(record.DovizBirimMaliyet, c.monthly, 1e-9) << c.setting;
        // The record still holds the monthly company-currency cost. Without the reset, a FIFO run
        // that does not write the field would seem to have kept a cost under 'T'.
        record = {};
        TMaliyetKatmanListesi layers;
        double age = 0;
        FifoMaliyet(QStringLiteral("X"), quantity, age, BosTarih, Day(12, 31), false, 10, 0, layers, record, false);
        EXPECT_NEAR(record.DovizBirimMaliyet, c.fifo, 1e-9) << c.setting;
    }
}

TEST_F(CostValuation, LayersAreListedWithTheirAgesAndGuardedByTheQuantities)
{
    Exec(InOutIn());
    TMaliyetKaydi record;
    // The ages of the layers are counted up to this date, so it must be set before the call.
    record.RefTarih = Day(12, 31).Value();
    TMaliyetKatmanListesi layers;
    double quantity = 0;
    double age = 0;
    EXPECT_DOUBLE_EQ(
        FifoMaliyet(QStringLiteral("X"), quantity, age, BosTarih, Day(12, 31), false, 10, 0, layers, record, false), 8);
    // The exit of 15 uses up January and half of February. The layers left are listed oldest
    // first.
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ((std::pair{layers[0].Miktar, layers[0].Fiyat}), (std::pair{5.0, 7.0}));
    EXPECT_EQ((std::pair{layers[1].Miktar, layers[1].Fiyat}), (std::pair{5.0, 9.0}));
    EXPECT_EQ(layers[0].Gun, 325); // 10 February to 31 December
    EXPECT_EQ(layers[1].Gun, 265);
    // The age is weighted by the layers' amounts, 5 x 7 = 35 and 5 x 9 = 45, and cut to whole
    // days: 23300 / 80 = 291.25 gives 291.
    EXPECT_DOUBLE_EQ(age, static_cast<int>((325 * 35 + 265 * 45) / 80.0));
    EXPECT_DOUBLE_EQ(record.DovizBirimMaliyet, 0);

    // A second FIFO appends; nothing to guard against values nothing; LIFO starts from an empty list.
    record = {};
    FifoMaliyet(QStringLiteral("X"), quantity, age, BosTarih, Day(12, 31), false, 10, 0, layers, record, false);
    // FIFO adds its two layers to those already in the list, so a caller who wants one run's
    // layers must pass an empty list.
    EXPECT_EQ(layers.size(), 4u);
    record = {};
    EXPECT_DOUBLE_EQ(
        FifoMaliyet(QStringLiteral("X"), quantity, age, BosTarih, Day(12, 31), false, 0, 0, layers, record, false), 0);
    // A guarded call returns before it adds layers; the list keeps the four from the two runs
    // above.
    EXPECT_EQ(layers.size(), 4u);
    // Over exactly one calendar year, more exits than entries leave nothing to value.
    EXPECT_DOUBLE_EQ(
        FifoMaliyet(QStringLiteral("X"), quantity, age, Day(1, 1), Day(12, 31), false, 5, 6, layers, record, false), 0);
    EXPECT_EQ(layers.size(), 4u);
    record = {};
    EXPECT_DOUBLE_EQ(
        LifoMaliyet(QStringLiteral("X"), quantity, age, BosTarih, Day(12, 31), false, 10, 0, layers, record, false), 7);
    // Two layers, not six: LIFO has dropped the earlier ones and listed 5 at 5 and 5 at 9.
    EXPECT_EQ(layers.size(), 2u);
}

TEST_F(CostValuation, PriceModeValuesAQuantityAsTheNextExitWouldTakeIt)
{
    // The calls below pass the whole totals, 25 in and 15 out, and the quantity to value, 8, as
    // the last argument.
    Exec(InOutIn());
    TMaliyetKatmanListesi layers;
    double quantity = 0;
    double age = 0;
    // FIFO takes the old layer first, 35 + 27 = 62, and LIFO the new one, 45 + 15 = 60; each is
    // divided by the 8 valued, giving 7.75 and 7.5.
    const std::pair<decltype(&FifoToplamMaliyet), double> cases[] = {{FifoToplamMaliyet, (5 * 7 + 3 * 9) / 8.0},
                                                                     {LifoToplamMaliyet, (5 * 9 + 3 * 5) / 8.0}};
    for (const auto& [method, expected] : cases) {
        TMaliyetKaydi record;
        EXPECT_NEAR(method(QStringLiteral("X"), quantity, age, BosTarih, Day(12, 31), 25, 15, layers, record, 8),
                    expected, 1e-9);
        // The record counts down what is still to be valued; 0 means the layers covered all 8.
        EXPECT_DOUBLE_EQ(record.DegerlenecekMiktar, 0);
        // Nothing to value gives 0.
        record = {};
        EXPECT_DOUBLE_EQ(method(QStringLiteral("X"), quantity, age, BosTarih, Day(12, 31), 25, 15, layers, record, 0),
                         0);
    }
    // Price mode leaves the caller's list alone, unlike the layer methods above.
    EXPECT_TRUE(layers.empty());
}

TEST_F(CostValuation, EveryValuationFailsWithTheSameWarningWhenTheCostTableIsMissing)
{
    Exec(InOutIn());
    // The view is dropped only after the history is in place, so the missing view is the one
    // reason for the valuations to fail.
    Exec(QStringLiteral("DROP VIEW STHAREKMALIYET"));
    const QString warning = core::MesajGetir(core::Message{core::Module::Stok, 2561});
    // The expected text is itself looked up. If the lookup did not give the message that names the
    // view, comparing the warnings with it would prove little, so the test stops here.
    ASSERT_TRUE(warning.contains(QLatin1String("STHAREKMALIYET"))) << warning.toStdString();
    for (const Method& method : {Method(Weighted), Method(Moving), Method(Monthly)}) {
        try {
            method(Day(12, 31));
            // Reached when the valuation returns normally. An exception of another type is not
            // caught below and fails the test too.
            ADD_FAILURE() << "no warning";
        } catch (const core::EVorelkWarning& failure) {
            EXPECT_EQ(failure.Message(), warning);
        }
    }
    // The answer is kept: the table's return is not seen until the check is forgotten.
    Exec(QStringLiteral("CREATE VIEW STHAREKMALIYET AS SELECT * FROM TBLSTHAR"));
    // The view exists again, yet the call still throws, because the remembered answer is used
    // instead of a new look at the database.
    EXPECT_THROW(Weighted(Day(12, 31)), core::EVorelkWarning);
    // Code that creates or restores the view while the program runs must forget the answer like
    // this before it values a stock.
    ResetStharekMaliyetKontrol();
    EXPECT_NEAR(Weighted(Day(12, 31)).cost, 6.6, 1e-9);
}

} // namespace costing_test
