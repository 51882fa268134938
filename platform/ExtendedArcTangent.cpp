// atan2(y, x) from the arctangent of the smaller magnitude over the larger, at most π/4:
// π/2 − θ, π − θ and their sums never cancel.
#include "ExtendedFunctions.h"
#include "ExtendedRounding.h"
#include "ExtendedSlowPath.h"
#include "WideSeries.h"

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

TExtended ArcTangent2Slowly(TParts y, TParts x, TOctant octant)
{
    return RoundSlowly([y, x, octant](auto level) {
        constexpr int Words = decltype(level)::value;
        using Wide = wide::TWideFloat<Words>;
        const Wide a = wide::FromParts<Words>(false, y.Significand, y.Scale);
        const Wide b = wide::FromParts<Words>(false, x.Significand, x.Scale);
        Wide angle = octant.Steep ? wide::ArcTangent(b / a) : wide::ArcTangent(a / b);
        if (octant.Steep || octant.Left) {
            const Wide halfPi = wide::Scaled(wide::Pi<Words>(), -1);
            if (octant.Steep)
                angle = halfPi - angle;
            if (octant.Left)
                angle = wide::Scaled(halfPi, 1) - angle;
        }
        angle.Negative = octant.Down;
        return angle;
    });
}

// Both operands finite and not zero.
TExtended OfFinite(TExtended y, TExtended x)
{
    const TParts a = PartsOf(y);
    const TParts b = PartsOf(x);
    const TOctant octant{Abs(y) > Abs(x), b.Negative, a.Negative};
    return ArcTangent2Slowly(a, b, octant);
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
