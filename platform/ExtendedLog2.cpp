// y × log2(x), rounded once: log2 x within a known relative error, times y.
//
// The fast path takes x = m × 2^e with 1 ≤ m < 2 and a 24-bit r ≤ 1/m from a table of the
// intervals of 1/256 of m: log2 m = −log2 r + ln(1 − v)/ln 2 with v = 1 − m·r < 2^−7.99, exact,
// and ln(1 − v) = −v(1 + v·B(v)) from its series on 128-bit fixed point. Near 1, where
// log2 x itself is small, it takes the series of x − 1 or 1 − x directly.
#include "ElementaryApproximations.h"
#include "ElementaryTables.h"
#include "ExtendedFunctions.h"
#include "ExtendedRounding.h"
#include "ExtendedSlowPath.h"
#include "FixedPoint.h"

namespace platform {
namespace {

using namespace elementary;

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
// B(v) = 1/2 ± v/3 + v²/4 ± … ± v^10/12, so that ln(1 − v) = −v(1 + v·B(v)) with the plus
// signs and ln(1 + v) = v(1 − v·B(v)) with alternating ones (next term below 2^−107.7 for
// v ≤ 2^−7.99). B is within 2^−81; its error reaches the logarithm times v² < 2^−16.
template <bool Alternating>
UInt128 Bracket(UInt128 v)
{
    return ReciprocalSeries<2, 1, 11, Alternating>(v);
}

constexpr UInt128 One127 = UInt128{1} << 127;

// A signed floating number.
struct TSignedFloat {
    bool Negative;
    TFloat Value;
};

// log2 x = ±u·(1 ∓ u·B(u))/ln 2 for x = 1 ± u with u = U × 2^scale < 2^−8 exact: the factor
// 1 ∓ u·B(u) in units of 2^−127 within 2^−92, 1/ln 2 in units of 2^−126.
inline TSignedFloat NearOne(bool below, std::uint64_t u, int scale)
{
    const UInt128 fixed = UInt128{u} << (scale + 128);
    const UInt128 correction =
        MulHigh(fixed, below ? Bracket<false>(fixed) : Bracket<true>(fixed)) >> 1;
    const UInt128 factor = below ? One127 + correction : One127 - correction;
    const int shift = std::countl_zero(u);
    const UInt128 product = MulHigh(UInt128{u << shift} << 64, factor);
    return {below, {MulHigh(product, InverseLn2.Value()), scale - shift - 61}};
}

// log2 x within 2^−90 relatively, for x > 0 neither 1 nor a power of two.
inline TSignedFloat Log2(TParts x)
{
    const int exponent = x.Magnitude();
    const auto i = static_cast<unsigned>(x.Significand >> 55) & 0xFF;
    if (exponent == 0 && i == 0)  // x in (1, 1 + 2^−8): x − 1 exactly
        return NearOne(false, x.Significand - IntegerBit, -63);
    if (exponent == -1 && i == 0xFF)  // x in [1 − 2^−9, 1): 1 − x exactly
        return NearOne(true, 0 - x.Significand, -64);
    // v = 1 − m·r in units of 2^−128; ln(m·r) = −P with P = v + v²·B(v).
    const UInt128 v = 0 - ((UInt128{x.Significand} * LogReciprocals[i]) << 41);
    const UInt128 p = v + MulHigh(Square(v), Bracket<false>(v));
    // log2 m = −log2 r − P/ln 2 in units of 2^−126, within 2^−99.4 (P within 2^−100, the table
    // within a unit), and at least 2^−62.5: m is not 1.
    const UInt128 fraction = (LogTable[i].Value() >> 1) - MulHigh(p, InverseLn2.Value());
    // e + log2 m in units of 2^−112, below 2^127 for |e| ≤ 16446; at least 2^−8.47 in
    // magnitude away from 1.
    const auto magnitude = static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent);
    const UInt128 whole = UInt128{magnitude & 0x7FFF} << 112;  // |e| < 2^15
    const UInt128 sum = exponent < 0 ? whole - (fraction >> 14) : whole + (fraction >> 14);
    return {exponent < 0, {sum, -112}};
}

// y × log2 x within 2^−90 relatively.
inline TApproximation Approximation(TParts y, TParts x)
{
    const TSignedFloat logarithm = Log2(x);
    const int shift = LeadingZeros(logarithm.Value.Significand) - 1;  // at most 2^127
    const UInt128 product = MulHigh(logarithm.Value.Significand << shift, y.Significand);
    return {logarithm.Negative != y.Negative, product, logarithm.Value.Scale - shift + y.Scale + 64,
            (product >> 90) + 1};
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
    if (const auto result = RoundIfDecided(Approximation(PartsOf(y), parts)))
        return *result;
    return YLog2XSlowly(PartsOf(y), parts);
}

}  // namespace

TApproximation elementary::YLog2XApproximation(TParts y, TParts x) { return Approximation(y, x); }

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
