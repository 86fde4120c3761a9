// The script objects of a tree view's nodes: TVrnTreeNodes over the tree's node list and TVrnTreeNode over one
// node. Nodes cross as numbers of the process's handle table: a number reaches its node only while the node is
// in the tree (or is one the list made without placing it), and any other number is refused.
#pragma once

#include "core/automation_object.h"
#include "platform/ui/handles.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace scripting {

inline const QString IVrnTreeNodesGuid = QStringLiteral("{98FB7FE4-1A4A-4FC2-B9D7-811A9ECBDB3E}");
inline const QString IVrnTreeNodeGuid = QStringLiteral("{9EBFACCE-1F06-4263-999F-3EE4C08AC16E}");

// The node list of a tree view, an object of its own beside the tree ("TTreeNodes"): it knows which nodes it
// handed out are still there, and keeps the nodes it made without placing them in the tree.
class TTreeNodeList : public QObject {
    Q_OBJECT
public:
    // The list of the tree, made the first time.
    static TTreeNodeList& Of(QTreeWidget& tree);

    QTreeWidget& Tree() const;
    // The node's handle; the node must be of this list.
    std::int32_t HandleOf(QTreeWidgetItem& node);
    // The node of a handle of this list, or null.
    QTreeWidgetItem* NodeOf(std::int32_t handle) const;
    bool Holds(QTreeWidgetItem* node) const;
    // A node of the list that the tree does not show; the list frees it.
    QTreeWidgetItem& NewUnplacedNode();

private:
    explicit TTreeNodeList(QTreeWidget& tree);
    ~TTreeNodeList() override;
    void Forget(QTreeWidgetItem* node);
    // The nodes of the tree, or with the unplaced ones every node.
    void ForgetAll(bool unplacedToo);

    // The nodes handed out with their numbers: a node that goes takes its number with it, so that no later node
    // at the same place gets it.
    QHash<QTreeWidgetItem*, std::int32_t> known_;
    std::vector<std::unique_ptr<QTreeWidgetItem>> unplaced_;
};

class TVrnTreeNode : public core::TBasisAutoIntfObject {
public:
    TVrnTreeNode(TTreeNodeList& list, QTreeWidgetItem& node);

    std::int32_t Get_NodeHandle();
    QString Get_Text();
    void Set_Text(const QString& Value);
    static const platform::MemberTable& Members();

private:
    QTreeWidgetItem& Node() const;
    // The node is reached through its number, which goes with it.
    QPointer<TTreeNodeList> FList;
    std::int32_t FTreeNode = 0;
};

class TVrnTreeNodes : public core::TBasisAutoIntfObject {
public:
    explicit TVrnTreeNodes(TTreeNodeList* list);

    // The nodes of every level.
    std::int32_t Get_Count();
    // A node as the last of the top level (a parent of 0, empty or Null) or as the last child of the parent's
    // handle, whose branch is then expanded; the new node's handle.
    platform::Variant AddChild(const platform::Variant& Parent, const QString& Text);
    void Add(const QString& Text);
    std::shared_ptr<TVrnTreeNode> GetNewTreeNode();
    void Clear();
    // The handle of the node at that position, counting the nodes of all levels in the tree's order.
    platform::Variant Get_Items(std::int32_t Index);
    static const platform::MemberTable& Members();

private:
    TTreeNodeList& List() const;
    QPointer<TTreeNodeList> FTreeNodes;
};

} // namespace scripting
