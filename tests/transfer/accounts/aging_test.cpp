// Aging as a function over movements: first-in first-out matching, the order of ties, the reference date, the
// currency conversion, and the single-currency aging with its local items.
#include "transfer/accounts/aging.h"

#include <gtest/gtest.h>

namespace {

using namespace transfer;
using platform::TDateTime;

const TDateTime Reference = TDateTime::FromDate(2024, 12, 31);

// Builds one movement from a signed amount: a positive one goes to borc, a negative one to alacak
// with its sign dropped, and the other field is 0. The key also gives the document number, so key
// 7 can be found again as B7.
AgingMovement Move(int key, int month, int day, double amount, int currency = 0, double foreign = 0, double rate = 0)
{
    AgingMovement m;
    m.cariKod = QStringLiteral("C1");
    m.belgeNo = QStringLiteral("B%1").arg(key);
    m.incKeyNumber = key;
    // Months above 12 run on into 2025: month 13, day 5 is 5 January 2025, which lies after
    // Reference.
    m.tarih = TDateTime::FromDate(month > 12 ? 2025 : 2024, month > 12 ? month - 12 : month, day);
    m.borc = amount > 0 ? amount : 0;
    m.alacak = amount < 0 ? -amount : 0;
    m.dovizTuru = currency;
    m.dovizTutar = foreign;
    m.harKur = rate;
    return m;
}

struct OpenItem {
    QString document;
    double amount;
};

// Keeps the order of the items, so a comparison of the result also checks the order in which the
// aging lists them.
std::vector<OpenItem> Open(const std::vector<TYaslandirmaKalemi>& items)
{
    std::vector<OpenItem> open;
    for (const auto& item : items)
        open.push_back({item.BelgeNo, item.Tutar});
    return open;
}

// EXPECT_EQ on two vectors ends up here for each pair. The tolerance is needed because the open
// amounts are what subtractions of doubles leave.
bool operator==(const OpenItem& a, const OpenItem& b)
{
    return a.document == b.document && std::abs(a.amount - b.amount) < 1e-9;
}

// GoogleTest finds this by its argument type and prints a failing list as B2:100 instead of raw
// bytes.
void PrintTo(const OpenItem& item, std::ostream* out)
{
    *out << item.document.toStdString() << ":" << item.amount;
}

TEST(Aging, MatchesFirstInFirstOut)
{
    AgingRules rules;
    rules.referenceDate = Reference;
    struct Case {
        const char* name;
        std::vector<AgingMovement> movements;
        std::vector<OpenItem> open;
    };
    // The movements of some cases are out of date order on purpose. In the second, the payment of
    // 200 takes the 100 of B1 and 100 of the 200 of B2, which leaves B2 with 100 and B3 whole. In
    // the tie, B5 goes first though B7 is listed before it, so the last 10 of the payment leave B7
    // with 40.
    const Case cases[] = {
        {"balanced", {Move(1, 3, 1, 100), Move(2, 4, 1, -100)}, {}},
        {"a payment covers the oldest and part of the next",
         {Move(3, 12, 1, 300), Move(1, 10, 1, 100), Move(2, 11, 1, 200), Move(4, 12, 10, -200)},
         {{"B2", 100}, {"B3", 300}}},
        {"ties by key", {Move(7, 5, 1, 50), Move(5, 5, 1, 50), Move(9, 6, 1, -60)}, {{"B7", 40}}},
        {"later movements count for nothing",
         {Move(1, 5, 1, 100), Move(2, 13, 5, 70), Move(3, 13, 6, -100)},
         {{"B1", 100}}},
        {"a remainder below a millionth is no item", {Move(1, 5, 1, 100), Move(2, 6, 1, -99.9999999)}, {}},
    };
    for (const auto& item : cases)
        EXPECT_EQ(Open(AgeMovements(item.movements, rules).items), item.open) << item.name;

    // With side A the roles turn: the credit of 100 is the item and the debit of 30 pays it, which
    // leaves 70.
    rules.side = QLatin1Char('A');
    EXPECT_EQ(Open(AgeMovements({Move(1, 5, 1, -100), Move(2, 6, 1, 30)}, rules).items),
              std::vector<OpenItem>({{"B1", 70}}));
}

TEST(Aging, ConvertsIntoTheAgedCurrency)
{
    AgingRules rules;
    rules.referenceDate = Reference;
    rules.currency = 1;
    rules.currencyTracking = true;
    // In its own currency a movement counts with its foreign amount; without a rate another one counts as 0.
    const auto group = AgeMovements(
        {Move(1, 5, 1, 1000, 1, 100, 10), Move(2, 6, 1, 400, 0, 0, 0), Move(3, 7, 1, 600, 0, 0, 20)}, rules);
    // B1 counts with its foreign 100 and B3 with 600 / 20 = 30. B2 has no rate, counts as 0 and so
    // yields no item.
    EXPECT_EQ(Open(group.items), std::vector<OpenItem>({{"B1", 100}, {"B3", 30}}));
    EXPECT_DOUBLE_EQ(group.total, 130);
}

TEST(Aging, CountsTheDaysAndTheirWeightedTotal)
{
    AgingRules rules;
    rules.referenceDate = Reference;
    auto invoice = Move(1, 12, 1, 100);
    invoice.vadeTarihi = TDateTime::FromDate(2025, 1, 15);
    const auto group = AgeMovements({invoice, Move(2, 12, 2, 300)}, rules);
    // Ends the test on a wrong count, since the lines below index both items.
    ASSERT_EQ(group.items.size(), 2u);
    // Days run from the reference date to the due date, so a date still to come is positive: 31
    // December to 15 January is 15. The second movement has no due date and counts from its own
    // date, 2 December, which gives -29.
    EXPECT_EQ(group.items[0].Gun, 15);
    EXPECT_EQ(group.items[1].Gun, -29);
    EXPECT_DOUBLE_EQ(group.dayAmount, 15 * 100 - 29 * 300);
}

TEST(Aging, SingleCurrencyKeepsThePartOfALocalItemStillOpen)
{
    AgingRules rules;
    rules.referenceDate = Reference;
    rules.currency = 1;
    rules.currencyTracking = true;
    // A local invoice of 1,000 at rate 10 is 100 in the currency; a currency payment of 40 leaves 60 of it, so
    // 600 in local currency.
    auto payment = Move(2, 6, 1, -480, 1, 40);
    const auto items = AgeSingleCurrency({Move(1, 5, 1, 1000, 0, 0, 10)}, {payment, Move(3, 7, 1, 120, 1, 10)}, -1000,
                                         QLatin1Char('B'), rules);
    ASSERT_EQ(items.size(), 2u);
    // The item keeps the currency of its invoice, 0 for local, while its Tutar is in the aged
    // currency.
    EXPECT_EQ(items[0].DovizTuru, 0);
    EXPECT_DOUBLE_EQ(items[0].Tutar, 60);
    EXPECT_DOUBLE_EQ(items[0].OpenLocalAmount(), 600);
    EXPECT_EQ(items[1].BelgeNo, "B3");
    EXPECT_DOUBLE_EQ(items[1].Tutar, 10);
}

} // namespace
