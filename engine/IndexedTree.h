#pragma once
// A sequence of item references in a balanced tree: getting, putting, inserting and deleting at
// an index each take time logarithmic in the count, so a sequence kept sorted grows by n items
// in O(n log n) whatever the order they arrive in. A vector moves every later item at each
// insertion: 300 000 new variable names arriving in descending order took 7.6 s against 0.32 s
// ascending; in the tree both take about 0.2 s of processor time, and 30 000 a tenth of that
// (vocabulary_bench's Ascending and Descending).
//
// The tree is a treap: ordered by index through subtree sizes, balanced by pseudo-random
// priorities (a fixed sequence, so every run builds the same tree). Nodes live in one vector
// and are linked by their positions there; a deleted node's place is reused.
//
// Reading an index usually follows a search that has just found it, and the same few indices
// (the operators of a vocabulary) are read again and again: the nodes of the last indices read
// or found are remembered until the tree next changes its shape. That saves a descent per
// word, 160 instructions a line of `1234.56*3+N` (1.8 % of the command line's, callgrind);
// vocabulary_bench's RememberedIndex against ForgottenIndex shows it per read.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

template <class T>
class TIndexedTree {
public:
    std::size_t Size() const { return SizeOf(FRoot); }
    void Reserve(std::size_t count) { FNodes.reserve(count); }

    T* const& operator[](std::size_t index) const { return FNodes[NodeAt(index)].Item; }
    T*& operator[](std::size_t index) { return FNodes[NodeAt(index)].Item; }

    // Inserts before the item at the index; at Size(), appends.
    void Insert(std::size_t index, T* item)
    {
        const int node = NewNode(item);
        FRoot = InsertNode(FRoot, index, node);
        ++FGeneration;
    }
    void Erase(std::size_t index)
    {
        FRoot = EraseNode(FRoot, index);
        ++FGeneration;
    }
    void Clear()
    {
        FNodes.clear();
        FFreeNodes.clear();
        FRoot = None;
        ++FGeneration;
    }

    // The items in order, as a list of their own.
    std::vector<T*> List() const
    {
        std::vector<T*> items;
        items.reserve(Size());
        std::vector<int> path;
        for (int node = FRoot; node != None || !path.empty();) {
            for (; node != None; node = FNodes[node].Left)
                path.push_back(node);
            node = path.back();
            path.pop_back();
            items.push_back(FNodes[node].Item);
            node = FNodes[node].Right;
        }
        return items;
    }

    // The number of nodes on the longest path from the root: about three times the binary
    // logarithm of the count while the priorities keep the tree balanced.
    std::size_t Height() const
    {
        std::size_t height = 0;
        std::vector<std::pair<int, std::size_t>> pending;
        if (FRoot != None)
            pending.emplace_back(FRoot, 1);
        while (!pending.empty()) {
            const auto [node, depth] = pending.back();
            pending.pop_back();
            height = std::max(height, depth);
            for (const int child : {FNodes[node].Left, FNodes[node].Right})
                if (child != None)
                    pending.emplace_back(child, depth + 1);
        }
        return height;
    }

    // Searches a sequence sorted by `compare` (negative, zero or positive as an item sorts
    // before, with or after what is sought). Gives whether an equal item was met and its index:
    // the first of the equal items when `firstOfEqual`, else the first one met; with none met,
    // the index where it would be inserted.
    template <class TCompare>
    std::pair<bool, std::size_t> Find(TCompare compare, bool firstOfEqual) const
    {
        int equal = None;
        std::size_t before = 0;  // of the items passed on the left
        for (int node = FRoot; node != None;) {
            const TNode& at = FNodes[node];
            const int c = compare(at.Item);
            if (c < 0) {
                before += SizeOf(at.Left) + 1;
                node = at.Right;
                continue;
            }
            if (c == 0) {
                equal = node;
                if (!firstOfEqual)
                    return {true, Remember(before + SizeOf(at.Left), node)};
            }
            node = at.Left;
        }
        if (equal == None)
            return {false, before};
        return {true, Remember(before, equal)};
    }

    // How many reads of an index went down the tree rather than to a remembered node.
    std::size_t Descents() const { return FDescents; }

private:
    static constexpr int None = -1;

    struct TNode {
        T* Item;
        std::uint32_t Priority;
        int Left = None;
        int Right = None;
        std::size_t Size = 1;
    };

    std::size_t SizeOf(int node) const { return node == None ? 0 : FNodes[node].Size; }

    void Resize(int node)
    {
        TNode& at = FNodes[node];
        at.Size = 1 + SizeOf(at.Left) + SizeOf(at.Right);
    }

    // A xorshift sequence: cheap, and spread enough to keep the tree's depth logarithmic.
    std::uint32_t NextPriority()
    {
        FPriorityState ^= FPriorityState << 13;
        FPriorityState ^= FPriorityState >> 17;
        FPriorityState ^= FPriorityState << 5;
        return FPriorityState;
    }

    int NewNode(T* item)
    {
        const TNode node{item, NextPriority()};
        if (FFreeNodes.empty()) {
            FNodes.push_back(node);
            return static_cast<int>(FNodes.size() - 1);
        }
        const int reused = FFreeNodes.back();
        FFreeNodes.pop_back();
        FNodes[reused] = node;
        return reused;
    }

    std::size_t Remember(std::size_t index, int node) const
    {
        FRemembered[index % FRemembered.size()] = {FGeneration, index, node};
        return index;
    }

    int NodeAt(std::size_t index) const
    {
        const TRemembered& remembered = FRemembered[index % FRemembered.size()];
        if (remembered.Generation == FGeneration && remembered.Index == index)
            return remembered.Node;
        const int node = Descend(index);
        Remember(index, node);
        return node;
    }

    int Descend(std::size_t index) const
    {
        ++FDescents;
        int node = FRoot;
        for (;;) {
            const std::size_t leftSize = SizeOf(FNodes[node].Left);
            if (index == leftSize)
                return node;
            if (index < leftSize) {
                node = FNodes[node].Left;
            } else {
                index -= leftSize + 1;
                node = FNodes[node].Right;
            }
        }
    }

    // The subtree's first `count` items and the rest, as two trees.
    std::pair<int, int> Split(int node, std::size_t count)
    {
        if (node == None)
            return {None, None};
        const std::size_t leftSize = SizeOf(FNodes[node].Left);
        if (count <= leftSize) {
            const auto [first, rest] = Split(FNodes[node].Left, count);
            FNodes[node].Left = rest;
            Resize(node);
            return {first, node};
        }
        const auto [first, rest] = Split(FNodes[node].Right, count - leftSize - 1);
        FNodes[node].Right = first;
        Resize(node);
        return {node, rest};
    }

    // One tree of the items of `first` followed by those of `second`.
    int Merge(int first, int second)
    {
        if (first == None)
            return second;
        if (second == None)
            return first;
        if (FNodes[first].Priority > FNodes[second].Priority) {
            const int right = Merge(FNodes[first].Right, second);
            FNodes[first].Right = right;
            Resize(first);
            return first;
        }
        const int left = Merge(first, FNodes[second].Left);
        FNodes[second].Left = left;
        Resize(second);
        return second;
    }

    // The subtree with the new node at the index; the node goes down until its priority ranks
    // it, and there takes the subtree split around it.
    int InsertNode(int node, std::size_t index, int inserted)
    {
        if (node == None)
            return inserted;
        if (FNodes[inserted].Priority > FNodes[node].Priority) {
            const auto [first, rest] = Split(node, index);
            FNodes[inserted].Left = first;
            FNodes[inserted].Right = rest;
            Resize(inserted);
            return inserted;
        }
        const std::size_t leftSize = SizeOf(FNodes[node].Left);
        if (index <= leftSize) {
            const int left = InsertNode(FNodes[node].Left, index, inserted);
            FNodes[node].Left = left;
        } else {
            const int right = InsertNode(FNodes[node].Right, index - leftSize - 1, inserted);
            FNodes[node].Right = right;
        }
        Resize(node);
        return node;
    }

    int EraseNode(int node, std::size_t index)
    {
        const std::size_t leftSize = SizeOf(FNodes[node].Left);
        if (index == leftSize) {
            const int joined = Merge(FNodes[node].Left, FNodes[node].Right);
            FFreeNodes.push_back(node);
            return joined;
        }
        if (index < leftSize) {
            const int left = EraseNode(FNodes[node].Left, index);
            FNodes[node].Left = left;
        } else {
            const int right = EraseNode(FNodes[node].Right, index - leftSize - 1);
            FNodes[node].Right = right;
        }
        Resize(node);
        return node;
    }

    struct TRemembered {
        std::uint64_t Generation = 0;
        std::size_t Index = 0;
        int Node = None;
    };
    // By index, each entry valid while its generation is the tree's; every change of shape
    // starts a new generation.
    mutable std::array<TRemembered, 16> FRemembered{};
    std::uint64_t FGeneration = 1;
    mutable std::size_t FDescents = 0;

    std::vector<TNode> FNodes;
    std::vector<int> FFreeNodes;
    int FRoot = None;
    std::uint32_t FPriorityState = 2463534242U;
};
