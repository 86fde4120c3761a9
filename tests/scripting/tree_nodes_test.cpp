// The tree-node objects of scripts, called late-bound: nodes added under handles, branches expanded, handles that
// name no node of the tree refused, and node objects whose node is gone.
#include "scripting/tree_nodes.h"

#include "scripting/wrapper_support.h"

#include <QTreeWidget>

namespace {

using platform::Variant;
using scripting_test::FailureOf;

class TreeNodes : public testing::Test {
protected:
    // The tree's node list as a script reads it from the tree view.
    std::shared_ptr<platform::DispatchObject> Items()
    {
        return scripting_test::Wrap(tree)->Call("PropertyValue", {QStringLiteral("Items")}).ToObject();
    }

    scripting_test::ProxyClasses proxies;
    QTreeWidget tree;
};

TEST_F(TreeNodes, AddsNodesUnderTheirParentsHandlesAndRefusesOtherNumbers)
{
    const auto nodes = Items();
    ASSERT_TRUE(nodes);
    const Variant a = nodes->Call("AddChild", {0, QStringLiteral("a")});
    EXPECT_NE(a.ToInt(), 0);
    const Variant b = nodes->Call("AddChild", {a, QStringLiteral("b")});
    nodes->Call("AddChild", {Variant(), QStringLiteral("c")});
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    EXPECT_EQ(tree.topLevelItem(0)->child(0)->text(0), QStringLiteral("b"));
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    EXPECT_FALSE(tree.topLevelItem(1)->isExpanded()) << "a top-level node expands nothing";
    EXPECT_EQ(nodes->Get("Count").ToInt(), 3);
    EXPECT_EQ(nodes->Get("Items", {0}).ToInt(), a.ToInt());
    EXPECT_EQ(nodes->Get("Items", {1}).ToInt(), b.ToInt());
    EXPECT_EQ(FailureOf([&] { nodes->Get("Items", {3}); }), QStringLiteral("List index out of bounds (3)"));

    for (const Variant& foreign : {Variant(12345), Variant(scripting_test::Wrap(tree)->Get("Handle"))})
        EXPECT_FALSE(FailureOf([&] {
                         nodes->Call("AddChild", {foreign, QStringLiteral("x")});
                     }).isEmpty())
            << foreign.ToInt();
    EXPECT_EQ(nodes->Get("Count").ToInt(), 3);

    // A handle of a collapsed branch expands it fully.
    new QTreeWidgetItem(tree.topLevelItem(0)->child(0), QStringList{QStringLiteral("d")});
    tree.collapseAll();
    nodes->Call("AddChild", {nodes->Get("Items", {0}), QStringLiteral("e")});
    EXPECT_TRUE(tree.topLevelItem(0)->isExpanded());
    EXPECT_TRUE(tree.topLevelItem(0)->child(0)->isExpanded());

    // Once the tree is cleared, its old numbers reach nothing, not even a node made at the same place.
    nodes->Call("Clear");
    EXPECT_EQ(nodes->Get("Count").ToInt(), 0);
    nodes->Call("Add", {QStringLiteral("yeni")});
    EXPECT_FALSE(FailureOf([&] { nodes->Call("AddChild", {a, QStringLiteral("x")}); }).isEmpty());
    EXPECT_EQ(nodes->Get("Count").ToInt(), 1);
}

TEST_F(TreeNodes, NodeObjectsChangeTheirNodeUntilItGoes)
{
    const auto nodes = Items();
    nodes->Call("AddChild", {0, QStringLiteral("a")});
    auto node = std::make_shared<scripting::TVrnTreeNode>(scripting::TTreeNodeList::Of(tree), *tree.topLevelItem(0));
    node->Put("Text", QStringLiteral("Ana"));
    EXPECT_EQ(tree.topLevelItem(0)->text(0), QStringLiteral("Ana"));
    EXPECT_EQ(node->Get("NodeHandle").ToInt(), nodes->Get("Items", {0}).ToInt());

    // A node the list makes without placing it has a number of its own.
    const auto unplaced = nodes->Call("GetNewTreeNode").ToObject();
    const auto number = unplaced->Get("NodeHandle").ToInt();
    EXPECT_NE(number, 0);
    EXPECT_NE(number, nodes->Get("Items", {0}).ToInt());
    EXPECT_EQ(nodes->Get("Count").ToInt(), 1);

    delete tree.topLevelItem(0);
    EXPECT_EQ(FailureOf([&] { node->Get("Text"); }), scripting::ObjectGoneText);
    EXPECT_EQ(unplaced->Get("NodeHandle").ToInt(), number);
}

} // namespace
