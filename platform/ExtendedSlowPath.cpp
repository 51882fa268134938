#include "ExtendedSlowPath.h"

#include "WideFloat.h"
#include "WideSeries.h"

#include <type_traits>

namespace platform::elementary {
namespace {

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

template <int Words>
wide::TWideFloat<Words> Wide(TParts x)
{
    return wide::FromParts<Words>(x.Negative, x.Significand, x.Scale);
}

// The logarithm's argument x = m × 2^e with m between 1/√2 and √2, so that e + log2 m never
// cancels: for e ≠ 0 it is at least |e|/2.
constexpr std::uint64_t SquareRootOfTwo = 0xB504F333F9DE6484;  // √2 × 2^63, cut

struct TLogarithmArgument {
    std::uint64_t Significand;
    int MantissaScale;  // m = Significand × 2^MantissaScale
    int Exponent;
};

TLogarithmArgument Split(TParts x)
{
    const bool aboveRoot = x.Significand > SquareRootOfTwo;
    return {x.Significand, aboveRoot ? -64 : -63, x.Magnitude() + (aboveRoot ? 1 : 0)};
}

// x = Turns·π/2 + Remainder, for x ≥ 0.
template <int Words>
struct TWideReduced {
    wide::TWideFloat<Words> Remainder;
    std::uint64_t Turns;
};

// Four words beyond the result's: the remainder of an x below 2^63 loses at most the 63 bits
// of x's size and the 69 of its nearness to a multiple of π/2 (no extended value below 2^63
// comes within 2^−69 of one), and keeps far more than its own words.
template <int Words>
TWideReduced<Words> ReduceWide(TParts x)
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
wide::TWideFloat<Words> CircularOf(CircularFunction function, TParts x)
{
    const auto [r, turns] = ReduceWide<Words>(x);
    const auto sine = wide::Sine(r);
    const auto cosine = wide::Cosine(r);
    if (function == CircularFunction::Tangent)
        return turns % 2 == 0 ? sine / cosine : -(cosine / sine);
    const std::uint64_t quadrant = (turns + (function == CircularFunction::Cosine ? 1 : 0)) % 4;
    const auto value = quadrant % 2 == 0 ? sine : cosine;
    return quadrant >= 2 ? -value : value;
}

}  // namespace

// 2^x = 2^n × e^(f·ln 2) with n the integer nearest to x.
TExtended Exp2Slowly(TParts x)
{
    return RoundSlowly([x](auto level) {
        constexpr int Words = decltype(level)::value;
        const wide::TWideFloat<Words> value = Wide<Words>(x);
        const std::int64_t whole = wide::NearestInteger(value);
        const auto fraction = value - wide::FromInteger<Words>(whole);
        return wide::Scaled(wide::Exp(fraction * wide::Ln2<Words>()), whole);
    });
}

TExtended YLog2XSlowly(TParts y, TParts x)
{
    const TLogarithmArgument argument = Split(x);
    return RoundSlowly([y, argument](auto level) {
        constexpr int Words = decltype(level)::value;
        const auto m = wide::FromParts<Words>(false, argument.Significand, argument.MantissaScale);
        const auto logarithm =
            wide::Log(m) / wide::Ln2<Words>() + wide::FromInteger<Words>(argument.Exponent);
        return Wide<Words>(y) * logarithm;
    });
}

// θ = atan of the smaller magnitude over the larger, at most π/4, so that π/2 − θ, π − θ and
// their sums never cancel.
TExtended ArcTangent2Slowly(TParts y, TParts x)
{
    const bool steep = y.Magnitude() != x.Magnitude() ? y.Magnitude() > x.Magnitude()
                                                      : y.Significand > x.Significand;
    return RoundSlowly([y, x, steep](auto level) {
        constexpr int Words = decltype(level)::value;
        using Wide = wide::TWideFloat<Words>;
        const Wide a = wide::FromParts<Words>(false, y.Significand, y.Scale);
        const Wide b = wide::FromParts<Words>(false, x.Significand, x.Scale);
        Wide angle = steep ? wide::ArcTangent(b / a) : wide::ArcTangent(a / b);
        if (steep || x.Negative) {
            const Wide halfPi = wide::Scaled(wide::Pi<Words>(), -1);
            if (steep)
                angle = halfPi - angle;
            if (x.Negative)
                angle = wide::Scaled(halfPi, 1) - angle;
        }
        angle.Negative = y.Negative;
        return angle;
    });
}

// Sine and tangent are odd: the function of |x|, negated (rounding is symmetric).
TExtended CircularSlowly(CircularFunction function, TParts x)
{
    const bool negative = x.Negative && function != CircularFunction::Cosine;
    x.Negative = false;
    const TExtended value = RoundSlowly([function, x](auto level) {
        constexpr int Words = decltype(level)::value;
        return CircularOf<Words>(function, x);
    });
    return negative ? -value : value;
}

}  // namespace platform::elementary
