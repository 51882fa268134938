// atan2(y, x) from θ = atan(z), z the smaller magnitude over the larger, at most π/4:
// π/2 − θ, π − θ and their sums never cancel.
//
// The fast path takes θ = atan(j/64) + atan(w) with j/64 the nearest to z from a table and
// w = (s − c·l)/(l + c·s) for the smaller magnitude s, the larger l and c = j/64, computed
// exactly before one division, so |w| ≤ 2^−7; atan w = w(1 − w²·C(w²)) from its series, on
// 128-bit fixed point.
#include "ElementaryApproximations.h"
#include "ElementaryTables.h"
#include "ExtendedFunctions.h"
#include "ExtendedRounding.h"
#include "ExtendedSlowPath.h"
#include "FixedPoint.h"

namespace platform {
namespace {

using namespace elementary;

// π, π/2, π/4 and 3π/4, each the nearest extended value.
constexpr std::uint64_t PiSignificand = 0xC90FDAA22168C235;
constexpr std::uint64_t ThreeQuartersPiSignificand = 0x96CBE3F9990E91A8;

TExtended Angle(bool negative, std::uint64_t significand, int magnitude)
{
    return TExtended::FromBits(
        static_cast<std::uint16_t>((negative ? 0x8000 : 0) | (16383 + magnitude)), significand);
}

TExtended Pi(bool negative) { return Angle(negative, PiSignificand, 1); }
TExtended HalfPi(bool negative) { return Angle(negative, PiSignificand, 0); }

// The octant of the point: which magnitude is larger, and the signs.
struct TOctant {
    bool Steep;  // |y| > |x|: the angle is π/2 − atan(|x| / |y|)
    bool Left;   // x < 0: the angle is π − the angle of (−x, y)
    bool Down;   // y < 0: the angle is negated
};

// atan w = w·(1 − u·C(u)) for u = w² ≤ 2^−14, C(u) = 1/3 − u/5 + … − u^5/13 (next term
// below 2^−101.9 relatively): within 2^−101.5 of it relatively, as a floating number.
inline TFloat ArcTangentOfSmall(TFloat w)
{
    const UInt128 u = Square(InUnits(w, 128));
    const UInt128 factor =
        (UInt128{1} << 127) - (MulHigh(u, ReciprocalSeries<3, 2, 6, true>(u)) >> 1);
    return {MulHigh(w.Significand, factor), w.Scale + 1};
}

// θ = atan(s/l) for s ≤ l, as a floating number within 2^−101.4 of it relatively: below 2^−7
// atan w itself, else atan(j/64) within half a unit of 2^−127 and atan w within 2^−108.5.
struct TAngle {
    bool Small;  // θ in Value; else θ × 2^126 in Fixed
    TFloat Value;
    UInt128 Fixed;
};

inline TAngle Theta(TParts s, TParts l)
{
    const std::int64_t apart = l.Magnitude() - s.Magnitude();
    if (apart >= 8)  // z < 2^−7
        return {true, ArcTangentOfSmall(Quotient({s.Significand, 0}, {l.Significand, apart})), 0};
    // j = round(64 z) from the top 32 bits; off by one at most next to a half, where
    // |z − j/64| is still 1/128 and a little.
    const std::uint64_t s32 = s.Significand >> 32;
    const std::uint64_t l32 = (l.Significand >> 32) << apart;
    const auto j = static_cast<unsigned>((s32 * 128 + l32) / (l32 * 2));
    if (j == 0)
        return {true, ArcTangentOfSmall(Quotient({s.Significand, 0}, {l.Significand, apart})), 0};
    // 64·(s − c·l) and 64·(l + c·s) in units of s's last place, exact.
    const UInt128 larger = UInt128{l.Significand} << apart;
    const UInt128 scaledSmaller = UInt128{s.Significand} << 6;
    const UInt128 cLarger = larger * j;
    const UInt128 denominator = (larger << 6) + UInt128{s.Significand} * j;
    const bool below = scaledSmaller < cLarger;
    const UInt128 numerator = below ? cLarger - scaledSmaller : scaledSmaller - cLarger;
    const UInt128 table = ArcTangentTable[j].Value() >> 1;
    if (numerator == 0)
        return {false, {}, table};
    const UInt128 offset =
        InUnits(ArcTangentOfSmall(Quotient({numerator, 0}, {denominator, 0})), 126);
    return {false, {}, below ? table - offset : table + offset};
}

inline TApproximation Approximation(TParts y, TParts x, TOctant octant)
{
    const TAngle theta = octant.Steep ? Theta(x, y) : Theta(y, x);
    if (theta.Small && !octant.Steep && !octant.Left)
        return {octant.Down, theta.Value.Significand, theta.Value.Scale,
                (theta.Value.Significand >> 100) + 1};
    UInt128 angle = theta.Small ? InUnits(theta.Value, 126) : theta.Fixed;
    const UInt128 pi = elementary::Pi.Value();
    if (octant.Steep)
        angle = (pi >> 1) - angle;
    if (octant.Left)
        angle = pi - angle;
    return {octant.Down, angle, -126, (angle >> 100) + 1};
}

bool MagnitudeGreater(TParts a, TParts b)
{
    return a.Magnitude() != b.Magnitude() ? a.Magnitude() > b.Magnitude()
                                          : a.Significand > b.Significand;
}

TOctant OctantOf(TParts y, TParts x) { return {MagnitudeGreater(y, x), x.Negative, y.Negative}; }

// Both operands finite and not zero.
TExtended OfFinite(TExtended y, TExtended x)
{
    const TParts a = PartsOf(y);
    const TParts b = PartsOf(x);
    const TOctant octant = OctantOf(a, b);
    if (const auto result = RoundIfDecided(Approximation(a, b, octant)))
        return *result;
    return ArcTangent2Slowly(a, b);
}

// Either operand infinite or zero, neither a NaN.
TExtended OfSpecial(TExtended y, Class yClass, TExtended x, Class xClass)
{
    const bool down = SignBit(y);
    const bool left = SignBit(x);
    if (yClass == Class::Zero)
        return left ? Pi(down) : y;
    if (yClass == Class::Infinite) {
        if (xClass != Class::Infinite)
            return HalfPi(down);
        return left ? Angle(down, ThreeQuartersPiSignificand, 1) : Angle(down, PiSignificand, -1);
    }
    if (xClass == Class::Zero)
        return HalfPi(down);
    return left ? Pi(down) : Zero(down);  // x infinite
}

}  // namespace

TApproximation elementary::ArcTangent2Approximation(TParts y, TParts x)
{
    return Approximation(y, x, OctantOf(y, x));
}

TExtended ArcTangent2(TExtended y, TExtended x) noexcept
{
    const Class yClass = ClassOf(y);
    const Class xClass = ClassOf(x);
    if (yClass == Class::NotANumber || xClass == Class::NotANumber)
        return y + x;  // passes the NaN on as every operation does
    if (yClass == Class::Finite && xClass == Class::Finite)
        return OfFinite(y, x);
    return OfSpecial(y, yClass, x, xClass);
}

}  // namespace platform
