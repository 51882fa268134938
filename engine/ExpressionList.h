#pragma once
// A parser's compiled expressions in the order they were added, each with its text exactly as
// given. A text is found ignoring letter case through an open-addressed hash index of the
// entries, hashing and comparing the texts as folded to lower case without forming the folded
// texts; it gives the first matching entry because no two entries differ in case only.
//
// The index stands in for a scan of every entry from the first: with the command line's
// 1 000 stored texts, the scan cost 73 000 instructions more a line of `1234.56*3+N`, eight
// times the whole line's with the index (callgrind); vocabulary_bench's HashIndex against
// LinearScan shows it per search.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ParseExpr.h"
#include "platform/Exceptions.h"

struct TExpressionEntry {
    std::string Text;
    TCustomExpressionParser::TChainPtr Expression;
};

class TExpressionList {
public:
    int Count() const { return static_cast<int>(FEntries.size()); }
    // The entry at the index; an index outside the list raises the list's error.
    const TExpressionEntry& Items(int index) const
    {
        if (index < 0 || index >= Count())
            throw platform::EListError(index);
        return FEntries[static_cast<std::size_t>(index)];
    }
    std::span<const TExpressionEntry> Entries() const { return FEntries; }

    // The index of the entry whose text equals the text ignoring case, or -1.
    int IndexOf(std::string_view text) const;
    // How many slots a search for the text looks at: one or two while the hash spreads the
    // texts over the slots.
    std::size_t SlotsSearched(std::string_view text) const;
    // Appends the text with its chain, which the list then owns, and returns its index. The
    // text must not be in the list yet. When appending fails, the chain is released and the
    // list stays as it was.
    int Add(std::string_view text, TCustomExpressionParser::TChainPtr expression);
    // Releases every compiled expression and empties the list.
    void Clear();

private:
    static constexpr int NoEntry = -1;

    // The slot that holds the entry of the text, or else the empty slot where it belongs, and
    // how many slots were looked at to find it.
    struct TSlotSearch {
        std::size_t Slot;
        std::size_t SlotsSearched;
    };

    TSlotSearch Search(std::string_view text) const;
    std::size_t SlotOf(std::string_view text) const { return Search(text).Slot; }
    // Twice the slots (at least MinSlots), every entry placed again.
    void GrowSlots();

    std::vector<TExpressionEntry> FEntries;
    // Each an entry's index or NoEntry; a power of two of them, at most half in use, so a
    // search from the slot of a text's hash soon meets the text or an empty slot.
    std::vector<int> FSlots;
};
