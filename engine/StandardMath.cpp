#include "StandardMath.h"

#include "platform/Exceptions.h"
#include "platform/FloatFaults.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace engine {
namespace {

using math_detail::IntegerPower;
using math_detail::NaturalLogarithm;
using platform::IsGreater;
using platform::IsLessOrEqual;
using platform::RoundToInt64;

// 1e-16 and log2(e), the nearest extended values.
constexpr TReal HyperbolicGuard = platform::RealFromParts(0xE69594BEC44DE15B, -117);
constexpr TReal Log2OfE = platform::RealFromParts(0xB8AA3B295C17F0BC, -63);

// e^x as 2^(x·log2 e).
TReal ExpExtended(TReal x) { return platform::Exp2(x * Log2OfE); }

// e^x and e^−x, shared by the hyperbolic functions (beyond their guards near 0).
struct Exponentials {
    TReal Positive;
    TReal Negative;
};

Exponentials ExponentialsOf(double x) { return {ExpExtended(x), ExpExtended(-x)}; }

TReal HyperbolicSine(Exponentials e) { return (e.Positive - e.Negative) / 2.0; }
TReal HyperbolicCosine(Exponentials e) { return (e.Positive + e.Negative) / 2.0; }

// From here on sine and cosine are 0 and the tangent is undefined.
constexpr double CircularLimit = 0x1p63;

bool IsBeyondCircularLimit(double x) { return std::isgreaterequal(std::fabs(x), CircularLimit); }

// Division operands: a zero divisor is the integer fault, unless converting x already failed.
struct IntegerOperands {
    std::int64_t Dividend;
    std::int64_t Divisor;
};

IntegerOperands DivisionOperands(double x, double y)
{
    const IntegerOperands operands{RoundToInt64(x), RoundToInt64(y)};
    if (operands.Divisor == 0) {
        platform::CheckFloatFaults();
        throw platform::EDivByZero();
    }
    return operands;
}

}  // namespace

TReal Factorial(double x)
{
    constexpr std::int64_t LargestFactor = 170;  // 171! exceeds the double range
    constexpr TReal Threshold = platform::RealFromParts(0x8CCCCCCCCCCCCCCD, -63);  // 1.1
    const std::int64_t n = RoundToInt64(x);
    if (platform::RealFromInt64(n) < Threshold)
        return 1.0;
    if (n > LargestFactor)
        return platform::Overflow();
    TReal product = 1.0;
    for (std::int64_t factor = 2; factor <= n; ++factor)
        product *= platform::RealFromInt64(factor);
    return product;
}

TReal Power(double x, double y)
{
    constexpr double LargestIntegerExponent = 2147483647.0;
    if (platform::IsEqual(y, 0.0))
        return 1.0;
    if (platform::IsEqual(x, 0.0) && IsGreater(y, 0.0))
        return 0.0;
    if (std::trunc(y) == y && std::fabs(y) <= LargestIntegerExponent)
        return IntegerPower(x, static_cast<std::int32_t>(y));
    return ExpExtended(TReal{y} * NaturalLogarithm(x));
}

TReal Div(double x, double y)
{
    const auto [dividend, divisor] = DivisionOperands(x, y);
    // The one quotient outside the 64-bit range (and a hardware trap): INT64_MIN ÷ −1. The
    // negation stays in integers, so that a zero quotient is +0 as every integer result is.
    if (divisor == -1)
        return dividend == std::numeric_limits<std::int64_t>::min()
                   ? platform::RealFromParts(1, 63)
                   : platform::RealFromInt64(-dividend);
    // NOLINTNEXTLINE(bugprone-integer-division): the integer quotient is the result.
    return platform::RealFromInt64(dividend / divisor);
}

TReal Mod(double x, double y)
{
    const auto [dividend, divisor] = DivisionOperands(x, y);
    if (divisor == -1)
        return 0.0;
    return platform::RealFromInt64(dividend % divisor);
}

TReal Exp(double x) { return ExpExtended(x); }

// log2(y) ÷ log2(x), stopping at the first fault: a logarithm of zero must not add the
// invalid operation of a later ∞ ÷ ∞ or of the other logarithm.
TReal LogN(double x, double y)
{
    const TReal numerator = platform::YLog2X(1.0, y);
    if (std::islessequal(y, 0.0))
        return numerator;
    const TReal denominator = platform::YLog2X(1.0, x);
    if (x == 0.0)
        return denominator;
    return numerator / denominator;
}

// The argument is taken as x + 0, as the reduction by quarter turns always took it: the sine
// and the tangent of −0 are +0.
TReal Sin(double x) { return IsBeyondCircularLimit(x) ? TReal{0.0} : platform::Sine(x + 0.0); }
TReal Cos(double x) { return IsBeyondCircularLimit(x) ? TReal{0.0} : platform::Cosine(x); }

TReal Tan(double x)
{
    return IsBeyondCircularLimit(x) ? platform::InvalidOperation() : platform::Tangent(x + 0.0);
}

TReal ArcSin(double x)
{
    const TReal value = x;
    return platform::ArcTangent2(value, platform::SquareRoot(1.0 - value * value));
}

TReal ArcCos(double x)
{
    const TReal value = x;
    return platform::ArcTangent2(platform::SquareRoot(1.0 - value * value), value);
}

TReal ArcTan2(double x, double y) { return platform::ArcTangent2(x, y); }
TReal ArcTan(double x) { return platform::ArcTangent2(x, 1.0); }

TReal Sinh(double x)
{
    if (IsLessOrEqual(std::fabs(x), HyperbolicGuard))
        return 0.0;
    return HyperbolicSine(ExponentialsOf(x));
}

TReal Cosh(double x)
{
    if (IsLessOrEqual(std::fabs(x), HyperbolicGuard))
        return 1.0;
    return HyperbolicCosine(ExponentialsOf(x));
}

TReal Tanh(double x)
{
    if (IsLessOrEqual(std::fabs(x), HyperbolicGuard))
        return 0.0;
    const Exponentials exponentials = ExponentialsOf(x);
    const TReal cosine = HyperbolicCosine(exponentials);
    // Beyond the extended range (where e^x already raised overflow) or for x = ±∞ the ratio
    // would be ∞ ÷ ∞; its limit is ±1.
    if (platform::IsInfinite(cosine))
        return std::signbit(x) ? -1.0 : 1.0;
    return HyperbolicSine(exponentials) / cosine;
}

TReal ArcSinh(double x)
{
    const TReal value = x;
    return NaturalLogarithm(value + platform::SquareRoot(value * value + 1.0));
}

TReal ArcCosh(double x)
{
    const TReal value = x;
    const TReal ratio = (value - 1.0) / (value + 1.0);
    // x = −1: the division by zero is the fault; the square root of −∞ must not add another.
    if (platform::IsInfinite(ratio))
        return ratio;
    return NaturalLogarithm(value + (value + 1.0) * platform::SquareRoot(ratio));
}

TReal ArcTanh(double x)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    const TReal value = x;
    if (IsLessOrEqual(platform::Abs(value - 1.0), HyperbolicGuard))
        return Infinity;
    if (IsLessOrEqual(platform::Abs(value + 1.0), HyperbolicGuard))
        return -Infinity;
    return 0.5 * NaturalLogarithm((1.0 + value) / (1.0 - value));
}

double Pos(std::string_view substring, std::string_view text)
{
    if (substring.empty() || text.empty())
        return 0.0;
    const auto offset = text.find(substring);
    return offset == std::string_view::npos ? 0.0 : static_cast<double>(offset + 1);
}

}  // namespace engine
