#pragma once
// The elementary steps of the vocabulary's formulas on the extended format. Like the
// arithmetic of Extended.h, each adds its faults to the sticky ExtendedFaults: invalid
// operation, division by zero and overflow; a NaN operand passes on quietly.
#include "platform/Extended.h"

namespace platform {

// 2^x; 2^+∞ is +∞ and 2^−∞ is +0, both exact. Overflow beyond the extended range.
TExtended Exp2(TExtended x);

// y × log2(x): division by zero for x = 0, invalid operation for x < 0.
TExtended YLog2X(TExtended y, TExtended x);

// The angle of the point (x, y), between −π and π; 0 for (0, 0).
TExtended ArcTangent2(TExtended y, TExtended x);

// The circular functions of x in radians, for |x| < 2^63; what lies beyond is the caller's
// rule.
TExtended Sine(TExtended x);
TExtended Cosine(TExtended x);
TExtended Tangent(TExtended x);

}  // namespace platform
