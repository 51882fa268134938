// Sine, cosine and tangent: x = k·π/2 + r with |r| ≤ π/4, reduced exactly, then the function
// of r that the quarter turns k select.
//
// The fast path multiplies x by 256 bits of 2/π (x < 2^63 needs no bits above the quarter
// turns) and works on 128-bit fixed-point numbers: r = j/256 + τ with 0 ≤ τ < 1/256, the sine
// and cosine of j/256 from a table, those of τ from their series. Its error bounds are below;
// the slow path takes over where they leave the rounding open and where r comes within 2^−64
// quarter turns of 0.
#include "ElementaryApproximations.h"
#include "ElementaryTables.h"
#include "ExtendedFunctions.h"
#include "ExtendedRounding.h"
#include "ExtendedSlowPath.h"
#include "FixedPoint.h"

#include <optional>

namespace platform {
namespace {

using namespace elementary;

// From 2^63 on the sine and the cosine are 0 and the tangent is undefined.
constexpr int CircularLimitMagnitude = 63;

using Function = CircularFunction;

// x = k·π/2 ± r for x ≥ 0: the quadrant k mod 4, Negative when x lies below k·π/2, and r in
// units of 2^−128 within 2^−124; below 1/256 also as a floating number within 2^−123 of it
// relatively.
struct TReduced {
    UInt128 Fixed;
    TFloat Floating;
    unsigned Quadrant;
    bool Negative;

    unsigned Entry() const { return static_cast<unsigned>(Fixed >> 120); }  // j = ⌊256 r⌋
    UInt128 Tau() const { return Fixed - (UInt128{Entry()} << 120); }
};

// x × 2/π = m × T × 2^(M − 319) for x = m × 2^(M − 63) and T = 2^256 × 2/π: the product moved
// up by M + 1 places has the quarter turns in its top word and the fraction in the five
// below. Cutting 2/π leaves less than x × 2^−256 < 2^−193 quarter turns, cutting the fraction
// to three words as much again; a fraction f with |f| ≥ 2^−65 keeps at least 126 correct bits.
std::optional<TReduced> Reduce(TParts x)
{
    if (x.Magnitude() < -1) {  // below 1/2 < π/4: r is x itself
        const int shift = x.Scale + 128;
        const UInt128 fixed = shift >= 0 ? UInt128{x.Significand} << shift : 0;
        return TReduced{fixed, {UInt128{x.Significand} << 64, x.Scale - 64}, 0, false};
    }
    const std::uint64_t m = x.Significand;
    const UInt128 p0 = UInt128{m} * TwoOverPi[0];
    const UInt128 p1 = UInt128{m} * TwoOverPi[1] + High(p0);
    const UInt128 p2 = UInt128{m} * TwoOverPi[2] + High(p1);
    const UInt128 p3 = UInt128{m} * TwoOverPi[3] + High(p2);
    const int shift = x.Magnitude() + 1;
    const auto turns = Funnel(0, High(p3), shift);
    std::uint64_t upper = Funnel(High(p3), Low(p3), shift);
    std::uint64_t middle = Funnel(Low(p3), Low(p2), shift);
    std::uint64_t lower = Funnel(Low(p2), Low(p1), shift);
    // Rounded to the nearest quarter turn: |f| = 1 − fraction when the fraction is 1/2 or
    // more, the 192 bits negated without a branch.
    const std::uint64_t negative = upper >> 63;
    const std::uint64_t flip = 0 - negative;
    lower = (lower ^ flip) + negative;
    const UInt128 rest =
        (UInt128{upper ^ flip} << 64 | (middle ^ flip)) + (lower == 0 ? negative : 0);
    const auto quadrant = static_cast<unsigned>(turns + negative) & 3;
    // r = |f| × π/2 in units of 2^−128: |f| × 2^128 times π × 2^126 over 2^128 is r × 2^127.
    const UInt128 fixed = MulHigh(rest, elementary::Pi.Value()) << 1;
    if ((fixed >> 120) != 0)  // the table's path needs no more
        return TReduced{fixed, {}, quadrant, negative != 0};
    const int zeros = LeadingZeros(rest);
    if (zeros > 64)
        return std::nullopt;
    const UInt128 fraction = zeros == 64 ? UInt128{Low(rest)} << 64 | lower
                                         : UInt128{Funnel(High(rest), Low(rest), zeros)} << 64 |
                                               Funnel(Low(rest), lower, zeros);
    // r = |f| × π/2 = fraction × 2^(−128 − zeros) × π/4 × 2, with π/4 × 2^128 = π × 2^126.
    UInt128 remainder = MulHigh(fraction, elementary::Pi.Value());
    std::int64_t scale = -127 - zeros;
    if ((remainder >> 127) == 0) {
        remainder <<= 1;
        --scale;
    }
    return TReduced{fixed, {remainder, scale}, quadrant, negative != 0};
}

// The series of sin τ and 1 − cos τ for 0 ≤ τ < 1/256, in units of 2^−128, with u = τ²:
//   sin τ = τ − τu(1/6 − u(1/120 − u/5040 + u²/362880))             (next term below 2^−113)
//   1 − cos τ = u/2 − u²(1/24 − u(1/720 − u/40320 + u²/3628800))      (next term below 2^−124)
// The inner brackets in 64 bits are within 2^−62; their error reaches the sine's at most
// times τu² < 2^−40 and 1 − cos τ at most times u³ < 2^−48. With the cut products, the sine
// is within 2^−101.5 and 1 − cos τ within 2^−108. (The small path below uses them as written.)
constexpr UInt128 Sixth = Unit128 / 6;
constexpr UInt128 TwentyFourth = Unit128 / 24;
constexpr std::uint64_t SineBracket[] = {Inverse64(120), Inverse64(5040), Inverse64(362880)};
constexpr std::uint64_t CosineBracket[] = {Inverse64(720), Inverse64(40320), Inverse64(3628800)};

// c0 − u(c1 − u·c2) for the 64-bit u of the brackets.
std::uint64_t Inner(const std::uint64_t (&c)[3], std::uint64_t u)
{
    return c[0] - MulHigh(u, c[1] - MulHigh(u, c[2]));
}

struct TSmallAngle {
    UInt128 Sine;
    UInt128 OneMinusCosine;
};

// The table's path needs 1 − cos τ within 2^−97.5 only: its u²(…) < 2^−36.6 on 64 bits, with
// v = u·2^16 < 1 and the bracket times 16, 2/3 − v(2^−12/720 − v·2^−28/40320) (next term
// below 2^−101.8 in all), cut products and v within 2^−64 each: within 2^−97.6.
constexpr std::uint64_t ScaledCosineBracket[] = {Inverse64(3) * 2, Inverse64(720) >> 12,
                                                 Inverse64(40320) >> 28};

inline TSmallAngle SmallAngle(UInt128 tau)
{
    const UInt128 u = Square(tau);
    const UInt128 sineBracket = Sixth - MulHigh(u, Inner(SineBracket, High(u)));
    const std::uint64_t v = High(u << 16);
    const std::uint64_t fourth = MulHigh(MulHigh(v, v), Inner(ScaledCosineBracket, v));
    return {tau - MulHigh(MulHigh(tau, u), sineBracket), (u >> 1) - (UInt128{fourth} << 28)};
}

// r = j/256 + τ: sin r = sin a − sin a·(1 − cos τ) + cos a·sin τ and
// cos r = cos a − cos a·(1 − cos τ) − sin a·sin τ, in units of 2^−127 with the table's values
// within half a unit and three cut products: within 2^−97.3 of the exact values, which are
// at least sin(1/256) > 2^−8.1. Sine and cosine are chosen without a branch: the quadrant
// that decides is as random as the argument.
constexpr UInt128 TableError = UInt128{1} << 30;

inline TApproximation FromTable(bool cosine, unsigned j, const TSmallAngle& small)
{
    const UInt128 sineA = SineTable[j].Value();
    const UInt128 cosineA = CosineTable[j].Value();
    const UInt128 first = cosine ? cosineA : sineA;
    const UInt128 second = cosine ? sineA : cosineA;
    const UInt128 base = first - MulHigh(first, small.OneMinusCosine);
    const UInt128 turn = MulHigh(second, small.Sine);
    return {false, cosine ? base - turn : base + turn, -127, TableError};
}

// sin r and cos r for r < 1/256.
struct TSineCosine {
    TApproximation Sine;
    TApproximation Cosine;
};

// sin r = r·(1 − u·bracket) as a floating number, within 2^−93 of it relatively (the 64-bit
// inner bracket times u² < 2^−32 dominates), and cos r = 1 − (1 − cos r) within 2^−107.
TSineCosine OfSmall(TFloat r, UInt128 fixed)
{
    const UInt128 u = Square(fixed);
    const UInt128 sineBracket = Sixth - MulHigh(u, Inner(SineBracket, High(u)));
    const UInt128 cosineBracket = TwentyFourth - MulHigh(u, Inner(CosineBracket, High(u)));
    const UInt128 factor = (UInt128{1} << 127) - (MulHigh(u, sineBracket) >> 1);
    const UInt128 sine = MulHigh(r.Significand, factor);
    const UInt128 oneMinusCosine = (u >> 1) - MulHigh(Square(u), cosineBracket);
    return {{false, sine, r.Scale + 1, (sine >> 93) + 1},
            {false, (UInt128{1} << 127) - (oneMinusCosine >> 1), -127, UInt128{1} << 21}};
}

inline TApproximation SineOrCosine(bool cosine, const TReduced& r)
{
    if (r.Entry() == 0) {
        const TSineCosine small = OfSmall(r.Floating, r.Fixed);
        return cosine ? small.Cosine : small.Sine;
    }
    return FromTable(cosine, r.Entry(), SmallAngle(r.Tau()));
}

TSineCosine SineAndCosine(const TReduced& r)
{
    if (r.Entry() == 0)
        return OfSmall(r.Floating, r.Fixed);
    const TSmallAngle small = SmallAngle(r.Tau());
    return {FromTable(false, r.Entry(), small), FromTable(true, r.Entry(), small)};
}

// The function of x = k·π/2 ± r as an approximation: sin and cos of r by the quadrant, the
// tangent as their quotient, within the sum of their relative errors (below 2^−89: the
// table's sine is within 2^−97.3 of at least 2^−8.1, the small path's within 2^−93 relatively).
inline TApproximation ApproximationOf(Function function, const TReduced& reduced)
{
    if (function == Function::Tangent) {
        const TSineCosine values = SineAndCosine(reduced);
        const bool odd = (reduced.Quadrant & 1) != 0;
        const TApproximation& n = odd ? values.Cosine : values.Sine;
        const TApproximation& d = odd ? values.Sine : values.Cosine;
        const TFloat quotient = Quotient({n.Significand, n.Scale}, {d.Significand, d.Scale});
        return {reduced.Negative != odd, quotient.Significand, quotient.Scale,
                (quotient.Significand >> 88) + 1};
    }
    const unsigned quadrant = (reduced.Quadrant + (function == Function::Cosine ? 1 : 0)) & 3;
    const bool sine = (quadrant & 1) == 0;
    TApproximation value = SineOrCosine(!sine, reduced);
    // −sin r below k·π/2; cos r is even
    value.Negative = (quadrant >= 2) != ((quadrant & 1) == 0 && reduced.Negative);
    return value;
}

// The function of a finite x ≠ 0 below 2^63 in magnitude, unless x lies within 2^−64 quarter
// turns of a multiple of π/2.
inline std::optional<TApproximation> Approximation(Function function, TParts x)
{
    const bool negative = x.Negative && function != Function::Cosine;
    x.Negative = false;
    const std::optional<TReduced> reduced = Reduce(x);
    if (!reduced)
        return std::nullopt;
    TApproximation value = ApproximationOf(function, *reduced);
    value.Negative = value.Negative != negative;
    return value;
}

// The function of a finite non-zero x below 2^63 in magnitude.
TExtended OfFinite(Function function, TParts x)
{
    if (const auto approximation = Approximation(function, x))
        if (const auto result = RoundIfDecided(*approximation))
            return *result;
    return CircularSlowly(function, x);
}

TExtended Circular(Function function, TExtended x)
{
    switch (ClassOf(x)) {
    case Class::NotANumber:
        return RoundToIntegral(x);  // passes the NaN on as every operation does
    case Class::Zero:
        return function == Function::Cosine ? One : x;
    case Class::Finite:
        if (const TParts parts = PartsOf(x); parts.Magnitude() < CircularLimitMagnitude)
            return OfFinite(function, parts);
        break;
    case Class::Infinite:
        break;
    }
    return function == Function::Tangent ? InvalidOperation() : Zero(false);  // from 2^63 on
}

}  // namespace

std::optional<TApproximation> elementary::CircularApproximation(CircularFunction function, TParts x)
{
    return Approximation(function, x);
}

TExtended Sine(TExtended x) noexcept { return Circular(Function::Sine, x); }
TExtended Cosine(TExtended x) noexcept { return Circular(Function::Cosine, x); }
TExtended Tangent(TExtended x) noexcept { return Circular(Function::Tangent, x); }

}  // namespace platform
