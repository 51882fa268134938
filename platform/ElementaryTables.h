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
extern const TWordPair Ln2;
extern const TWordPair InverseLn2;  // × 2^126
extern const TWordPair Pi;          // × 2^126

// × 2^127: sin and cos of j/256 for j = 0 … 201 (up to π/4), 2^(j/256) for j = 0 … 255.
inline constexpr int CircularEntries = 202;
inline constexpr int Exp2Entries = 256;
extern const TWordPair SineTable[CircularEntries];
extern const TWordPair CosineTable[CircularEntries];
extern const TWordPair Exp2Table[Exp2Entries];

// The logarithm's reciprocals r_i × 2^24, r_i = 1/(1 + (i+1)/256) cut, and −log2(r_i) × 2^127.
inline constexpr int LogEntries = 256;
extern const std::uint32_t LogReciprocals[LogEntries];
extern const TWordPair LogTable[LogEntries];

// atan(j/64) × 2^127 for j = 0 … 64.
inline constexpr int ArcTangentEntries = 65;
extern const TWordPair ArcTangentTable[ArcTangentEntries];

}  // namespace platform::elementary
