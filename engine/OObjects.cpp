/*
 * Orders vocabulary names with a-z folded to A-Z, and keeps the search answers for one-byte ASCII
 * names until the list changes.
 */
#include "engine/OObjects.h"

#include <algorithm>

namespace {

unsigned char UpperAZ(char c)
{
    return static_cast<unsigned char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

}  // namespace

int CompareNames(std::string_view a, std::string_view b)
{
    const std::size_t common = std::min(a.size(), b.size());
    // Example: "ab" against "AC" returns 'B' minus 'C', that is -1; "ab" against "abc" reaches the
    // length test, also -1.
    for (std::size_t at = 0; at < common; ++at)
        if (const int difference = UpperAZ(a[at]) - UpperAZ(b[at]))
            return difference;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

int TExpressList::CompareKeys(std::string_view a, std::string_view b) const
{
    return CompareNames(a, b);
}

std::string_view TExpressList::ItemKey(TExprWord* item) const { return item->Name; }

TExpressList::TKeyPosition TExpressList::Search(std::string_view key) const
{
    ++FSearches;
    return SearchSorted(key, [](const TExprWord* item, std::string_view other) {
        return CompareNames(item->Name, other);
    });
}

TExpressList::TKeyPosition TExpressList::FindKey(std::string_view key) const
{
    // With duplicates allowed, or a key that is not exactly one byte below 128, nothing is kept.
    if (AllowDuplicates || key.size() != 1 ||
        static_cast<unsigned char>(key[0]) >= FOneCharacterKeys.size())
        return Search(key);
    // Every Put, Add, Insert, Delete and Clear changes Version, which drops all kept answers,
    // found or not, at once; the all-ones start forces the first fill.
    if (FOneCharacterVersion != Version()) {
        FOneCharacterKeys.fill(NotLookedUp);
        FOneCharacterVersion = Version();
    }
    TKeyPosition& known = FOneCharacterKeys[static_cast<unsigned char>(key[0])];
    if (known.Index == NotLookedUp.Index)
        known = Search(key);
    return known;
}
