#include "ExtendedRounding.h"

#include <algorithm>
#include <bit>

namespace platform::elementary {
namespace {

constexpr int Bias = 16383;
constexpr int TopExponent = 0x7FFF;
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::int64_t LastDenormalPlace =
    2 - Bias - 64;  // the power of two of a denormal's last bit

int BitWidth(UInt128 x)
{
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? 128 - std::countl_zero(high)
                     : 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

std::uint16_t SignField(bool negative) { return negative ? 0x8000 : 0; }

// kept × 2^last, where kept has at most 65 bits and, below 2^63, last is a denormal's place.
TExtended Encode(bool negative, UInt128 kept, std::int64_t last)
{
    if ((kept >> 64) != 0) {  // carried into the next power of two
        kept >>= 1;
        ++last;
    }
    if (kept == 0)
        return TExtended::FromBits(SignField(negative), 0);
    const std::int64_t exponent = (kept >> 63) != 0 ? last + 63 + Bias : 0;  // 0: a denormal
    if (exponent >= TopExponent) {
        ExtendedFaults |= ExtendedOverflow;
        return TExtended::FromBits(SignField(negative) | TopExponent, IntegerBit);
    }
    return TExtended::FromBits(static_cast<std::uint16_t>(SignField(negative) | exponent),
                               static_cast<std::uint64_t>(kept));
}

}  // namespace

Class ClassOf(TExtended x)
{
    const int exponent = x.SignExponent() & TopExponent;
    const std::uint64_t significand = x.Significand();
    if (exponent == TopExponent)
        return significand == IntegerBit ? Class::Infinite : Class::NotANumber;
    if (exponent != 0 && (significand & IntegerBit) == 0)
        return Class::NotANumber;
    return significand == 0 ? Class::Zero : Class::Finite;
}

TParts PartsOf(TExtended x)
{
    const int exponent = x.SignExponent() & TopExponent;
    const int shift = std::countl_zero(x.Significand());
    return {SignBit(x), x.Significand() << shift, std::max(exponent, 1) - Bias - 63 - shift};
}

TExtended RoundToExtended(bool negative, UInt128 significand, std::int64_t scale)
{
    const int width = BitWidth(significand);
    if (width == 0)
        return TExtended::FromBits(SignField(negative), 0);
    // The place of the last bit kept: 64 bits down from the leading one, or a denormal's.
    const std::int64_t last = std::max(scale + width - 64, LastDenormalPlace);
    const std::int64_t drop = last - scale;
    UInt128 kept;
    if (drop <= 0) {
        kept = significand << -drop;
    } else if (drop >= width) {  // below the last place: a unit only above half of one
        const bool aboveHalf = drop == width && (significand & (significand - 1)) != 0;
        kept = aboveHalf ? 1 : 0;
    } else {
        kept = significand >> drop;
        const UInt128 rest = significand - (kept << drop);
        const UInt128 half = UInt128{1} << (drop - 1);
        if (rest > half || (rest == half && (kept & 1) != 0))
            ++kept;
    }
    return Encode(negative, kept, last);
}

namespace {

// Both ends rounded: near a power of two, below the denormals' last place and near overflow.
std::optional<TExtended> RoundIfDecidedAtEnds(const TApproximation& approximation)
{
    const unsigned faults = ExtendedFaults;
    const auto [negative, significand, scale, error] = approximation;
    const TExtended low = RoundToExtended(negative, significand - error, scale);
    const TExtended high = RoundToExtended(negative, significand + error, scale);
    if (low.SignExponent() == high.SignExponent() && low.Significand() == high.Significand())
        return low;
    ExtendedFaults = faults;  // an overflow of one end alone is no fault of the result
    return std::nullopt;
}

}  // namespace

std::optional<TExtended> RoundIfDecided(const TApproximation& approximation)
{
    // The usual case at once: both ends have the same leading bit, so the same last place,
    // in the normal or the denormal range; they round alike when no midpoint lies between.
    const auto [negative, significand, scale, error] = approximation;
    const UInt128 low = significand - error;
    const UInt128 high = significand + error;
    const int width = BitWidth(high);
    const std::int64_t last = std::max(scale + width - 64, LastDenormalPlace);
    const std::int64_t drop = last - scale;
    if (width < 128 && BitWidth(low) == width && drop > 0 && drop < width) {
        const UInt128 half = UInt128{1} << (drop - 1);
        const UInt128 nearest = (high + half) >> drop;
        if ((low + half) >> drop != nearest)
            return std::nullopt;
        return Encode(negative, nearest, last);
    }
    return RoundIfDecidedAtEnds(approximation);
}

}  // namespace platform::elementary
