// The multi-key memory index and the shared string records whose identities key it.
#include "mrp/memory_index.h"
#include "mrp/string_record_store.h"

#include "platform/exceptions.h"

#include <gtest/gtest.h>

namespace {

using mrp::TMemoryIndex;

// The index holds pointers to these, and results are compared by address, so two rows with equal
// fields would still count as different values.
struct Balance {
    int stock;
    int variant;
    double quantity;
};

TEST(MemoryIndex, FindsByFullKeyAndByPrefix)
{
    // Two key parts, and no ownership, so the addresses of the locals below can be stored without
    // the index ever deleting them.
    TMemoryIndex<int, Balance*> index(2, false);
    Balance a{1, 1, 5}, b{1, 2, 3}, c{2, 1, 7};
    index.Add({1, 1}, &a);
    index.Add({1, 2}, &b);
    index.Add({2, 1}, &c);
    // The same value under the same key is kept a second time rather than merged, which is why
    // three objects give a count of 4.
    index.Add({1, 1}, &a);
    EXPECT_EQ(index.Count(), 4);

    ASSERT_TRUE(index.TryGetValue({1, 1}));
    EXPECT_EQ(index.ResultArray, (std::vector<Balance*>{&a, &a}));
    // A shorter key gathers what lies below it: a twice and b make 3, while c sits under 2.
    ASSERT_TRUE(index.TryGetValue({1}));
    EXPECT_EQ(index.ResultArray.size(), 3u);
    EXPECT_FALSE(index.TryGetValue({3}));
    // A failed lookup also clears ResultArray, so the three values of the search before it do not
    // linger.
    EXPECT_TRUE(index.ResultArray.empty());

    // One occurrence goes; the leaf and its table stay while they hold values.
    EXPECT_TRUE(index.RemoveItem({1, 1}, &a));
    EXPECT_EQ(index.Count(), 3);
    // Remove takes the whole key with its values, here c, and the prefix 2 goes with it.
    EXPECT_TRUE(index.Remove({2, 1}));
    EXPECT_FALSE(index.ContainsKey({2}));
    EXPECT_TRUE(index.ContainsKey({1}));
    EXPECT_EQ(index.Count(), 2);

    // A key of the wrong length is refused and changes nothing.
    EXPECT_THROW(index.Add({1}, &a), platform::Exception);
    EXPECT_EQ(index.Count(), 2);
    index.Clear();
    EXPECT_EQ(index.Count(), 0);
    EXPECT_FALSE(index.ContainsKey({}));
}

TEST(MemoryIndex, AnOwningIndexReleasesWhatRemoveDropsButNotWhatRemoveItemDrops)
{
    int released = 0;
    {
        TMemoryIndex<QString, int*> index(1, true, [&](int* value) {
            ++released;
            delete value;
        });
        int* kept = new int(1);
        index.Add({QStringLiteral("A")}, new int(2));
        index.Add({QStringLiteral("B")}, kept);
        index.Add({QStringLiteral("C")}, new int(3));
        EXPECT_TRUE(index.Remove({QStringLiteral("A")}));
        EXPECT_EQ(released, 1);
        // RemoveItem hands the value back to the caller: released stays at 1 and the test has to
        // delete kept itself.
        EXPECT_TRUE(index.RemoveItem({QStringLiteral("B")}, kept));
        EXPECT_EQ(released, 1);
        delete kept;
        EXPECT_FALSE(index.Remove({QStringLiteral("Z")}));
    }
    // The value still stored is released with the index.
    EXPECT_EQ(released, 2);
}

TEST(StringRecords, OneRecordPerTextWithItsOwnIdentity)
{
    mrp::TStringRecordEngine store;
    const auto abc = store.getStringRecord(QStringLiteral("ABC"));
    EXPECT_EQ(store.getStringRecord(QStringLiteral("ABC")), abc);
    const auto lower = store.getStringRecord(QStringLiteral("abc"));
    EXPECT_NE(lower, abc);
    // Ids differ as well as pointers, so texts that differ in letter case alone never share a key.
    EXPECT_NE(lower->Id, abc->Id);
    EXPECT_EQ(store.getStringRecord(QString())->StringValue, QString());
    // With false, a text that already has a record raises instead of returning that record.
    EXPECT_THROW(store.getStringRecord(QStringLiteral("ABC"), false), platform::Exception);
}

} // namespace
