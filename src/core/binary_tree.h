// TBinaryTree and TRecordTree: the framework's text-keyed index and the keyed cache of fixed-size records on it.
#pragma once

#include "platform/exceptions.h"

#include <QHash>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace core {

// A list index outside the node list.
class EListError : public platform::Exception {
public:
    using Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EListError"); }
};

struct TNode {
    QString Key;
    QString Data;
    int Left = -1;  // list index of the smaller child
    int Right = -1; // list index of the greater-or-equal child
};
using PNode = TNode*;

using TBinaryTreeProc = std::function<void(const QString& key, const QString& data)>;

// An unbalanced search tree whose nodes live in one list in insertion order (index 0 is the root), with a hash
// of each key's first node beside it. Keys compare ordinally by code unit. Callers often add keys in sorted
// order, which makes the tree a chain as deep as it is large, so no operation here recurses.
class TBinaryTree {
public:
    TBinaryTree() = default;
    virtual ~TBinaryTree() = default;
    TBinaryTree(const TBinaryTree&) = delete;
    TBinaryTree& operator=(const TBinaryTree&) = delete;

    virtual void Clear();
    // Frees the node at Index and leaves an empty slot; the key's hash entry stays, so lookups skip it.
    virtual void NilItem(int Index);
    // Hooks for descendants that serialise their whole contents; the base has nothing to give.
    virtual bool GetAllData(std::unique_ptr<std::byte[]>& Data, int& DataSize);
    virtual void SetAllData(const void* Data, int DataSize);

    // Appends a node unconditionally, linked under node LastPosition.
    void Add(const QString& Key, const QString& Data, int LastPosition);
    // Adds only when the key is absent, linked where the search ended.
    void Add(const QString& Key, const QString& Data);
    // The index of a node with Key, or -1; on a miss Index holds the last node visited.
    int FindIndex(const QString& Key, int& Index);
    // The index of the node with the greatest key not above Key, or -1.
    int FindLessOrEqualIndex(const QString& Key, int& Index);
    void AscendingLoop(PNode Item);
    void DescendingLoop(PNode Item);
    // Rebuilds list, links and hash, keeping the first node of each key and dropping empty slots.
    void ReBuildIndex();
    PNode GetNode(int Index) const;

    int Count() const { return static_cast<int>(list_.size()); }
    const std::vector<std::unique_ptr<TNode>>& List() const { return list_; }

    TBinaryTreeProc BinaryTreeProc;
    int LessIndex = -1;

private:
    int IndexOf(PNode item) const;
    void Walk(PNode item, bool ascending);
    const TNode& Existing(int index) const;

    std::vector<std::unique_ptr<TNode>> list_;
    QHash<QString, int> keyIndex_;
    bool calcLessIndex_ = false;
};

using TRecordTreeProc = std::function<void(const QString& key, void* record)>;

// A cache of records of RecordSize bytes by key. The tree owns the record blocks; callers get pointers into them.
class TRecordTree : public TBinaryTree {
public:
    explicit TRecordTree(std::uint16_t RecordSize);
    ~TRecordTree() override;

    void Clear() override;
    void NilItem(int Index) override;

    // Looks the key up from the root; afterwards CurrentRecord is the found node or the would-be parent.
    bool FindRecord(const QString& Key);
    // Copies RecordSize bytes from Rec into a new block, linked under the current position.
    void AddRecord(const QString& Key, const void* Rec);
    void* GetRecords(int Index) const;
    void* CurrentRecord() const;
    QString CurrentKey() const;

    std::uint16_t RecordSize() const { return recordSize_; }
    int LastIndex() const { return lastIndex_; }
    int LastPosition() const { return lastPosition_; }

    TRecordTreeProc RecordTreeProc;

private:
    void* RecordOf(const QString& data) const;
    void FreeRecord(int index);

    std::uint16_t recordSize_;
    int lastIndex_ = -1;
    int lastPosition_ = -1;
    // Node data hold the number of their block here, so that a forged data text never reaches memory.
    std::map<std::int64_t, std::unique_ptr<std::byte[]>> blocks_;
    std::int64_t nextBlock_ = 1;
};

} // namespace core
