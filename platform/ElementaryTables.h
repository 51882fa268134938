#pragma once
// The constants and tables of the elementary functions' fast paths (ElementaryTables.cpp,
// written by tools/elementary_tables.py).
#include <cstdint>

namespace platform::elementary {

__extension__ using UInt128 = unsigned __int128;

// A 128-bit constant as two words, high first, as the table writes it.
struct TWordPair {
    std::uint64_t High;
    std::uint64_t Low;

    constexpr UInt128 Value() const { return UInt128{High} << 64 | Low; }
};

extern const std::uint64_t TwoOverPi[4];
extern const TWordPair QuarterPi;
extern const TWordPair Ln2;

// Spacing 1/256: sin and cos of j/256 for j = 0 … 201 (up to π/4), 2^(j/256) for j = −128 … 127.
inline constexpr int CircularEntries = 202;
inline constexpr int Exp2Entries = 256;
extern const TWordPair SineTable[CircularEntries];
extern const TWordPair CosineTable[CircularEntries];
extern const TWordPair Exp2Table[Exp2Entries];

}  // namespace platform::elementary
