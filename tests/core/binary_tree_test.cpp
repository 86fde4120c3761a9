#include "core/binary_tree.h"

#include <gtest/gtest.h>

using core::TBinaryTree;
using core::TRecordTree;

namespace {

QStringList Walk(TBinaryTree& tree, bool ascending)
{
    QStringList keys;
    tree.BinaryTreeProc = [&keys](const QString& key, const QString&) { keys << key; };
    if (tree.Count() > 0)
        ascending ? tree.AscendingLoop(tree.GetNode(0)) : tree.DescendingLoop(tree.GetNode(0));
    return keys;
}

} // namespace

TEST(BinaryTree, OrdersKeysAsTextAndKeepsTheFirstOfEachKey)
{
    TBinaryTree tree;
    int index = 0;
    EXPECT_EQ(tree.FindIndex("x", index), -1);
    EXPECT_EQ(tree.FindLessOrEqualIndex("x", index), -1);
    EXPECT_EQ(index, 0);

    for (const char* key : {"1", "2", "10", "2"})
        tree.Add(key, QStringLiteral("data ") + key);
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_EQ(Walk(tree, true), QStringList({"1", "10", "2"}));
    EXPECT_EQ(Walk(tree, false), QStringList({"2", "10", "1"}));

    // The position-taking Add stores a second node; exact lookups still find the first.
    index = 0;
    tree.FindIndex("10", index);
    tree.Add("10", "second", index);
    EXPECT_EQ(tree.Count(), 4);
    EXPECT_EQ(tree.GetNode(2)->Right, 3);
    index = 0;
    EXPECT_EQ(tree.FindIndex("10", index), 2);

    tree.ReBuildIndex();
    EXPECT_EQ(tree.Count(), 3);
    EXPECT_EQ(tree.GetNode(2)->Data, QStringLiteral("data 10"));
    EXPECT_THROW(tree.GetNode(3), core::EListError);
}

TEST(BinaryTree, FindsTheFloorOfAKey)
{
    TBinaryTree tree;
    for (const char* key : {"M", "D", "T", "A", "F", "Q"})
        tree.Add(key, key);
    const struct {
        const char* key;
        const char* floor;
    } cases[] = {{"0", nullptr}, {"Z", "T"}, {"F", "F"}, {"E", "D"}, {"R", "Q"}, {"N", "M"}};
    for (const auto& c : cases) {
        int index = 0;
        const int found = tree.FindLessOrEqualIndex(c.key, index);
        if (!c.floor)
            EXPECT_EQ(found, -1) << c.key;
        else
            EXPECT_EQ(tree.GetNode(found)->Key, QString::fromLatin1(c.floor)) << c.key;
    }
}

TEST(BinaryTree, WalksAndSearchesAChainOfSortedKeys)
{
    // Sorted keys make a chain as deep as the tree: nothing may recurse per level.
    TBinaryTree tree;
    constexpr int count = 200000;
    // Each key is linked under the one before it, where a search would end, without walking the chain again.
    for (int i = 0; i < count; ++i)
        tree.Add(QString::number(i).rightJustified(7, '0'), {}, std::max(0, tree.Count() - 1));
    int index = 0;
    EXPECT_EQ(tree.FindIndex(QStringLiteral("0100000"), index), 100000);
    index = 0;
    EXPECT_EQ(tree.FindIndex(QStringLiteral("1"), index), -1);
    EXPECT_EQ(index, count - 1);
    index = 0;
    EXPECT_EQ(tree.FindLessOrEqualIndex("0199999z", index), count - 1);
    EXPECT_EQ(Walk(tree, true).size(), count);
}

TEST(RecordTree, CachesCopiesOfRecordsWhereTheSearchEnded)
{
    struct Row {
        int number;
        char name[12];
    };
    TRecordTree tree(sizeof(Row));
    EXPECT_THROW(tree.CurrentRecord(), core::EListError);

    Row row{5, "stok"};
    EXPECT_FALSE(tree.FindRecord("005"));
    tree.AddRecord("005", &row);
    row = {1, "fatura"};
    EXPECT_FALSE(tree.FindRecord("001"));
    EXPECT_EQ(tree.LastIndex(), -1);
    EXPECT_EQ(tree.LastPosition(), 0);
    tree.AddRecord("001", &row);
    row.number = 99;

    const auto* cached = static_cast<const Row*>(tree.GetRecords(tree.Count() - 1));
    EXPECT_EQ(cached->number, 1);
    EXPECT_STREQ(cached->name, "fatura");
    ASSERT_TRUE(tree.FindRecord("005"));
    EXPECT_EQ(static_cast<const Row*>(tree.CurrentRecord())->number, 5);
    EXPECT_EQ(tree.CurrentKey(), QStringLiteral("005"));

    QStringList seen;
    tree.RecordTreeProc = [&seen](const QString& key, void* record) {
        seen << key + "=" + QString::number(static_cast<Row*>(record)->number);
    };
    tree.AscendingLoop(tree.GetNode(0));
    EXPECT_EQ(seen, QStringList({"001=1", "005=5"}));

    tree.Add("bad", "not a block", 0);
    EXPECT_THROW(tree.GetRecords(2), platform::EConvertError);
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.LastPosition(), -1);
}
