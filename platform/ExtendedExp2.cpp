// 2^x = 2^n × 2^f with n = ⌊x⌋ and 0 ≤ f < 1, exact for |x| ≥ 2^−65 in 128 bits of fraction.
//
// The fast path: f = j/256 + t with 0 ≤ t < 1/256, 2^(j/256) from a table and
// 2^t = 1 + w, w = e^z − 1 for z = t·ln 2 < 2^−8.5 from its series, on 128-bit fixed point.
#include "ElementaryApproximations.h"
#include "ElementaryTables.h"
#include "ExtendedFunctions.h"
#include "ExtendedRounding.h"
#include "ExtendedSlowPath.h"
#include "FixedPoint.h"

namespace platform {
namespace {

using namespace elementary;

// Below 2^−65 in magnitude, 2^x lies nearer to 1 than half a unit in the last place of 1 on
// either side.
constexpr int NearOneMagnitude = -65;
// 2^16384 is the first power beyond the range; 2^−16446 is half the smallest denormal, which
// rounds to 0 (a tie, to the even 0), as does everything below it.
constexpr int OverflowMagnitude = 14;
constexpr TExtended ZeroBound = TExtended::FromBits(0xC00D, 0x807C000000000000);  // −16446

bool IsIntegral(TParts x)
{
    if (x.Scale >= 0)
        return true;
    return x.Scale > -64 && (x.Significand << (64 + x.Scale)) == 0;
}

// x = Whole + Fraction × 2^−128.
struct TSplit {
    std::int64_t Whole;
    UInt128 Fraction;
};

TSplit Split(TParts x)
{
    const int magnitude = x.Magnitude();
    const UInt128 bits = UInt128{x.Significand} << 64;  // x's bits from place 2^magnitude down
    const std::int64_t whole =
        magnitude < 0 ? 0 : static_cast<std::int64_t>(x.Significand >> (63 - magnitude));
    const UInt128 fraction = magnitude < 0 ? bits >> (-magnitude - 1) : bits << (magnitude + 1);
    if (!x.Negative)
        return {whole, fraction};
    return {-whole - 1, 0 - fraction};  // not an integer: the fraction is not 0
}

// e^z − 1 = z + z²(1/2 + z(1/6 + z(1/24 + z(1/120 + … + z^5/362880)))) in units of 2^−128
// (next term below 2^−107): the 64-bit bracket is within 2^−62 and reaches w at most times
// z^5 < 2^−42, the 128-bit ones after it add 2^−104.5 each at most: w is within 2^−102.8.
constexpr std::uint64_t ExpBracket[] = {Inverse64(120), Inverse64(720), Inverse64(5040),
                                        Inverse64(40320), Inverse64(362880)};
constexpr UInt128 Half = UInt128{1} << 127;
constexpr UInt128 Sixth = Unit128 / 6;
constexpr UInt128 TwentyFourth = Unit128 / 24;

UInt128 ExpMinusOne(UInt128 z)
{
    const std::uint64_t z64 = High(z);
    std::uint64_t inner = ExpBracket[4];
    for (int k = 3; k >= 0; --k)
        inner = ExpBracket[k] + MulHigh(z64, inner);
    const UInt128 fourth = TwentyFourth + MulHigh(z, inner);
    const UInt128 third = Sixth + MulHigh(z, fourth);
    const UInt128 second = Half + MulHigh(z, third);
    return z + MulHigh(Square(z), second);
}

// 2^f = 2^(j/256) × (1 + w) in units of 2^−127: the table's value within half a unit, the cut
// product within three, and w's error times 2^(j/256) < 2 within 2^−101.8; halved, within 2^25
// units of 2^−126.
inline TApproximation Approximation(TSplit x)
{
    const auto j = static_cast<unsigned>(x.Fraction >> 120);
    const UInt128 t = x.Fraction - (UInt128{j} << 120);
    const UInt128 power = Exp2Table[j].Value();
    const UInt128 value = power + MulHigh(power, ExpMinusOne(MulHigh(t, Ln2.Value())));
    return {false, value >> 1, x.Whole - 126, UInt128{1} << 25};
}

}  // namespace

TApproximation elementary::Exp2Approximation(TParts x) { return Approximation(Split(x)); }

TExtended Exp2(TExtended x) noexcept
{
    switch (ClassOf(x)) {
    case Class::NotANumber:
        return RoundToIntegral(x);  // passes the NaN on as every operation does
    case Class::Zero:
        return One;
    case Class::Infinite:
        return SignBit(x) ? Zero(false) : x;
    case Class::Finite:
        break;
    }
    const TParts parts = PartsOf(x);
    if (parts.Magnitude() < NearOneMagnitude)
        return One;
    if (!parts.Negative && parts.Magnitude() >= OverflowMagnitude)
        return RoundToExtended(false, 1, 1 << OverflowMagnitude);  // +∞ with overflow
    if (x <= ZeroBound)
        return Zero(false);
    if (IsIntegral(parts))
        return Scale(One, x);
    if (const auto result = RoundIfDecided(Approximation(Split(parts))))
        return *result;
    return Exp2Slowly(parts);
}

}  // namespace platform
