#pragma once
// Ziv's strategy, its slow part: where a fast path's error bound leaves the rounding open, the
// function is evaluated again on wide numbers (WideFloat.h, series in WideSeries.h) of 256,
// 512, 1024 and 2048 bits until the rounding is decided. A result within 2^−2000 of a rounding
// boundary without being one is not to be expected: the results of the 2^80 extended
// arguments crowd no boundary closer than about 2^−(64 + 80) relative. The widest level
// therefore rounds what it has. Each takes the arguments its fast path takes
// (ElementaryApproximations.h), and any of them.
#include "ElementaryApproximations.h"
#include "ExtendedRounding.h"

namespace platform::elementary {

TExtended Exp2Slowly(TParts x);
TExtended YLog2XSlowly(TParts y, TParts x);
TExtended ArcTangent2Slowly(TParts y, TParts x);
TExtended CircularSlowly(CircularFunction function, TParts x);

}  // namespace platform::elementary
