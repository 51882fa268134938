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

int BitWidth(UInt128 x) { return 128 - LeadingZeros(x); }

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

}  // namespace platform::elementary
