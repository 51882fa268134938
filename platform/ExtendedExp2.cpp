// 2^x = 2^n × 2^f with n the integer nearest to x and |f| ≤ 1/2.
#include "ExtendedFunctions.h"
#include "ExtendedRounding.h"
#include "ExtendedSlowPath.h"
#include "WideSeries.h"

namespace platform {
namespace {

using namespace elementary;

// Below 2^−65 in magnitude, 2^x lies nearer to 1 than half a unit in the last place of 1 on
// either side.
constexpr int NearOneMagnitude = -65;
// 2^16384 is the first power beyond the range; 2^−16446 is half the smallest denormal, which
// rounds to 0 (a tie, to the even 0), as does everything below it.
constexpr int OverflowMagnitude = 14;
const TExtended ZeroBound(-16446.0);

bool IsIntegral(TParts x)
{
    if (x.Scale >= 0)
        return true;
    return x.Scale > -64 && (x.Significand << (64 + x.Scale)) == 0;
}

TExtended Exp2Slowly(TParts x)
{
    return RoundSlowly([x](auto level) {
        constexpr int Words = decltype(level)::value;
        using Wide = wide::TWideFloat<Words>;
        const Wide value = wide::FromParts<Words>(x.Negative, x.Significand, x.Scale);
        const std::int64_t whole = wide::NearestInteger(value);
        const Wide fraction = value - wide::FromInteger<Words>(whole);
        return wide::Scaled(wide::Exp(fraction * wide::Ln2<Words>()), whole);
    });
}

}  // namespace

TExtended Exp2(TExtended x) noexcept
{
    switch (ClassOf(x)) {
    case Class::NotANumber:
        return RoundToIntegral(x);  // passes the NaN on as every operation does
    case Class::Zero:
        return TExtended(1.0);
    case Class::Infinite:
        return SignBit(x) ? TExtended() : x;
    case Class::Finite:
        break;
    }
    const TParts parts = PartsOf(x);
    if (parts.Magnitude() < NearOneMagnitude)
        return TExtended(1.0);
    if (!parts.Negative && parts.Magnitude() >= OverflowMagnitude)
        return RoundToExtended(false, 1, 1 << OverflowMagnitude);  // +∞ with overflow
    if (x <= ZeroBound)
        return TExtended();
    if (IsIntegral(parts))
        return Scale(TExtended(1.0), x);
    return Exp2Slowly(parts);
}

}  // namespace platform
