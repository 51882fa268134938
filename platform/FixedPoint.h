#pragma once
// Unsigned fixed-point arithmetic on 64 and 128 bits for the fast paths: products cut to the
// high half of the double-width product (at most a few units of its last place below the
// exact one), a quotient, and the sums of the series with reciprocal coefficients.
#include <array>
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
    return (hi << shift) | ((lo >> 1) >> (63 - shift));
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

constexpr UInt128 Unit128 = ~UInt128{0};

// ⌊2^64 / n⌋ for n ≥ 2.
constexpr std::uint64_t Inverse64(std::uint64_t n) { return Low((UInt128{1} << 64) / n); }

// A number Significand × 2^Scale.
struct TFloat {
    UInt128 Significand;
    std::int64_t Scale;
};

// x × 2^places, cut, for x below 2^(128 − places) (all ones beyond that).
inline UInt128 InUnits(TFloat x, int places)
{
    const std::int64_t shift = -x.Scale - places;
    if (x.Significand == 0 || shift >= 128)
        return 0;
    if (shift >= 0)
        return x.Significand >> shift;
    return -shift < LeadingZeros(x.Significand) ? x.Significand << -shift : Unit128;
}

// n ÷ d for a non-zero divisor, within 2^−120 relatively: the quotient of the normalised
// divisor's top word gives 1/d within 2^−63, one Newton step r ← r + r(1 − dr) on 2^126/d
// squares that.
inline TFloat Quotient(TFloat n, TFloat d)
{
    if (n.Significand == 0)
        return n;
    const int nShift = LeadingZeros(n.Significand);
    const int dShift = LeadingZeros(d.Significand | 1);  // the same for any divisor, below 128
    const UInt128 numerator = n.Significand << nShift;
    const UInt128 divisor = d.Significand << dShift;
    const std::uint64_t divisorHigh = High(divisor);
    const UInt128 estimate = divisorHigh == ~std::uint64_t{0}
                                 ? UInt128{1} << 126
                                 : ((UInt128{1} << 127) / (UInt128{divisorHigh} + 1)) << 63;
    const UInt128 shortfall = (UInt128{1} << 126) - MulHigh(divisor, estimate);
    const UInt128 reciprocal = estimate + (MulHigh(estimate, shortfall) << 2);
    return {MulHigh(numerator, reciprocal), n.Scale - d.Scale - nShift + dShift - 126};
}

// Σ (±x)^k / (First + k·Step) for k < Terms and 0 ≤ x ≤ 2^−7, in units of 2^−128: the terms
// from the fourth on within 2^−60 on 64 bits, the first three on 128 bits after them, so that
// the sum is within 2^−81 (x³ times the 64-bit part's error) and a few units.
template <std::uint64_t First, std::uint64_t Step, int Terms, bool Alternating>
UInt128 ReciprocalSeries(UInt128 x)
{
    static_assert(First >= 2 && Terms > 3);
    static constexpr auto Inner = [] {
        std::array<std::uint64_t, Terms> c{};
        for (int k = 3; k < Terms; ++k)
            c[k] = Inverse64(First + static_cast<std::uint64_t>(k) * Step);
        return c;
    }();
    static constexpr UInt128 Outer[] = {Unit128 / First, Unit128 / (First + Step),
                                        Unit128 / (First + 2 * Step)};
    const std::uint64_t x64 = High(x);
    std::uint64_t inner = Inner[Terms - 1];
    for (int k = Terms - 2; k >= 3; --k)
        inner = Alternating ? Inner[k] - MulHigh(x64, inner) : Inner[k] + MulHigh(x64, inner);
    UInt128 sum = Alternating ? Outer[2] - MulHigh(x, inner) : Outer[2] + MulHigh(x, inner);
    for (int k = 1; k >= 0; --k)
        sum = Alternating ? Outer[k] - MulHigh(x, sum) : Outer[k] + MulHigh(x, sum);
    return sum;
}

}  // namespace platform::elementary
