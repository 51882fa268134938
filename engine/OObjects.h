#pragma once
// The engine's object collections: ordered, growable lists of item references, owning or
// not, and the sorted vocabulary of words.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/IndexedTree.h"
#include "engine/ParseClass.h"
#include "platform/Exceptions.h"

// Item references one after another in a vector: the list base of the collections that
// grow at their end.
template <class T>
class TItemVector {
public:
    std::size_t Size() const { return FItems.size(); }
    void Reserve(std::size_t count) { FItems.reserve(count); }
    T* const& operator[](std::size_t index) const { return FItems[index]; }
    T*& operator[](std::size_t index) { return FItems[index]; }
    void Insert(std::size_t index, T* item)
    {
        FItems.insert(FItems.begin() + static_cast<std::ptrdiff_t>(index), item);
    }
    void Erase(std::size_t index)
    {
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void Clear() { FItems.clear(); }
    std::span<T* const> List() const { return FItems; }

private:
    std::vector<T*> FItems;
};

// An ordered list of item references that owns its items: releasing an item destroys it.
// TItems is the list base: TItemVector, or TIndexedTree where items are inserted anywhere.
//
// C++ does not dispatch virtually from a base destructor, so a class that overrides
// DisposeItem empties the list in its own destructor.
template <class T, class TItems = TItemVector<T>>
class TOCollection {
public:
    explicit TOCollection(int capacity) { FItems.Reserve(static_cast<std::size_t>(capacity)); }
    virtual ~TOCollection() { DisposeAll(); }
    TOCollection(const TOCollection&) = delete;
    TOCollection& operator=(const TOCollection&) = delete;

    int Count() const { return static_cast<int>(FItems.Size()); }
    T* Items(int index) const { return FItems[Unsigned(CheckedIndex(index))]; }
    void Put(int index, T* item)
    {
        FItems[Unsigned(CheckedIndex(index))] = item;
        ++FVersion;
    }
    void Add(T* item)
    {
        FItems.Insert(FItems.Size(), item);
        ++FVersion;
    }
    void Insert(int index, T* item)
    {
        if (index < 0 || index > Count())
            throw platform::EListError(index);
        FItems.Insert(Unsigned(index), item);
        ++FVersion;
    }
    // Removes the entry without releasing its item.
    void Delete(int index)
    {
        FItems.Erase(Unsigned(CheckedIndex(index)));
        ++FVersion;
    }
    // Removes every entry without releasing the items.
    void Clear()
    {
        FItems.Clear();
        ++FVersion;
    }
    // Changes with every change of the entries, so that what was learnt of them can be kept
    // as long as it stays the same.
    std::uint64_t Version() const { return FVersion; }
    // The items in order: a view of a vector's, a list of their own from a tree.
    auto List() const { return FItems.List(); }

    virtual void DisposeItem(T* item) { delete item; }

    void DisposeAt(int index)
    {
        T* item = Items(index);
        Delete(index);
        DisposeItem(item);
    }

    // Releases every item from the first on; the list is empty afterwards, also when a
    // release fails.
    void DisposeAll()
    {
        const int count = Count();
        try {
            for (int index = 0; index < count; ++index)
                DisposeItem(FItems[Unsigned(index)]);
        } catch (...) {
            Clear();
            throw;
        }
        Clear();
    }

protected:
    const TItems& Storage() const { return FItems; }

private:
    int CheckedIndex(int index) const
    {
        if (index < 0 || index >= Count())
            throw platform::EListError(index);
        return index;
    }
    static std::size_t Unsigned(int index) { return static_cast<std::size_t>(index); }

    TItems FItems;
    std::uint64_t FVersion = 0;
};

// A list that references its items without owning them.
template <class T>
class TNoOwnerCollection : public TOCollection<T> {
public:
    using TOCollection<T>::TOCollection;
    ~TNoOwnerCollection() override { this->DisposeAll(); }

    void DisposeItem(T*) override {}
};

// An owning list kept in the order of its items' keys, found by binary search. Its items sit
// in a tree, so that inserting anywhere costs no more than finding the place.
template <class T, class TKey>
class TSortedCollection : public TOCollection<T, TIndexedTree<T>> {
public:
    struct TKeyPosition {
        bool Found;
        int Index;  // of the matching entry, or where the key would be inserted
    };

    using TOCollection<T, TIndexedTree<T>>::TOCollection;

    bool AllowDuplicates = false;

    // Three-way comparison of a with b: negative, zero or positive.
    virtual int CompareKeys(TKey a, TKey b) const = 0;

    // The index of this very item, or -1.
    virtual int IndexOfItem(T* item) const
    {
        auto [found, index] = FindKey(ItemKey(item));
        if (!found)
            return -1;
        if (AllowDuplicates)
            while (index < this->Count() && this->Items(index) != item)
                ++index;
        return index < this->Count() ? index : -1;
    }

    // Inserts at the sorted position. A key already present (without AllowDuplicates) leaves
    // the list unchanged and the item with the caller.
    virtual void InsertItem(T* item)
    {
        const auto [found, index] = FindKey(ItemKey(item));
        if (!found || AllowDuplicates)
            this->Insert(index, item);
    }

    // Takes the place of the entry with the same key; that entry is not released.
    virtual void ReplaceItem(T* item)
    {
        const auto [found, index] = FindKey(ItemKey(item));
        if (found)
            this->Delete(index);
        InsertItem(item);
    }

    virtual TKey ItemKey(T* item) const = 0;

    virtual TKeyPosition FindKey(TKey key) const
    {
        return SearchSorted(
            key, [this](T* item, TKey other) { return CompareKeys(ItemKey(item), other); });
    }

protected:
    // The binary search of FindKey down the tree, comparing an item with the key through
    // `compare`: with duplicates allowed, the first of the equal entries.
    template <class TCompare>
    TKeyPosition SearchSorted(TKey key, TCompare compare) const
    {
        const auto [found, index] =
            this->Storage().Find([&](T* item) { return compare(item, key); }, AllowDuplicates);
        return {found, static_cast<int>(index)};
    }
};

// The word sequence of one expression or of a part of it; owns none of its words.
class TExprCollection : public TNoOwnerCollection<TExprWord> {
public:
    using TNoOwnerCollection::TNoOwnerCollection;
};

// A parser's vocabulary: words sorted by name, compared case-insensitively over A-Z.
class TExpressList final : public TSortedCollection<TExprWord, std::string_view> {
public:
    using TSortedCollection::TSortedCollection;

    int CompareKeys(std::string_view a, std::string_view b) const override;
    std::string_view ItemKey(TExprWord* item) const override;
    // The inherited search with the comparison called directly: every word of every text
    // is looked up here. The answers for names of one ASCII character, as most operators'
    // are, are kept while the list stays the same: that saves 620 instructions a line of
    // `1234.56*3+N` (7 % of the command line's, callgrind); vocabulary_bench's
    // OneCharacterName against LongerName shows it per search.
    TKeyPosition FindKey(std::string_view key) const override;
    // How many searches ran, the answers kept aside.
    std::size_t Searches() const { return FSearches; }

private:
    static constexpr TKeyPosition NotLookedUp{false, -1};

    TKeyPosition Search(std::string_view key) const;

    mutable std::array<TKeyPosition, 128> FOneCharacterKeys{};
    mutable std::uint64_t FOneCharacterVersion = ~std::uint64_t{0};
    mutable std::size_t FSearches = 0;
};

// Bytes a-z compare as A-Z, all others as unsigned values; a prefix sorts first.
int CompareNames(std::string_view a, std::string_view b);
