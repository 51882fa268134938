#pragma once
// TReal computed with integers (platform/Real.h): TExtended, the same bits on every
// processor. Faults are ExtendedFaults alone.
#include <bit>
#include <cstdint>

#include "platform/Extended.h"
#include "platform/ExtendedFunctions.h"

namespace platform {

using TReal = TExtended;

// significand × 2^power, which must be 0 or a normal value.
constexpr TReal RealFromParts(std::uint64_t significand, int power)
{
    if (significand == 0)
        return TReal{};
    const int shift = std::countl_zero(significand);
    constexpr int ExponentOfOne = 16383 + 63;  // biased, for a significand read as an integer
    return TReal::FromBits(static_cast<std::uint16_t>(ExponentOfOne + power - shift),
                           significand << shift);
}

inline TReal RealFromInt64(std::int64_t value) { return TReal::FromInt64(value); }
inline double ToDouble(TReal x) { return x.ToDouble(); }
inline std::int64_t RoundToInt64(TReal x) { return x.ToInt64(); }

inline TExtended ToExtended(TReal x) { return x; }
inline TReal FromExtended(TExtended x) { return x; }

// The ordered comparisons of TExtended raise invalid operation on a NaN.
inline bool IsGreater(TReal a, TReal b) { return a > b; }
inline bool IsGreaterOrEqual(TReal a, TReal b) { return a >= b; }
inline bool IsLess(TReal a, TReal b) { return a < b; }
inline bool IsLessOrEqual(TReal a, TReal b) { return a <= b; }
inline bool IsEqual(TReal a, TReal b) { return a == b; }

// As the x87 unit raises them: 0 ÷ 0, and the largest value squared.
inline TReal InvalidOperation()
{
    const TReal zero;
    return zero / zero;
}

inline TReal Overflow()
{
    const TReal largest = TReal::FromBits(0x7FFE, ~std::uint64_t{0});
    return largest * largest;
}

inline void ClearFloatFaults() noexcept { ExtendedFaults = 0; }
inline unsigned PendingFloatFaults() noexcept { return ExtendedFaults; }

}  // namespace platform
