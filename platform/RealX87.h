#pragma once
// TReal on the x87 unit (platform/Real.h): long double, the unit's 80-bit format, whose
// + − × ÷ √, rounding, scaling, conversions and comparisons give TExtended's bits many times
// faster. The elementary steps come from ExtendedFunctions.h by way of TExtended, so that
// every build computes them alike; their faults land in ExtendedFaults, so the pending
// faults are the unit's flags and ExtendedFaults together.
#if !defined(__x86_64__) && !defined(__i386__)
#error \
    "long double is the x87 format only on x86 processors: configure with -DMONEYCALC_PORTABLE_NUMBERS=ON"
#endif

#include <cmath>
#include <cstdint>

#include "platform/Extended.h"
#include "platform/ExtendedFunctions.h"
#include "platform/X87.h"

namespace platform {

using TReal = long double;

// significand × 2^power, which must be 0 or a normal value.
constexpr TReal RealFromParts(std::uint64_t significand, int power)
{
    auto value = static_cast<TReal>(significand);
    for (; power > 0; --power)
        value *= 2;
    for (; power < 0; ++power)
        value /= 2;
    return value;
}

inline TReal RealFromInt64(std::int64_t value) { return static_cast<TReal>(value); }
inline double ToDouble(TReal x) { return static_cast<double>(x); }

inline TExtended ToExtended(TReal x) { return x87unit::ToExtended(x); }
inline TReal FromExtended(TExtended x) { return x87unit::FromExtended(x); }

using x87unit::IsEqual;
using x87unit::IsGreater;
using x87unit::IsGreaterOrEqual;
using x87unit::IsLess;
using x87unit::IsLessOrEqual;
using x87unit::RoundToInt64;
using x87unit::RoundToIntegral;
using x87unit::SquareRoot;

using x87unit::InvalidOperation;
using x87unit::Overflow;

inline TReal Abs(TReal x) { return std::fabs(x); }
inline bool IsInfinite(TReal x) { return std::isinf(x); }

inline TReal Exp2(TReal x) { return FromExtended(Exp2(ToExtended(x))); }
inline TReal YLog2X(TReal y, TReal x) { return FromExtended(YLog2X(ToExtended(y), ToExtended(x))); }

inline TReal ArcTangent2(TReal y, TReal x)
{
    return FromExtended(ArcTangent2(ToExtended(y), ToExtended(x)));
}

inline TReal Sine(TReal x) { return FromExtended(Sine(ToExtended(x))); }
inline TReal Cosine(TReal x) { return FromExtended(Cosine(ToExtended(x))); }
inline TReal Tangent(TReal x) { return FromExtended(Tangent(ToExtended(x))); }

inline void ClearFloatFaults() noexcept
{
    x87unit::ClearFaults();
    ExtendedFaults = 0;
}

inline unsigned PendingFloatFaults() noexcept { return x87unit::PendingFaults() | ExtendedFaults; }

}  // namespace platform
