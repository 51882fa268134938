#pragma once
// The elementary functions of the extended type, each the extended value nearest to the exact
// result (ties to even, which only exact results can meet), so that every processor gives the
// same bits. Faults go to ExtendedFaults as the extended operations' do; a NaN operand passes on
// as it does through them.
#include "Extended.h"

namespace platform {

// 2^x: overflow gives +∞ with overflow, a result below the normal range a denormal or 0 without
// a fault; 2^−∞ is +0 and 2^+∞ is +∞.
TExtended Exp2(TExtended x) noexcept;

// y × log2(x), rounded once, with the x87 unit's special cases: x < 0 is an invalid operation,
// x = ±0 gives −sign(y)·∞ with division by zero (invalid when y = 0 too), x = +∞ gives ±∞ by
// y's sign (invalid when y = 0), x = 1 gives ±0 by y's sign (invalid when y is infinite).
TExtended YLog2X(TExtended y, TExtended x) noexcept;

// The angle of the point (x, y) in (−π, π], with the x87 unit's signed zeros and infinities:
// (±0, +0) gives ±0, (±0, −0) gives ±π, and an infinite y with an infinite x ±π/4 or ±3π/4.
TExtended ArcTangent2(TExtended y, TExtended x) noexcept;

// From 2^63 on, and for ±∞, the sine and the cosine are +0 without a fault and the tangent is
// an invalid operation: below 2^63 the argument is reduced exactly.
TExtended Sine(TExtended x) noexcept;
TExtended Cosine(TExtended x) noexcept;
TExtended Tangent(TExtended x) noexcept;

}  // namespace platform
