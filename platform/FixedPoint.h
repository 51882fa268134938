#pragma once
// Products of unsigned fixed-point numbers for the fast paths, each cut: the high half of the
// double-width product, at most a few units of its last place below the exact one.
#include <bit>
#include <cstdint>

namespace platform::elementary {

__extension__ using UInt128 = unsigned __int128;

constexpr std::uint64_t High(UInt128 x) { return static_cast<std::uint64_t>(x >> 64); }
constexpr std::uint64_t Low(UInt128 x) { return static_cast<std::uint64_t>(x); }

constexpr int LeadingZeros(UInt128 x)
{
    return High(x) != 0 ? std::countl_zero(High(x)) : 64 + std::countl_zero(Low(x));
}

// The 64 bits of hi:lo from place 64 − shift on, for 0 ≤ shift < 64.
constexpr std::uint64_t Funnel(std::uint64_t hi, std::uint64_t lo, int shift)
{
    return High((UInt128{hi} << 64 | lo) << shift);
}

// ⌊a·b / 2^64⌋, exact.
constexpr std::uint64_t MulHigh(std::uint64_t a, std::uint64_t b) { return High(UInt128{a} * b); }

// a·b / 2^64, less than a unit below the exact value.
constexpr UInt128 MulHigh(UInt128 a, std::uint64_t b)
{
    return UInt128{High(a)} * b + MulHigh(Low(a), b);
}

// a·b / 2^128 without the product of the low words: less than 3 units below the exact value.
constexpr UInt128 MulHigh(UInt128 a, UInt128 b)
{
    return UInt128{High(a)} * High(b) + MulHigh(High(a), Low(b)) + MulHigh(Low(a), High(b));
}

// a² / 2^128 without the square of the low word: less than 3 units below the exact value.
constexpr UInt128 Square(UInt128 a)
{
    return UInt128{High(a)} * High(a) + (UInt128{MulHigh(High(a), Low(a))} << 1);
}

}  // namespace platform::elementary
