// The list price of a stock: the newest entry valid on the day, for the customer's price group and the branch.
#include "costing/price_lookup.h"
#include "costing/valuation_fixture.h"

namespace costing_test {

namespace {

using costing::StokFiyatGetir;
using costing::TFiyatObje;

// Sales prices from 1 January and 1 March for every branch, one of branch 3 from 5 March, one of branch 5 from
// 10 March to 15 March, one of price group G1; one purchase price. C1 buys at group G1, C2 has no group.
const char* const PriceList = R"(
    INSERT INTO TBLSTOKFIAT (STOKKODU, A_S, FIYATGRUBU, BASTAR, BITTAR, SUBE_KODU, FIYAT1, FIYAT2, FIYAT4,
                             FIYATDOVIZTIPI, YAPKOD, OLCUBR)
    SELECT 'X', 'S', NULL, '20240101', NULL, -1, 10, 11, 14, 0, 'Y1', 1
    UNION ALL SELECT 'X', 'S', NULL, '20240301', NULL, -1, 20, 21, 24, 1, 'Y2', 2
    UNION ALL SELECT 'X', 'S', NULL, '20240305', NULL, 3, 30, 31, 34, 0, NULL, 1
    UNION ALL SELECT 'X', 'S', NULL, '20240310', '20240315', 5, 50, 51, 54, 0, NULL, 1
    UNION ALL SELECT 'X', 'S', 'G1', '20240101', NULL, -1, 70, 71, 74, 2, NULL, 1
    UNION ALL SELECT 'X', 'A', NULL, '20240101', NULL, -1, 90, 91, 94, 0, NULL, 1
    INSERT INTO TBLCASABIT (CARI_KOD, FIYATGRUBU) SELECT 'C1', 'G1' UNION ALL SELECT 'C2', '')";

constexpr int Unset = -7;

struct Lookup {
    char marker;
    const char* customer;
    platform::TDateTime date;
    std::int16_t number;
    int branch;
    const char* directGroup;
    double price;
    int currency;
    double fourth;
};

struct Answer {
    double price;
    int currency;
    double fourth;
};

Answer Ask(const Lookup& lookup, std::vector<TFiyatObje>* list = nullptr)
{
    Answer answer{0, Unset, Unset};
    const QString group = QLatin1String(lookup.directGroup ? lookup.directGroup : "");
    answer.price = StokFiyatGetir(QLatin1Char(lookup.marker), QStringLiteral("X"), QLatin1String(lookup.customer),
                                  lookup.date, lookup.number, answer.currency, group, answer.fourth,
                                  lookup.directGroup != nullptr, false, lookup.branch, list);
    return answer;
}

void Check(const Lookup (&cases)[], std::size_t count)
{
    for (std::size_t index = 0; index < count; ++index) {
        const Lookup& c = cases[index];
        const Answer answer = Ask(c);
        EXPECT_DOUBLE_EQ(answer.price, c.price) << "case " << index;
        EXPECT_EQ(answer.currency, c.currency) << "case " << index;
        EXPECT_DOUBLE_EQ(answer.fourth, c.fourth) << "case " << index;
    }
}

} // namespace

using PriceLookup = ValuationFixture;

TEST_F(PriceLookup, PriceListGivesTheNewestValidEntryOfTheGroupAndBranch)
{
    Exec(QLatin1String(PriceList));
    const Lookup cases[] = {
        {'S', "", Day(3, 15), 1, 4, nullptr, 20, 1, 24}, // March's entry, not January's
        {'S', "", Day(2, 15), 1, 4, nullptr, 10, 0, 14},
        {'S', "", Day(3, 15), 1, 3, nullptr, 30, 0, 34},  // branch 3 sees its own and every branch's
        {'S', "", Day(3, 15), 1, -1, nullptr, 50, 0, 54}, // no branch filter; valid on its last day
        {'S', "", Day(3, 16), 1, -1, nullptr, 30, 0, 34}, // ended the day before
        {'S', "", Day(3, 9), 1, 5, nullptr, 20, 1, 24},   // starts the day after
        {'S', "", Day(3, 15), 0, 4, nullptr, 20, 1, 24},  // price number 0 is the first price
        {'S', "", Day(3, 15), 2, 4, nullptr, 21, 1, 24},
        {'S', "", Day(3, 15), 5, 4, nullptr, 0, 1, 24}, // no such price, yet the row is read
        {'S', "000000000000000", Day(3, 15), 1, 4, nullptr, 20, 1, 24},
        {'S', "C1", Day(3, 15), 1, 4, nullptr, 70, 2, 74}, // the customer's group only
        {'S', "C2", Day(3, 15), 1, 4, nullptr, 20, 1, 24}, // an empty group is no group
        {'S', "C2", Day(3, 15), 1, 4, "G1", 70, 2, 74},    // the group given directly
        {'A', "", Day(3, 15), 1, -1, nullptr, 90, 0, 94},
        {'S', "", Day(12, 31).AddDays(-366), 1, -1, nullptr, 0, Unset, Unset},
    };
    Check(cases, std::size(cases));

    // A collected list ends with the oldest entry, which gives the answer.
    std::vector<TFiyatObje> list;
    const Answer answer = Ask({'S', "", Day(3, 15), 1, 4, nullptr, 0, 0, 0}, &list);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ((std::tuple{list[0].Fiyat, list[0].YapKod, list[0].OlcuBr, list[0].DovTip, list[0].SubeKodu}),
              (std::tuple{20.0, QStringLiteral("Y2"), 2, 1, -1}));
    EXPECT_DOUBLE_EQ(list[1].Fiyat, 10);
    EXPECT_DOUBLE_EQ(answer.price, 10);
    EXPECT_EQ(answer.currency, 0);
}

TEST_F(PriceLookup, SimplePriceListKnowsNoBranchAndNoPriceSystemGivesNothing)
{
    Exec(QLatin1String(PriceList));
    session->SetDetay_Fiyat_Listesi(QLatin1Char('H'));
    const Lookup simple[] = {
        {'S', "", Day(3, 15), 1, 3, nullptr, 50, 0, 54},
        {'S', "C1", Day(3, 15), 1, 3, nullptr, 70, 2, 74},
        {'S', "", Day(12, 31).AddDays(-366), 1, -1, nullptr, 0, Unset, 0}, // the fourth price is cleared
    };
    Check(simple, std::size(simple));

    session->SetFiat_Sistemi(QLatin1Char('H'));
    for (const char detailed : {'E', 'H'}) {
        session->SetDetay_Fiyat_Listesi(QLatin1Char(detailed));
        const Answer answer = Ask({'S', "", Day(3, 15), 1, -1, nullptr, 0, 0, 0});
        EXPECT_EQ((std::tuple{answer.price, answer.currency}), (std::tuple{0.0, Unset})) << detailed;
    }
}

} // namespace costing_test
