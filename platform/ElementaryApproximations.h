#pragma once
// The fast paths' approximations with their error bounds, each for the arguments that its
// function leaves to it after the special cases. The functions round them (RoundIfDecided) and
// compute again on wide numbers where the bound leaves the rounding open; the tests measure the
// bounds against MPFR.
#include "ExtendedRounding.h"

#include <optional>

namespace platform::elementary {

// 2^x for 2^−65 ≤ |x|, −16446 < x < 16384 and x not an integer.
TApproximation Exp2Approximation(TParts x);

// y × log2 x for a finite y ≠ 0 and a finite x > 0 that is no power of two.
TApproximation YLog2XApproximation(TParts y, TParts x);

// The angle of (x, y) for finite x ≠ 0 and y ≠ 0.
TApproximation ArcTangent2Approximation(TParts y, TParts x);

enum class CircularFunction { Sine, Cosine, Tangent };

// The function of a finite x ≠ 0 below 2^63 in magnitude; none where x lies within 2^−64 quarter
// turns of a multiple of π/2.
std::optional<TApproximation> CircularApproximation(CircularFunction function, TParts x);

}  // namespace platform::elementary
