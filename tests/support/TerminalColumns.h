#pragma once
// The width of a line of help on a terminal, where the CJK characters and the full-width
// punctuation of the texts here take two columns.
#include <cstddef>
#include <string_view>

inline std::size_t TerminalColumns(std::string_view line)
{
    std::size_t columns = 0;
    for (const char c : line) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) == 0x80)
            continue;
        columns += byte >= 0xE0 ? 2 : 1;  // three-byte sequences here are all wide
    }
    return columns;
}
