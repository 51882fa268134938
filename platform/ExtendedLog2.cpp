// y × log2(x) = y × (e + log2 m) with x = m × 2^e and m between 1/√2 and √2, so that the sum
// never cancels: for e ≠ 0 it is at least |e|/2.
#include "ExtendedFunctions.h"
#include "ExtendedRounding.h"
#include "ExtendedSlowPath.h"
#include "WideSeries.h"

namespace platform {
namespace {

using namespace elementary;

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t SquareRootOfTwo = 0xB504F333F9DE6484;  // √2 × 2^63, cut

// x = m × 2^e: the significand's top bit at m's place 1/2 when m would exceed √2.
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

TExtended YLog2XSlowly(TParts y, TLogarithmArgument x)
{
    return RoundSlowly([y, x](auto level) {
        constexpr int Words = decltype(level)::value;
        using Wide = wide::TWideFloat<Words>;
        const Wide m = wide::FromParts<Words>(false, x.Significand, x.MantissaScale);
        const Wide logarithm =
            wide::Log(m) / wide::Ln2<Words>() + wide::FromInteger<Words>(x.Exponent);
        return wide::FromParts<Words>(y.Negative, y.Significand, y.Scale) * logarithm;
    });
}

// y × log2(x) for a finite positive x other than 1.
TExtended OfFinite(TExtended y, Class yClass, TExtended x)
{
    const TParts parts = PartsOf(x);
    const bool belowOne = parts.Magnitude() < 0;
    if (yClass == Class::Infinite)
        return Infinity(SignBit(y) != belowOne);
    if (yClass == Class::Zero)
        return Zero(SignBit(y) != belowOne);
    if (parts.Significand == IntegerBit)  // a power of two: an exact product, rounded once
        return y * TExtended::FromInt64(parts.Magnitude());
    return YLog2XSlowly(PartsOf(y), Split(parts));
}

}  // namespace

TExtended YLog2X(TExtended y, TExtended x) noexcept
{
    const Class yClass = ClassOf(y);
    const Class xClass = ClassOf(x);
    if (yClass == Class::NotANumber || xClass == Class::NotANumber)
        return y + x;  // passes the NaN on as every operation does
    if (xClass == Class::Zero) {
        if (yClass == Class::Zero)
            return InvalidOperation();
        if (yClass == Class::Finite)
            ExtendedFaults |= ExtendedDivByZero;
        return Infinity(!SignBit(y));
    }
    if (SignBit(x))
        return InvalidOperation();
    if (xClass == Class::Infinite)
        return yClass == Class::Zero ? InvalidOperation() : Infinity(SignBit(y));
    if (x == TExtended(1.0))
        return yClass == Class::Infinite ? InvalidOperation() : Zero(SignBit(y));
    return OfFinite(y, yClass, x);
}

}  // namespace platform
