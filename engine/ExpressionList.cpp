#include "engine/ExpressionList.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <cstdint>
#include <utility>

namespace {

constexpr std::uint64_t EveryByte(unsigned char byte) { return 0x0101010101010101U * byte; }

// Up to eight bytes of the text from the position, A-Z as a-z, missing bytes as zeros: the
// case of every byte is folded at once.
std::uint64_t FoldedWord(std::string_view text, std::size_t at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, text.data() + at, std::min<std::size_t>(8, text.size() - at));
    const std::uint64_t low = word & EveryByte(0x7F);
    const std::uint64_t atLeastA = low + EveryByte(0x80 - 'A');
    const std::uint64_t beyondZ = low + EveryByte(0x80 - 'Z' - 1);
    const std::uint64_t upper = atLeastA & ~beyondZ & ~word & EveryByte(0x80);
    return word | (upper >> 2);
}

}  // namespace

std::size_t TExpressionList::TFoldedHash::operator()(std::string_view text) const noexcept
{
    std::uint64_t hash = text.size();
    for (std::size_t at = 0; at < text.size(); at += 8)
        hash = std::rotl((hash ^ FoldedWord(text, at)) * 0x9E3779B97F4A7C15U, 29);
    return static_cast<std::size_t>(hash ^ (hash >> 32));
}

bool TExpressionList::TFoldedEqual::operator()(std::string_view first,
                                               std::string_view second) const noexcept
{
    if (first.size() != second.size())
        return false;
    for (std::size_t at = 0; at < first.size(); at += 8)
        if (FoldedWord(first, at) != FoldedWord(second, at))
            return false;
    return true;
}

int TExpressionList::IndexOf(std::string_view text) const
{
    const auto found = FIndexOfText.find(text);
    return found == FIndexOfText.end() ? -1 : found->second;
}

int TExpressionList::Add(std::string_view text, TCustomExpressionParser::TChainPtr expression)
{
    const int index = Count();
    FEntries.push_back({std::string(text), std::move(expression)});
    try {
        FIndexOfText.emplace(text, index);
    } catch (...) {
        FEntries.pop_back();
        throw;
    }
    return index;
}

void TExpressionList::Clear()
{
    FIndexOfText.clear();
    FEntries.clear();
}
