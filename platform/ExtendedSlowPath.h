#pragma once
// Ziv's strategy, its slow part: the function evaluated again on wide numbers of 256, 512,
// 1024 and 2048 bits until the rounding is decided. A result within 2^−2000 of a rounding
// boundary without being one is not to be expected: the results of the 2^80 extended
// arguments crowd no boundary closer than about 2^−(64 + 80) relative. The widest level
// therefore rounds what it has.
#include "ExtendedRounding.h"
#include "WideFloat.h"

#include <type_traits>

namespace platform::elementary {

template <int Words>
using TLevel = std::integral_constant<int, Words>;

// `evaluate(TLevel<Words>{})` gives the function's value as a TWideFloat<Words> within
// 2^−(Bits − SlowSlack) of the exact result, relatively.
template <class Evaluate>
TExtended RoundSlowly(Evaluate evaluate)
{
    if (const auto result = RoundIfDecided(evaluate(TLevel<4>{})))
        return *result;
    if (const auto result = RoundIfDecided(evaluate(TLevel<8>{})))
        return *result;
    if (const auto result = RoundIfDecided(evaluate(TLevel<16>{})))
        return *result;
    return Nearest(evaluate(TLevel<32>{}));
}

}  // namespace platform::elementary
