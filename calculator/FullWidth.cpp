#include "FullWidth.h"

#include <algorithm>

namespace calculator {
namespace {

constexpr std::string_view IdeographicSpace = "\xE3\x80\x80";

// The ASCII character of the full-width form at the start of the text, or 0. U+FF01 to
// U+FF3F are EF BC 81 to EF BC BF, U+FF40 to U+FF5E are EF BD 80 to EF BD 9E.
char NarrowedAt(std::string_view text)
{
    if (text.size() < 3 || text[0] != '\xEF')
        return 0;
    const auto lead = static_cast<unsigned char>(text[1]);
    const auto last = static_cast<unsigned char>(text[2]);
    if (lead == 0xBC && last >= 0x81 && last <= 0xBF)
        return static_cast<char>(last - 0x81 + '!');
    if (lead == 0xBD && last >= 0x80 && last <= 0x9E)
        return static_cast<char>(last - 0x80 + '`');
    return 0;
}

}  // namespace

std::string NarrowFullWidth(std::string_view text)
{
    // Full-width forms and the ideographic space all begin with a byte above 0x7F.
    if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
        return std::string(text);
    std::string narrowed;
    narrowed.reserve(text.size());
    while (!text.empty()) {
        if (const char ascii = NarrowedAt(text)) {
            narrowed += ascii;
            text.remove_prefix(3);
        } else if (text.starts_with(IdeographicSpace)) {
            narrowed += ' ';
            text.remove_prefix(IdeographicSpace.size());
        } else {
            narrowed += text.front();
            text.remove_prefix(1);
        }
    }
    return narrowed;
}

}  // namespace calculator
