#include "core/binary_tree.h"

#include <cstring>

namespace core {

namespace {

[[noreturn]] void RaiseIndexError(int index)
{
    throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

} // namespace

const TNode& TBinaryTree::Existing(int index) const
{
    if (index < 0 || index >= Count() || !list_[static_cast<std::size_t>(index)])
        RaiseIndexError(index);
    return *list_[static_cast<std::size_t>(index)];
}

void TBinaryTree::Clear()
{
    keyIndex_.clear();
    list_.clear();
}

void TBinaryTree::NilItem(int Index)
{
    Existing(Index);
    list_[static_cast<std::size_t>(Index)].reset();
}

bool TBinaryTree::GetAllData(std::unique_ptr<std::byte[]>&, int&)
{
    return false;
}

void TBinaryTree::SetAllData(const void*, int) {}

void TBinaryTree::Add(const QString& Key, const QString& Data, int LastPosition)
{
    auto node = std::make_unique<TNode>(TNode{Key, Data});
    const int newIndex = Count();
    if (!list_.empty()) {
        auto& parent = const_cast<TNode&>(Existing(LastPosition));
        (Key < parent.Key ? parent.Left : parent.Right) = newIndex;
    }
    list_.push_back(std::move(node));
    if (!keyIndex_.contains(Key))
        keyIndex_.insert(Key, newIndex);
}

void TBinaryTree::Add(const QString& Key, const QString& Data)
{
    int index = 0;
    if (FindIndex(Key, index) == -1)
        Add(Key, Data, index);
}

int TBinaryTree::FindIndex(const QString& Key, int& Index)
{
    if (!calcLessIndex_ && Index == 0) {
        const auto found = keyIndex_.constFind(Key);
        if (found != keyIndex_.constEnd() && list_[static_cast<std::size_t>(*found)]) {
            Index = *found;
            return Index;
        }
    }
    if (list_.empty())
        return -1;
    for (;;) {
        const TNode& node = Existing(Index);
        if (calcLessIndex_ && node.Key <= Key && (LessIndex == -1 || Existing(LessIndex).Key < node.Key))
            LessIndex = Index;
        if (Key == node.Key)
            return Index;
        const int child = Key < node.Key ? node.Left : node.Right;
        if (child == -1 || !list_[static_cast<std::size_t>(child)])
            return -1;
        Index = child;
    }
}

int TBinaryTree::FindLessOrEqualIndex(const QString& Key, int& Index)
{
    LessIndex = -1;
    calcLessIndex_ = true;
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{calcLessIndex_};
    FindIndex(Key, Index);
    return LessIndex;
}

int TBinaryTree::IndexOf(PNode item) const
{
    for (int i = 0; i < Count(); ++i)
        if (list_[static_cast<std::size_t>(i)].get() == item)
            return i;
    return -1;
}

void TBinaryTree::Walk(PNode item, bool ascending)
{
    const int start = IndexOf(item);
    if (start < 0)
        return;
    auto near = [ascending](const TNode& node) { return ascending ? node.Left : node.Right; };
    auto far = [ascending](const TNode& node) { return ascending ? node.Right : node.Left; };
    auto usable = [this](int index) { return index >= 0 && index < Count() && list_[static_cast<std::size_t>(index)]; };
    std::vector<int> pending;
    int current = start;
    while (usable(current) || !pending.empty()) {
        while (usable(current)) {
            pending.push_back(current);
            current = near(*list_[static_cast<std::size_t>(current)]);
        }
        const TNode& node = *list_[static_cast<std::size_t>(pending.back())];
        pending.pop_back();
        if (BinaryTreeProc)
            BinaryTreeProc(node.Key, node.Data);
        current = far(node);
    }
}

void TBinaryTree::AscendingLoop(PNode Item)
{
    Walk(Item, true);
}

void TBinaryTree::DescendingLoop(PNode Item)
{
    Walk(Item, false);
}

void TBinaryTree::ReBuildIndex()
{
    if (list_.empty())
        return;
    auto old = std::move(list_);
    list_.clear();
    keyIndex_.clear();
    for (auto& node : old)
        if (node)
            Add(node->Key, node->Data);
}

PNode TBinaryTree::GetNode(int Index) const
{
    if (Index < 0 || Index >= Count())
        RaiseIndexError(Index);
    return list_[static_cast<std::size_t>(Index)].get();
}

TRecordTree::TRecordTree(std::uint16_t RecordSize) : recordSize_(RecordSize)
{
    BinaryTreeProc = [this](const QString& key, const QString& data) {
        if (RecordTreeProc)
            RecordTreeProc(key, RecordOf(data));
    };
}

TRecordTree::~TRecordTree() = default;

void TRecordTree::Clear()
{
    blocks_.clear();
    lastIndex_ = -1;
    lastPosition_ = -1;
    TBinaryTree::Clear();
}

void TRecordTree::FreeRecord(int index)
{
    bool ok = false;
    const std::int64_t block = GetNode(index) ? GetNode(index)->Data.toLongLong(&ok) : 0;
    if (ok)
        blocks_.erase(block);
}

void TRecordTree::NilItem(int Index)
{
    FreeRecord(Index);
    TBinaryTree::NilItem(Index);
}

bool TRecordTree::FindRecord(const QString& Key)
{
    lastPosition_ = 0;
    lastIndex_ = FindIndex(Key, lastPosition_);
    return lastIndex_ != -1;
}

void TRecordTree::AddRecord(const QString& Key, const void* Rec)
{
    auto block = std::make_unique<std::byte[]>(recordSize_);
    std::memcpy(block.get(), Rec, recordSize_);
    const std::int64_t number = nextBlock_++;
    blocks_.emplace(number, std::move(block));
    Add(Key, QString::number(number), lastPosition_);
}

void* TRecordTree::RecordOf(const QString& data) const
{
    bool ok = false;
    const std::int64_t number = data.toLongLong(&ok);
    const auto found = ok ? blocks_.find(number) : blocks_.end();
    if (found == blocks_.end())
        throw platform::EConvertError(QStringLiteral("'%1' is not a valid record reference").arg(data));
    return found->second.get();
}

void* TRecordTree::GetRecords(int Index) const
{
    const PNode node = GetNode(Index);
    if (!node)
        RaiseIndexError(Index);
    return RecordOf(node->Data);
}

void* TRecordTree::CurrentRecord() const
{
    return GetRecords(lastPosition_);
}

QString TRecordTree::CurrentKey() const
{
    const PNode node = GetNode(lastPosition_);
    if (!node)
        RaiseIndexError(lastPosition_);
    return node->Key;
}

} // namespace core
