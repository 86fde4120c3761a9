// The layers of every stock read at once agree with the company's layer procedure stock by stock, over the
// sample company's year of purchases and sales.
#include "transfer/company_fixture.h"

#include "costing/all_layer_costs.h"
#include "costing/layer_cost.h"
#include "costing/movement_table.h"
#include "data/query.h"

#include <cmath>

namespace {

using namespace costing;

// Compares two ways of getting the same costs: AllLayerCosts reads the layers of all stocks in one
// call, while FifoMaliyet and LifoMaliyet work out one stock at a time. The session settings are
// fixed first, because both ways have to run under the same ones. The stocks come from the
// movements themselves, and for each case the bulk result is looked up by stock code and checked
// down to the single layer.
class AllLayerCostsTest : public transfer_test::CompanyFixture {};

TEST_F(AllLayerCostsTest, AgreeWithTheProcedureForEveryStock)
{
    session->SetLocal_Depo(QLatin1Char('H'));
    session->SetOzelMaliyet(QLatin1Char('H'));
    session->SetDovizli_Muhasebe(QLatin1Char('I'));
    ResetStharekMaliyetKontrol();
    // An exit beyond the layers, paid back by a later entry.
    Exec(QStringLiteral("ORNEK"), QStringLiteral(R"(
        INSERT INTO TBLSTHAR (STOK_KODU, STHAR_TARIH, STHAR_GCKOD, STHAR_GCMIK, STHAR_NF, STHAR_HTUR, SUBE_KODU)
        VALUES ('OWED', '20240105', 'C', 3, 0, 'F', 0), ('OWED', '20240106', 'G', 5, 4, 'F', 0),
               ('OWED', '20240106', 'G', 2, 6, 'F', 1))"));
    data::TXQuery codes;
    codes.RecSQL(QStringLiteral("SELECT STOK_KODU FROM TBLSTHAR GROUP BY STOK_KODU"));
    QStringList stocks;
    for (; !codes.Eof(); codes.Next())
        stocks << codes.Fields(0).AsString();
    // Without enough stocks the comparison below would pass while proving little.
    ASSERT_GT(stocks.size(), 10);

    struct Case {
        bool fifo;
        platform::TDateTime end;
        bool allBranches;
    };
    // The cases vary the method, the end date and the branches. For OWED the exit of 3 uses up
    // part of the entry of 5, so 2 remain at 4; the entry of 2 at 6 belongs to branch 1 and counts
    // only when all branches are read.
    const Case cases[] = {{true, platform::TDateTime::FromDate(2024, 12, 31), false},
                          {false, platform::TDateTime::FromDate(2024, 12, 31), true},
                          {true, platform::TDateTime::FromDate(2024, 6, 30), true}};
    for (const auto& [fifo, end, allBranches] : cases) {
        SCOPED_TRACE(fifo ? "FIFO" : "LIFO");
        const auto all = AllLayerCosts(fifo, end, 0, allBranches);
        for (const QString& code : stocks) {
            SCOPED_TRACE(code.toStdString());
            // Created anew for each stock, because the procedure fills the layers and the record
            // through its arguments.
            TMaliyetKatmanListesi layers;
            TMaliyetKaydi record;
            double quantity = 0;
            double age = 0;
            const double cost = (fifo ? FifoMaliyet : LifoMaliyet)(code, quantity, age, BosTarih, end, false, 1, 0,
                                                                   layers, record, allBranches);
            // The result is keyed by upper-case code, so a code as stored in the movements has to
            // be converted first.
            const StockLayerCost found = all.value(code.toUpper());
            EXPECT_NEAR(found.cost, cost, 1e-6);
            EXPECT_NEAR(found.currencyCost, record.DovizBirimMaliyet, 1e-6);
            // An ASSERT, because the loop uses the same index on both lists and must not run past
            // the shorter one.
            ASSERT_EQ(found.layers.size(), layers.size());
            for (std::size_t i = 0; i < layers.size(); ++i) {
                EXPECT_NEAR(found.layers[i].Miktar, layers[i].Miktar, 1e-8);
                EXPECT_NEAR(found.layers[i].Fiyat, layers[i].Fiyat, 1e-8);
                EXPECT_EQ(found.layers[i].Tarih, layers[i].Tarih);
            }
        }
    }
}

} // namespace
