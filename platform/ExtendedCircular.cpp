// Sine, cosine and tangent: x = k·π/2 + r with |r| ≤ π/4, reduced exactly, then the function
// of r that the quarter turns k select.
#include "ExtendedFunctions.h"
#include "ExtendedRounding.h"
#include "ExtendedSlowPath.h"
#include "WideSeries.h"

namespace platform {
namespace {

using namespace elementary;

// From 2^63 on the sine and the cosine are 0 and the tangent is undefined.
constexpr int CircularLimitMagnitude = 63;

enum class Function { Sine, Cosine, Tangent };

// x = Turns·π/2 + Remainder, for x ≥ 0.
template <int Words>
struct TReduced {
    wide::TWideFloat<Words> Remainder;
    std::uint64_t Turns;
};

// Four words beyond the result's: the remainder of an x below 2^63 loses at most the 63 bits
// of x's size and the few dozen of its nearness to a multiple of π/2 (no extended value comes
// within 2^−80 of one), and keeps far more than its own words.
template <int Words>
TReduced<Words> Reduce(TParts x)
{
    using Wide = wide::TWideFloat<Words + 4>;
    const Wide value = wide::FromParts<Words + 4>(false, x.Significand, x.Scale);
    if (x.Magnitude() < -1)  // below 1/2 < π/4
        return {wide::Narrowed<Words>(value), 0};
    const Wide halfPi = wide::Scaled(wide::Pi<Words + 4>(), -1);
    const std::int64_t turns = wide::NearestInteger(value / halfPi);
    const Wide remainder = value - wide::FromInteger<Words + 4>(turns) * halfPi;
    return {wide::Narrowed<Words>(remainder), static_cast<std::uint64_t>(turns)};
}

// The function of x ≥ 0 on wide numbers.
template <int Words>
wide::TWideFloat<Words> CircularOf(Function function, TParts x)
{
    const auto [r, turns] = Reduce<Words>(x);
    const auto sine = wide::Sine(r);
    const auto cosine = wide::Cosine(r);
    if (function == Function::Tangent)
        return turns % 2 == 0 ? sine / cosine : -(cosine / sine);
    const std::uint64_t quadrant = (turns + (function == Function::Cosine ? 1 : 0)) % 4;
    const auto value = quadrant % 2 == 0 ? sine : cosine;
    return quadrant >= 2 ? -value : value;
}

TExtended CircularSlowly(Function function, TParts x)
{
    return RoundSlowly([function, x](auto level) {
        constexpr int Words = decltype(level)::value;
        return CircularOf<Words>(function, x);
    });
}

// The function of a finite non-zero x below 2^63 in magnitude.
TExtended OfFinite(Function function, TParts x)
{
    const bool negative = x.Negative;
    x.Negative = false;
    const TExtended value = CircularSlowly(function, x);
    return negative && function != Function::Cosine ? -value : value;
}

TExtended Circular(Function function, TExtended x)
{
    switch (ClassOf(x)) {
    case Class::NotANumber:
        return RoundToIntegral(x);  // passes the NaN on as every operation does
    case Class::Zero:
        return function == Function::Cosine ? TExtended(1.0) : x;
    case Class::Infinite:
        break;
    case Class::Finite:
        if (PartsOf(x).Magnitude() < CircularLimitMagnitude)
            return OfFinite(function, PartsOf(x));
        break;
    }
    return function == Function::Tangent ? InvalidOperation() : TExtended();
}

}  // namespace

TExtended Sine(TExtended x) noexcept { return Circular(Function::Sine, x); }
TExtended Cosine(TExtended x) noexcept { return Circular(Function::Cosine, x); }
TExtended Tangent(TExtended x) noexcept { return Circular(Function::Tangent, x); }

}  // namespace platform
