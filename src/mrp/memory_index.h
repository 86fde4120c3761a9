// TMemoryIndex: values filed under a fixed number of keys, one key per level, found again by the full key or by
// any leading part of it.
#pragma once

#include "core/messages.h"

#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace mrp {

template <class K, class V>
class TMemoryIndex {
public:
    // An owning index releases the values that Remove drops and those still stored when it is destroyed, with
    // Release (plain delete when none is given).
    TMemoryIndex(int pKeyCount, bool pDisposeValueOnDestroy, std::function<void(V)> release = {})
        : fKeyCount(pKeyCount), fDisposeValueOnDestroy(pDisposeValueOnDestroy), release_(std::move(release))
    {
    }
    TMemoryIndex(const TMemoryIndex&) = delete;
    TMemoryIndex& operator=(const TMemoryIndex&) = delete;
    virtual ~TMemoryIndex() { Drop(fInternalDict, 0, fDisposeValueOnDestroy); }

    // Empties ResultArray and fills it with every value under the keys; true when a leaf was found.
    virtual bool TryGetValue(const std::vector<K>& pKeyPointers)
    {
        ResultArray.clear();
        const Node* node = Walk(pKeyPointers);
        if (!node)
            return false;
        bool found = false;
        Collect(*node, static_cast<int>(pKeyPointers.size()), found);
        return found;
    }

    // Files the value under the full key; a key of another length raises the warning and changes nothing.
    virtual bool Add(const std::vector<K>& pKeyPointers, V ValuePointer)
    {
        if (static_cast<int>(pKeyPointers.size()) != fKeyCount)
            core::RaiseWarning(QStringLiteral("MemoryIndex Add Parametre sayısı uyumsuz!"));
        Node* node = &fInternalDict;
        for (const K& key : pKeyPointers) {
            auto& child = node->children[key];
            if (!child)
                child = std::make_unique<Node>();
            node = child.get();
        }
        node->values.push_back(ValuePointer);
        ++FCount;
        return true;
    }

    // Removes every value under the keys, releasing them when owning.
    bool Remove(const std::vector<K>& pKeyPointers)
    {
        return RemoveBelow(fInternalDict, pKeyPointers, 0, [&](Node& node) {
            const int removed = CountBelow(node);
            Drop(node, 0, fDisposeValueOnDestroy);
            return removed > 0;
        });
    }

    // Removes one occurrence of the value from every leaf under the keys; never releases it.
    bool RemoveItem(const std::vector<K>& pKeyPointers, V ValuePointer)
    {
        return RemoveBelow(fInternalDict, pKeyPointers, 0,
                           [&](Node& node) { return RemoveOccurrences(node, ValuePointer); });
    }

    bool ContainsKey(const std::vector<K>& pKeyPointers) const
    {
        const Node* node = Walk(pKeyPointers);
        return node && CountBelow(*node) > 0;
    }

    // Drops every table and leaf without releasing any value.
    void Clear() { Drop(fInternalDict, 0, false); }

    // The storage is compacted as it goes; nothing is left to trim.
    void TrimExcess(const std::vector<K>& pKeyPointers)
    {
        if (Node* node = const_cast<Node*>(Walk(pKeyPointers)))
            Shrink(*node);
    }

    int Count() const { return FCount; }

    std::vector<V> ResultArray;

private:
    struct Node {
        std::unordered_map<K, std::unique_ptr<Node>> children;
        std::vector<V> values;
    };

    const Node* Walk(const std::vector<K>& keys) const
    {
        if (static_cast<int>(keys.size()) > fKeyCount)
            return nullptr;
        const Node* node = &fInternalDict;
        for (const K& key : keys) {
            const auto found = node->children.find(key);
            if (found == node->children.end())
                return nullptr;
            node = found->second.get();
        }
        return node;
    }

    void Collect(const Node& node, int level, bool& found)
    {
        if (level == fKeyCount) {
            found = true;
            ResultArray.insert(ResultArray.end(), node.values.begin(), node.values.end());
            return;
        }
        for (const auto& [key, child] : node.children)
            Collect(*child, level + 1, found);
    }

    static int CountBelow(const Node& node)
    {
        int count = static_cast<int>(node.values.size());
        for (const auto& [key, child] : node.children)
            count += CountBelow(*child);
        return count;
    }

    void Drop(Node& node, int, bool release)
    {
        for (auto& [key, child] : node.children)
            Drop(*child, 0, release);
        node.children.clear();
        FCount -= static_cast<int>(node.values.size());
        if (release)
            for (V value : node.values)
                Release(value);
        node.values.clear();
    }

    bool RemoveOccurrences(Node& node, V value)
    {
        bool removed = false;
        if (const auto found = std::find(node.values.begin(), node.values.end(), value); found != node.values.end()) {
            node.values.erase(found);
            --FCount;
            removed = true;
        }
        for (auto it = node.children.begin(); it != node.children.end();) {
            removed = RemoveOccurrences(*it->second, value) || removed;
            it = CountBelow(*it->second) == 0 ? node.children.erase(it) : std::next(it);
        }
        return removed;
    }

    // Walks to the keys' node, acts on it and drops the tables that became empty on the way back.
    template <class Action>
    bool RemoveBelow(Node& node, const std::vector<K>& keys, std::size_t level, const Action& action)
    {
        if (level == keys.size())
            return action(node);
        const auto found = node.children.find(keys[level]);
        if (found == node.children.end())
            return false;
        const bool removed = RemoveBelow(*found->second, keys, level + 1, action);
        if (CountBelow(*found->second) == 0)
            node.children.erase(found);
        return removed;
    }

    static void Shrink(Node& node)
    {
        node.values.shrink_to_fit();
        for (auto& [key, child] : node.children)
            Shrink(*child);
    }

    void Release(V value)
    {
        if (release_)
            release_(value);
        else if constexpr (std::is_same_v<V, void*>)
            ::operator delete(value);
        else if constexpr (std::is_pointer_v<V>)
            delete value;
    }

    const int fKeyCount;
    Node fInternalDict;
    const bool fDisposeValueOnDestroy;
    int FCount = 0;
    std::function<void(V)> release_;
};

} // namespace mrp
