/*
 * Keeps expression entries in a vector and indexes them in a table of slots that hold entry
 * positions, searched by linear probing from a case-folded hash. Add grows the slots before they
 * pass half full, so every search ends at the matching entry or at an empty slot. GrowSlots
 * rehashes every entry, and Clear empties the slots without shrinking them.
 */
#include "engine/ExpressionList.h"

#include <algorithm>
#include <cstring>
#include <cstdint>
#include <utility>

namespace {

// The byte repeated in all eight byte lanes; EveryByte(0x80), for example, sets the top bit of
// each.
constexpr std::uint64_t EveryByte(unsigned char byte) { return 0x0101010101010101U * byte; }

// Up to eight bytes of the text from the position, A-Z as a-z, missing bytes as zeros: the
// case of every byte is folded at once.
std::uint64_t FoldedWord(std::string_view text, std::size_t at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, std::min<std::size_t>(8, text.size() - at));
    // Clearing each top bit keeps the additions below from carrying into the next byte: 0x7F plus
    // 0x3F is still under 0x100.
    const std::uint64_t low = word & EveryByte(0x7F);
    const std::uint64_t atLeastA = low + EveryByte(0x80 - 'A');
    const std::uint64_t beyondZ = low + EveryByte(0x80 - 'Z' - 1);
    // For 'A' (0x41), atLeastA gives 0x80 and beyondZ gives 0x66, so upper is 0x80; shifted down
    // two bits that is 0x20, and 0x41 | 0x20 is 'a'. Bytes with the top bit set are excluded by
    // ~word.
    const std::uint64_t upper = atLeastA & ~beyondZ & ~word & EveryByte(0x80);
    return word | (upper >> 2);
}

// Eight folded bytes at a time, each mixed in by a multiplication, then every bit spread into
// the low bits that choose the slot.
std::size_t FoldedHash(std::string_view text)
{
    // Seeding with the length separates texts that differ only by trailing zero bytes, which fold
    // to the same padded word.
    std::uint64_t hash = text.size();
    for (std::size_t at = 0; at < text.size(); at += 8) {
        hash = (hash ^ FoldedWord(text, at)) * 0x9E3779B97F4A7C15U;
        hash ^= hash >> 32;
    }
    hash = (hash ^ (hash >> 33)) * 0xFF51AFD7ED558CCDU;
    hash = (hash ^ (hash >> 33)) * 0xC4CEB9FE1A85EC53U;
    return static_cast<std::size_t>(hash ^ (hash >> 33));
}

bool FoldedEqual(std::string_view first, std::string_view second)
{
    // Equal lengths also make the zero padding of the last word identical on both sides.
    if (first.size() != second.size())
        return false;
    for (std::size_t at = 0; at < first.size(); at += 8)
        if (FoldedWord(first, at) != FoldedWord(second, at))
            return false;
    return true;
}

constexpr std::size_t MinSlots = 16;

}  // namespace

TExpressionList::TSlotSearch TExpressionList::Search(std::string_view text) const
{
    const std::size_t mask = FSlots.size() - 1;
    std::size_t searched = 1;
    // Probing wraps through the mask; the home slot counts as the first slot searched.
    for (std::size_t slot = FoldedHash(text) & mask;; slot = (slot + 1) & mask, ++searched) {
        const int index = FSlots[slot];
        if (index == NoEntry || FoldedEqual(FEntries[static_cast<std::size_t>(index)].Text, text))
            return {slot, searched};
    }
}

std::size_t TExpressionList::SlotsSearched(std::string_view text) const
{
    return FSlots.empty() ? 0 : Search(text).SlotsSearched;
}

void TExpressionList::GrowSlots()
{
    // A table of 16 slots holds 8 entries; adding a ninth makes 2 * 9 = 18 > 16, so the table
    // becomes 32 slots.
    std::vector<int> slots(std::max(MinSlots, 2 * FSlots.size()), NoEntry);
    FSlots.swap(slots);
    for (int index = 0; index < Count(); ++index)
        FSlots[SlotOf(FEntries[static_cast<std::size_t>(index)].Text)] = index;
}

int TExpressionList::IndexOf(std::string_view text) const
{
    return FSlots.empty() ? NoEntry : FSlots[SlotOf(text)];
}

int TExpressionList::Add(std::string_view text, TCustomExpressionParser::TChainPtr expression)
{
    const int index = Count();
    if (2 * (FEntries.size() + 1) > FSlots.size())
        GrowSlots();
    FEntries.push_back({std::string(text), std::move(expression)});
    FSlots[SlotOf(text)] = index;
    return index;
}

void TExpressionList::Clear()
{
    // The slots keep their count, so the next Add reuses the table without growing it.
    std::ranges::fill(FSlots, NoEntry);
    FEntries.clear();
}
