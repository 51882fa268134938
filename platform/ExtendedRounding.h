#pragma once
// The one rounding decision of the elementary functions. A function computes an approximation
// of its exact result together with a bound on the approximation's error; the result is the
// extended value nearest to every number within that bound, if one value is, and else the
// function must compute again with more precision (Ziv's strategy). Rounding is monotonic, so
// when both ends of the interval round to the same value, the exact result does too.
#include "Extended.h"
#include "FixedPoint.h"
#include "WideFloat.h"

#include <bit>
#include <compare>
#include <cstdint>
#include <optional>

namespace platform::elementary {

inline TExtended Zero(bool negative) { return TExtended::FromBits(negative ? 0x8000 : 0, 0); }

inline constexpr TExtended One = TExtended::FromBits(0x3FFF, std::uint64_t{1} << 63);

inline TExtended Infinity(bool negative)
{
    return TExtended::FromBits(negative ? 0xFFFF : 0x7FFF, std::uint64_t{1} << 63);
}

// The real indefinite, with the fault.
inline TExtended InvalidOperation() { return Infinity(false) - Infinity(false); }

enum class Class { Zero, Finite, Infinite, NotANumber };

// As the extended operations classify an operand: unnormals, pseudo-infinities and pseudo-NaNs
// count as not a number (an operation on them is invalid), a pseudo-denormal as the denormal
// it stands for.
inline Class ClassOf(TExtended x)
{
    constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
    const int exponent = x.SignExponent() & 0x7FFF;
    const std::uint64_t significand = x.Significand();
    if (exponent == 0x7FFF)
        return significand == IntegerBit ? Class::Infinite : Class::NotANumber;
    if (exponent != 0 && (significand & IntegerBit) == 0)
        return Class::NotANumber;
    return significand == 0 ? Class::Zero : Class::Finite;
}

// A finite non-zero operand: ±Significand × 2^Scale with the top bit of Significand set.
// (In this order the parts fit two registers, and pass in them.)
struct TParts {
    std::uint64_t Significand;
    int Scale;
    bool Negative;

    // The power of two of the leading bit.
    int Magnitude() const { return Scale + 63; }
};

inline TParts PartsOf(TExtended x)
{
    const int exponent = x.SignExponent() & 0x7FFF;
    // A normal value needs no count: off the data's path it saves about 3 ns of the 40 ns of
    // y·log2 x (two operands) and about 1 ns of the 32 ns of a chained sine (elementary_bench).
    const int shift = (x.Significand() >> 63) != 0 ? 0 : std::countl_zero(x.Significand());
    return {x.Significand() << shift, (exponent > 1 ? exponent : 1) - 16383 - 63 - shift,
            SignBit(x)};
}

// Significand × 2^Scale rounded to the extended format: to nearest with ties to even, a
// denormal or zero below the normal range (no fault), infinity with overflow above it.
TExtended RoundToExtended(bool negative, UInt128 significand, std::int64_t scale);

// (Significand ± Error) × 2^Scale, with Error ≤ Significand and Significand + Error < 2^128.
struct TApproximation {
    bool Negative;
    UInt128 Significand;
    std::int64_t Scale;
    UInt128 Error;
};

// Rounds both ends: what RoundIfDecided leaves, near powers of two, below the normal range
// and at its top.
std::optional<TExtended> RoundIfDecidedAtEnds(const TApproximation& approximation);

// The usual case at once: a normal result whose ends share their leading bit, so their last
// place; they round alike when no midpoint lies between them.
inline std::optional<TExtended> RoundIfDecided(const TApproximation& approximation)
{
    constexpr int Bias = 16383;
    const UInt128 low = approximation.Significand - approximation.Error;
    const UInt128 high = approximation.Significand + approximation.Error;
    const int zeros = LeadingZeros(high);
    const int drop = 64 - zeros;
    const std::int64_t exponent = approximation.Scale + drop + 63 + Bias;
    if (zeros == 0 || drop <= 0 || LeadingZeros(low) != zeros || exponent <= 0 ||
        exponent >= 0x7FFE)
        return RoundIfDecidedAtEnds(approximation);
    // Both ends with half a unit added must agree from the last place kept up.
    const std::uint64_t half = std::uint64_t{1} << (drop - 1);
    const UInt128 lowUp = low + half;
    const UInt128 highUp = high + half;
    if (((lowUp ^ highUp) >> 1) >= half)
        return std::nullopt;
    if ((High(highUp) >> drop) != 0)  // rounded up to the next power of two
        return RoundIfDecidedAtEnds(approximation);
    return TExtended::FromBits(
        static_cast<std::uint16_t>((approximation.Negative ? 0x8000 : 0) | exponent),
        Funnel(High(highUp), Low(highUp), 64 - drop));
}

// How far the slow path trusts its own results: a relative error below 2^−(Bits − SlowSlack).
inline constexpr int SlowSlack = 40;

// Wide words squeezed into 128 bits: the top 127 bits, and a last bit set if anything below
// them is, which rounds to nearest as all of them would.
template <std::size_t M>
UInt128 Squeezed(wide::TWords<M> x, std::int64_t& scale)
{
    const int top = wide::TopBit(x);
    const int drop = top - 126;
    if (drop <= 0)
        return UInt128{x[1]} << 64 | x[0];
    wide::TWords<M> kept = x;
    wide::ShiftRight(kept, drop);
    wide::TWords<M> back = kept;
    wide::ShiftLeft(back, drop);
    scale += drop;
    const bool sticky = std::is_neq(wide::Compare(back, x));
    return (UInt128{kept[1]} << 64 | kept[0]) | (sticky ? 1 : 0);
}

// A wide approximation within 2^−(Bits − SlowSlack) of the exact result, relatively.
template <int Words>
std::optional<TExtended> RoundIfDecided(const wide::TWideFloat<Words>& x)
{
    wide::TWords<Words + 1> lower{};
    std::copy(x.Significand.begin(), x.Significand.end(), lower.begin());
    wide::TWords<Words + 1> upper = lower;
    wide::TWords<Words + 1> error{};
    error[0] = std::uint64_t{1} << SlowSlack;
    wide::Subtract(lower, error);
    wide::Add(upper, error);
    std::int64_t lowerScale = x.Exponent;
    std::int64_t upperScale = x.Exponent;
    const UInt128 low = Squeezed(lower, lowerScale);
    const UInt128 high = Squeezed(upper, upperScale);
    const unsigned faults = ExtendedFaults;
    const TExtended a = RoundToExtended(x.Negative, low, lowerScale);
    const TExtended b = RoundToExtended(x.Negative, high, upperScale);
    if (a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand())
        return a;
    ExtendedFaults = faults;  // an overflow of one end alone is no fault of the result
    return std::nullopt;
}

// The nearest extended value to a wide number, as a last resort.
template <int Words>
TExtended Nearest(const wide::TWideFloat<Words>& x)
{
    std::int64_t scale = x.Exponent;
    const UInt128 squeezed = Squeezed(x.Significand, scale);
    return RoundToExtended(x.Negative, squeezed, scale);
}

}  // namespace platform::elementary
