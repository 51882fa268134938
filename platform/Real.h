#pragma once
// TReal, the extended-precision number every numeric routine computes with, and the few
// operations the routines need besides + − × ÷ and the quiet comparisons. Both choices give
// the same bits, faults included:
//   MONEYCALC_PORTABLE_NUMBERS=1  TExtended, computed with integers on any processor;
//   MONEYCALC_PORTABLE_NUMBERS=0  long double on the x87 unit of x86 processors, faster.
// Each defines, in namespace platform:
//   TReal, RealFromParts(significand, power) (exact, constexpr), RealFromInt64(n),
//   ToDouble(x) (nearest, overflow beyond the double range), RoundToInt64(x),
//   RoundToIntegral(x), SquareRoot(x), Abs(x), IsInfinite(x);
//   IsGreater, IsGreaterOrEqual, IsLess, IsLessOrEqual, IsEqual: comparisons that raise
//   invalid operation on a NaN;
//   InvalidOperation(), Overflow(): the faults raised on purpose, where a rule decides;
//   Exp2, YLog2X, ArcTangent2, Sine, Cosine, Tangent: the elementary steps of
//   ExtendedFunctions.h;
//   ToExtended(x), FromExtended(e): the value as TExtended and back, by its bits;
//   ClearFloatFaults(), PendingFloatFaults(): the sticky faults, as FloatFaults.h reports them.
#if MONEYCALC_PORTABLE_NUMBERS
#include "platform/RealSoftware.h"
#else
#include "platform/RealX87.h"
#endif
