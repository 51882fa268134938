#pragma once
// The numeric routines of the standard vocabulary. Each reads its operands as doubles,
// computes in extended precision (platform::TReal) step by step as its formula is written,
// and returns the extended result: the caller rounds it to double once, when it stores it
// (that rounding raises overflow beyond the double range).
//
// Floating-point faults are reported only through the sticky fault flags (invalid operation,
// division by zero, overflow; platform/FloatFaults.h reads them), where the arithmetic meets
// them or, for a rule that is a comparison or an integer conversion, raised on purpose. A
// routine raises no fault after its first one, so its first fault alone decides the message.
// Not-a-number passes silently through plain arithmetic and raises invalid operation where it
// meets a comparison or an integer conversion. The one exception thrown is
// platform::EDivByZero, by Div and Mod. Every step that can fault computes in TReal: double
// arithmetic raises no flag that is read, so it is used only where it cannot fault.
//
// The simple routines are defined here, so that the record routines calling them make no
// further call.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/Real.h"

namespace engine {

using platform::TReal;

namespace math_detail {

inline TReal Truth(bool value) { return value ? 1.0 : 0.0; }

// Square-and-multiply from the lowest bit; the base is squared only before a further bit, so
// no needless squaring can overflow.
inline TReal IntegerPower(TReal base, std::int32_t exponent)
{
    const auto pattern = static_cast<std::uint32_t>(exponent);
    std::uint32_t bits = exponent < 0 ? 0u - pattern : pattern;  // |exponent|, also of INT32_MIN
    TReal result = 1.0;
    while (bits != 0) {
        if (bits & 1u)
            result *= base;
        bits >>= 1;
        if (bits != 0)
            base *= base;
    }
    return exponent < 0 ? TReal{1.0} / result : result;
}

inline std::int64_t LowestByte(double x) { return platform::RoundToInt64(x) & 0xFF; }

// ln 2, the nearest extended value.
inline constexpr TReal Ln2 = platform::RealFromParts(0xB17217F7D1CF79AC, -64);

inline TReal NaturalLogarithm(TReal x) { return platform::YLog2X(Ln2, x); }

}  // namespace math_detail

// "!": 1 for an integer of x up to 1, else 2 × 3 × … × n; overflow above 170.
TReal Factorial(double x);

// 0.01, the nearest extended value.
inline constexpr TReal OneHundredth = platform::RealFromParts(0xA3D70A3D70A3D70A, -70);

inline TReal Percent(double x) { return TReal{x} * OneHundredth; }

// "^", "power", "pow": the general power.
TReal Power(double x, double y);
// "^@", "intpower": x to the integer of y, reduced to its low 32 bits.
inline TReal IntPower(double x, double y)
{
    const auto lowBits = static_cast<std::uint32_t>(platform::RoundToInt64(y));
    return math_detail::IntegerPower(x, static_cast<std::int32_t>(lowBits));
}

// "div", "mod": on the 64-bit integers of x and y, cut toward zero; EDivByZero for a zero divisor.
TReal Div(double x, double y);
TReal Mod(double x, double y);

// The tolerance of ">=", "<=", "=", "<>": 1e-30, one unit in the last place below the nearest
// extended value.
inline constexpr TReal ComparisonTolerance = platform::RealFromParts(0xA2425FF75E14FC31, -163);

// Comparisons yield 1 or 0.
inline TReal Greater(double x, double y) { return math_detail::Truth(platform::IsGreater(x, y)); }

inline TReal Less(double x, double y) { return math_detail::Truth(platform::IsLess(x, y)); }

inline TReal GreaterOrEqual(double x, double y)
{
    return math_detail::Truth(platform::IsGreaterOrEqual(TReal{x} + ComparisonTolerance, y));
}

inline TReal LessOrEqual(double x, double y)
{
    return math_detail::Truth(platform::IsLessOrEqual(x, TReal{y} + ComparisonTolerance));
}

inline TReal NotEqual(double x, double y)
{
    const TReal distance = platform::Abs(TReal{x} - y);
    return math_detail::Truth(platform::IsGreater(distance, ComparisonTolerance));
}

inline TReal Equal(double x, double y)
{
    const TReal distance = platform::Abs(TReal{x} - y);
    return math_detail::Truth(platform::IsLess(distance, ComparisonTolerance));
}

inline TReal Max(double x, double y) { return platform::IsGreaterOrEqual(x, y) ? x : y; }
inline TReal Min(double x, double y) { return platform::IsLessOrEqual(x, y) ? x : y; }

// Logical words on the 64-bit integers of their operands; "not" and "if" read the lowest 8 bits.
inline TReal Not(double x) { return platform::RealFromInt64(math_detail::LowestByte(x) ^ 1); }

inline TReal And(double x, double y)
{
    return platform::RealFromInt64(platform::RoundToInt64(x) & platform::RoundToInt64(y));
}

inline TReal Or(double x, double y)
{
    return platform::RealFromInt64(platform::RoundToInt64(x) | platform::RoundToInt64(y));
}

inline TReal Xor(double x, double y)
{
    return platform::RealFromInt64(platform::RoundToInt64(x) ^ platform::RoundToInt64(y));
}

inline TReal If(double x, double y, double z) { return math_detail::LowestByte(x) != 0 ? y : z; }

inline TReal Round(double x) { return platform::RealFromInt64(platform::RoundToInt64(x)); }

inline TReal Trunc(double x)
{
    return platform::RealFromInt64(platform::RoundToInt64(std::trunc(x)));
}

// log10(2), the nearest extended value.
inline constexpr TReal Log10Of2 = platform::RealFromParts(0x9A209A84FBCFF799, -65);

inline TReal Sqrt(double x) { return platform::SquareRoot(x); }
TReal Exp(double x);
inline TReal Ln(double x) { return math_detail::NaturalLogarithm(x); }
inline TReal Log10(double x) { return platform::YLog2X(Log10Of2, x); }
// Logarithm base x of y.
TReal LogN(double x, double y);

TReal Sin(double x);
TReal Cos(double x);
TReal Tan(double x);
TReal ArcSin(double x);
TReal ArcCos(double x);
// The angle whose tangent is x ÷ y; y is the abscissa.
TReal ArcTan2(double x, double y);
TReal ArcTan(double x);

TReal Sinh(double x);
TReal Cosh(double x);
TReal Tanh(double x);
TReal ArcSinh(double x);
TReal ArcCosh(double x);
TReal ArcTanh(double x);

// π/180 and 180/π, the nearest extended values.
inline constexpr TReal RadiansPerDegree = platform::RealFromParts(0x8EFA351294E9C8AE, -69);
inline constexpr TReal DegreesPerRadian = platform::RealFromParts(0xE52EE0D31E0FBDC3, -58);

inline TReal DegToRad(double x) { return TReal{x} * RadiansPerDegree; }
inline TReal RadToDeg(double x) { return TReal{x} * DegreesPerRadian; }

// "pos": 1-based position of the first occurrence of substring in text, compared byte by
// byte; 0 when absent or when either text is empty.
double Pos(std::string_view substring, std::string_view text);

}  // namespace engine
