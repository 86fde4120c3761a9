/*
 * Lets scripts work on the nodes of a QTreeWidget through numbers instead of pointers. Reading the
 * tree's Items finds or makes one TTreeNodeList, a child of the tree, and a TVrnTreeNodes object
 * is put over it. The numbers come from a process-wide handle table, but the list's known_ decides
 * whether one still counts, and signals of the tree's model take nodes out of it before they go.
 * Script objects hold a QPointer to the list, and a node object also its number, and look these up
 * again on each call.
 */
#include "scripting/tree_nodes.h"

#include "platform/ui/control_properties.h"
#include "scripting/live_wrappers.h"

#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace scripting {

namespace {

[[maybe_unused]] const bool interfacesRegistered = [] {
    RegisterVrnInterface<TVrnTreeNodes>(QStringLiteral("IVrnTreeNodes"), IVrnTreeNodesGuid, &TVrnTreeNodes::Members);
    RegisterVrnInterface<TVrnTreeNode>(QStringLiteral("IVrnTreeNode"), IVrnTreeNodeGuid, &TVrnTreeNode::Members);
    return true;
}();

// A tree view gives its node list as an object; the list's script object comes from its proxy.
[[maybe_unused]] const bool classesRegistered = [] {
    platform::ui::RegisterControlClass({&TTreeNodeList::staticMetaObject, {QStringLiteral("TTreeNodes")}, {}});
    platform::ui::RegisterControlClass({&QTreeWidget::staticMetaObject,
                                        {QStringLiteral("TTreeView"), QStringLiteral("TCustomTreeView")},
                                        {{QStringLiteral("Items"),
                                          [](const QObject& tree) {
                                              auto& list = TTreeNodeList::Of(
                                                  const_cast<QTreeWidget&>(static_cast<const QTreeWidget&>(tree)));
                                              return platform::Variant(ComponentDispatch(&list));
                                          },
                                          {}}}});
    return true;
}();

[[maybe_unused]] const bool proxyDeclared = DeclareProxyClass(
    22, QStringLiteral("VrnPTTreeNodes"), [](QObject& list) -> std::shared_ptr<platform::DispatchObject> {
        return std::make_shared<TVrnTreeNodes>(qobject_cast<TTreeNodeList*>(&list));
    });

[[noreturn]] void UnknownNode(std::int32_t handle)
{
    throw platform::Exception(QStringLiteral("Invalid node handle (%1)").arg(handle));
}

} // namespace

// --- The node list -----------------------------------------------------------------------------------------

TTreeNodeList::TTreeNodeList(QTreeWidget& tree) : QObject(&tree)
{
    setObjectName(QStringLiteral("Items"));
    // The signals come while the nodes still exist, which Forget needs to walk their children.
    // Taking a node out counts as removal too, so one that is put back later gets a new number.
    auto* model = tree.model();
    // A removed node and the nodes below it are forgotten before they go, so that no number reaches them.
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this, model](const QModelIndex& parent, int first, int last) {
                // The tree's model keeps each node behind its index.
                for (int row = first; row <= last; ++row)
                    Forget(static_cast<QTreeWidgetItem*>(model->index(row, 0, parent).internalPointer()));
            });
    // Clearing the tree resets the model instead of removing rows. The unplaced nodes belong to
    // the list, not the model, so they keep their numbers.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { ForgetAll(false); });
}

// As a child of the tree, the list is deleted when the QTreeWidget part is already destroyed, so
// nothing here may call Tree() or look inside a tree node; ForgetAll compares addresses only.
// Handles are released before unplaced_ frees its nodes.
TTreeNodeList::~TTreeNodeList()
{
    ForgetAll(true);
}

void TTreeNodeList::ForgetAll(bool unplacedToo)
{
    const auto unplaced = [this](QTreeWidgetItem* node) {
        return std::any_of(unplaced_.begin(), unplaced_.end(), [node](const auto& kept) { return kept.get() == node; });
    };
    for (auto it = known_.begin(); it != known_.end();) {
        if (!unplacedToo && unplaced(it.key())) {
            ++it;
            continue;
        }
        platform::ui::ReleaseHandle(it.value());
        it = known_.erase(it);
    }
}

TTreeNodeList& TTreeNodeList::Of(QTreeWidget& tree)
{
    if (auto* list = tree.findChild<TTreeNodeList*>(QString(), Qt::FindDirectChildrenOnly))
        return *list;
    return *new TTreeNodeList(tree);
}

QTreeWidget& TTreeNodeList::Tree() const
{
    return *static_cast<QTreeWidget*>(parent());
}

void TTreeNodeList::Forget(QTreeWidgetItem* node)
{
    if (!node)
        return;
    if (const auto found = known_.find(node); found != known_.end()) {
        platform::ui::ReleaseHandle(found.value());
        known_.erase(found);
    }
    // Children are visited even when the node itself has no number, since a script may have asked
    // for the handle of a child alone.
    for (int i = 0; i < node->childCount(); ++i)
        Forget(node->child(i));
}

bool TTreeNodeList::Holds(QTreeWidgetItem* node) const
{
    return node && known_.contains(node);
}

std::int32_t TTreeNodeList::HandleOf(QTreeWidgetItem& node)
{
    if (const auto found = known_.find(&node); found != known_.end())
        return found.value();
    // The entry goes in first, with 0 for now, so that Holds already accepts the node if the
    // callback below runs while the handle is being made.
    known_.insert(&node, 0);
    const std::int32_t number = platform::ui::HandleOf(
        platform::ui::THandleKind::Node, platform::ui::TLiveRef(this, &node, [](QObject& list, void* item) {
            return static_cast<TTreeNodeList&>(list).Holds(static_cast<QTreeWidgetItem*>(item));
        }));
    known_[&node] = number;
    return number;
}

QTreeWidgetItem* TTreeNodeList::NodeOf(std::int32_t handle) const
{
    // The handle table serves the whole process, so the number may belong to another tree's node;
    // Holds turns that into null.
    auto* node = platform::ui::ObjectOfHandle<QTreeWidgetItem>(platform::ui::THandleKind::Node, handle);
    return Holds(node) ? node : nullptr;
}

QTreeWidgetItem& TTreeNodeList::NewUnplacedNode()
{
    // The vector holds pointers, so the returned reference stays valid when later calls make the
    // vector grow.
    unplaced_.push_back(std::make_unique<QTreeWidgetItem>());
    HandleOf(*unplaced_.back());
    return *unplaced_.back();
}

// --- A node ------------------------------------------------------------------------------------------------

TVrnTreeNode::TVrnTreeNode(TTreeNodeList& list, QTreeWidgetItem& node)
    : TBasisAutoIntfObject(VorelkComLibrary, VorelkComLibraryGuid, IVrnTreeNodeGuid), FList(&list),
      FTreeNode(list.HandleOf(node))
{
}

// Keeps no node pointer between calls. A list destroyed with its tree and a number already
// released both end in the same error.
QTreeWidgetItem& TVrnTreeNode::Node() const
{
    auto* node = FList ? FList->NodeOf(FTreeNode) : nullptr;
    if (!node)
        ObjectNoLongerExists();
    return *node;
}

std::int32_t TVrnTreeNode::Get_NodeHandle()
{
    // Called for its check alone: once the node is gone, its old number is not returned.
    Node();
    return FTreeNode;
}

QString TVrnTreeNode::Get_Text()
{
    return Node().text(0);
}

void TVrnTreeNode::Set_Text(const QString& Value)
{
    Node().setText(0, Value);
}

// --- The nodes ---------------------------------------------------------------------------------------------

TVrnTreeNodes::TVrnTreeNodes(TTreeNodeList* list)
    : TBasisAutoIntfObject(VorelkComLibrary, VorelkComLibraryGuid, IVrnTreeNodesGuid), FTreeNodes(list)
{
}

TTreeNodeList& TVrnTreeNodes::List() const
{
    if (!FTreeNodes)
        ObjectNoLongerExists();
    return *FTreeNodes;
}

std::int32_t TVrnTreeNodes::Get_Count()
{
    std::int32_t count = 0;
    for (QTreeWidgetItemIterator it(&List().Tree()); *it; ++it)
        ++count;
    return count;
}

platform::Variant TVrnTreeNodes::AddChild(const platform::Variant& Parent, const QString& Text)
{
    auto& list = List();
    const bool none = Parent.IsNull() || (Parent.Type() == platform::VariantType::Text && Parent.ToString().isEmpty());
    const auto handle = none ? 0 : static_cast<std::int32_t>(Parent.ToInt());
    if (handle == 0) {
        auto* node = new QTreeWidgetItem(&list.Tree(), QStringList{Text});
        return platform::Variant(list.HandleOf(*node));
    }
    QTreeWidgetItem* parent = list.NodeOf(handle);
    if (!parent)
        UnknownNode(handle);
    auto* node = new QTreeWidgetItem(parent, QStringList{Text});
    // A parent made by GetNewTreeNode is in no tree, so it has no index to expand.
    if (parent->treeWidget() == &list.Tree())
        list.Tree().expandRecursively(list.Tree().indexFromItem(parent));
    return platform::Variant(list.HandleOf(*node));
}

void TVrnTreeNodes::Add(const QString& Text)
{
    // The constructor places the node in the tree, which then owns it. It has no number until
    // Get_Items or another caller asks HandleOf for one.
    new QTreeWidgetItem(&List().Tree(), QStringList{Text});
}

// NewUnplacedNode has already numbered the node, so the TVrnTreeNode constructor gets that same
// number back. The node lives as long as the list, even after the returned object is dropped.
std::shared_ptr<TVrnTreeNode> TVrnTreeNodes::GetNewTreeNode()
{
    auto& list = List();
    return std::make_shared<TVrnTreeNode>(list, list.NewUnplacedNode());
}

void TVrnTreeNodes::Clear()
{
    List().Tree().clear();
}

platform::Variant TVrnTreeNodes::Get_Items(std::int32_t Index)
{
    auto& list = List();
    std::int32_t position = 0;
    // Each call walks from the first node, so reading all the items one by one takes time with the
    // square of their count. If A holds B and C and is followed by D, index 2 gives C and 3 gives
    // D; -1 and 4 match nothing and reach the error.
    for (QTreeWidgetItemIterator it(&list.Tree()); *it; ++it, ++position)
        if (position == Index)
            return platform::Variant(list.HandleOf(**it));
    ListIndexOutOfBounds(Index);
}

// --- Member tables -----------------------------------------------------------------------------------------

const platform::MemberTable& TVrnTreeNodes::Members()
{
    using T = TVrnTreeNodes;
    using platform::Method;
    using platform::Property;
    static const platform::Members<T> members{"IVrnTreeNodes",
                                              {Property("Count", &T::Get_Count), Method("AddChild", &T::AddChild),
                                               Method("Add", &T::Add), Method("GetNewTreeNode", &T::GetNewTreeNode),
                                               Method("Clear", &T::Clear), Property("Items", &T::Get_Items)}};
    return members;
}

const platform::MemberTable& TVrnTreeNode::Members()
{
    using T = TVrnTreeNode;
    // NodeHandle is given no setter, so a script can read it but not assign it.
    static const platform::Members<T> members{
        "IVrnTreeNode",
        {platform::Property("NodeHandle", &T::Get_NodeHandle), platform::Property("Text", &T::Get_Text, &T::Set_Text)}};
    return members;
}

} // namespace scripting
