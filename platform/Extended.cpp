#include "Extended.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <utility>

namespace platform {
namespace {

__extension__ using UInt128 = unsigned __int128;

constexpr std::uint16_t SignMask = 0x8000;
constexpr unsigned TopExponent = 0x7FFF;  // of infinities and NaNs
constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint64_t QuietBit = std::uint64_t{1} << 62;
constexpr std::uint64_t DoubleFraction = (std::uint64_t{1} << 52) - 1;
constexpr std::uint64_t DoubleQuietBit = std::uint64_t{1} << 51;
constexpr std::uint64_t DoubleSign = std::uint64_t{1} << 63;

// The unit's answer to an invalid operation on operands that are no NaN.
constexpr TExtended Indefinite = TExtended::FromBits(0xFFFF, 0xC000000000000000);

// A binary format as the rounding sees it.
struct Format {
    int Digits;  // of the significand, the leading one included
    int Bias;
    unsigned Infinity;  // the biased exponent of infinities

    // The power of two of a denormal's last bit.
    constexpr int MinScale() const { return 2 - Bias - Digits; }
};

constexpr Format ExtendedFormat{64, 16383, TopExponent};
constexpr Format DoubleFormat{53, 1023, 0x7FF};

// A finite value: Significand × 2^Scale.
struct Scaled {
    UInt128 Significand;
    int Scale;
};

int BitWidth(UInt128 x)
{
    const auto high = static_cast<std::uint64_t>(x >> 64);
    return high != 0 ? 128 - std::countl_zero(high)
                     : 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

// The one rounding of every operation: to at most `digits` significant bits and to a multiple
// of 2^minScale, nearest with ties to even.
template <int digits, int minScale>
Scaled RoundToNearest(Scaled value)
{
    const int width = BitWidth(value.Significand);
    const int drop = std::max(width - digits, minScale - value.Scale);
    if (drop <= 0)
        return value;
    if (drop >= width) {  // all bits below the last place kept: 1 only above the half
        const bool aboveHalf = drop == width && (value.Significand & (value.Significand - 1)) != 0;
        return {aboveHalf ? 1u : 0u, value.Scale + drop};
    }
    const UInt128 kept = value.Significand >> drop;
    const UInt128 rest = value.Significand - (kept << drop);
    const UInt128 half = UInt128{1} << (drop - 1);
    const bool up = rest > half || (rest == half && (kept & 1) != 0);
    Scaled rounded{kept + (up ? 1 : 0), value.Scale + drop};
    if (BitWidth(rounded.Significand) > digits) {  // carried into a new power of two
        rounded.Significand >>= 1;
        ++rounded.Scale;
    }
    return rounded;
}

// The fields of a format: the biased exponent and the significand with its leading bit.
struct Encoded {
    unsigned Exponent;
    std::uint64_t Significand;
};

// Rounds into the format; beyond its range the result is infinite, with overflow.
template <Format format>
Encoded Encode(Scaled value)
{
    const Scaled rounded = RoundToNearest<format.Digits, format.MinScale()>(value);
    const int width = BitWidth(rounded.Significand);
    if (width == 0)
        return {0, 0};
    const int exponent = rounded.Scale + width - 1 + format.Bias;
    if (exponent <= 0)  // a denormal
        return {0, static_cast<std::uint64_t>(rounded.Significand
                                              << (rounded.Scale - format.MinScale()))};
    if (exponent >= static_cast<int>(format.Infinity)) {
        ExtendedFaults |= ExtendedOverflow;
        return {format.Infinity, std::uint64_t{1} << (format.Digits - 1)};
    }
    return {static_cast<unsigned>(exponent),
            static_cast<std::uint64_t>(rounded.Significand << (format.Digits - width))};
}

std::uint16_t SignField(bool negative) { return negative ? SignMask : 0; }

TExtended Round(bool negative, Scaled value)
{
    const Encoded encoded = Encode<ExtendedFormat>(value);
    return TExtended::FromBits(static_cast<std::uint16_t>(SignField(negative) | encoded.Exponent),
                               encoded.Significand);
}

TExtended Zero(bool negative) { return TExtended::FromBits(SignField(negative), 0); }

TExtended Infinity(bool negative)
{
    return TExtended::FromBits(SignField(negative) | TopExponent, IntegerBit);
}

TExtended InvalidOperation()
{
    ExtendedFaults |= ExtendedInvalid;
    return Indefinite;
}

TExtended DivisionByZero(bool negative)
{
    ExtendedFaults |= ExtendedDivByZero;
    return Infinity(negative);
}

enum class Kind { Zero, Finite, Infinite, QuietNaN, SignallingNaN, Unsupported };

bool IsNumber(Kind kind) { return kind < Kind::QuietNaN; }
bool IsNotANumber(Kind kind) { return kind == Kind::QuietNaN || kind == Kind::SignallingNaN; }

// An operand taken apart. A finite one is normalised: its significand's top bit is set.
struct Unpacked {
    Kind Class;
    bool Negative;
    std::uint64_t Significand;
    int Scale;
};

Kind TopExponentKind(std::uint64_t significand)
{
    if ((significand & IntegerBit) == 0)  // pseudo-infinities and pseudo-NaNs
        return Kind::Unsupported;
    if (significand == IntegerBit)
        return Kind::Infinite;
    return (significand & QuietBit) != 0 ? Kind::QuietNaN : Kind::SignallingNaN;
}

Unpacked Unpack(TExtended x)
{
    const bool negative = (x.SignExponent() & SignMask) != 0;
    const int exponent = x.SignExponent() & TopExponent;
    const std::uint64_t significand = x.Significand();
    if (exponent == static_cast<int>(TopExponent))
        return {TopExponentKind(significand), negative, significand, 0};
    if (exponent != 0 && (significand & IntegerBit) == 0)  // unnormals
        return {Kind::Unsupported, negative, significand, 0};
    if (significand == 0)
        return {Kind::Zero, negative, 0, 0};
    // A denormal (or pseudo-denormal) has the weight of the smallest normal exponent.
    const int shift = std::countl_zero(significand);
    return {Kind::Finite, negative, significand << shift,
            std::max(exponent, 1) - ExtendedFormat.Bias - 63 - shift};
}

TExtended Quiet(TExtended nan)
{
    return TExtended::FromBits(nan.SignExponent(), nan.Significand() | QuietBit);
}

// The result of a one-operand operation on an operand that is no number.
TExtended NotANumber(TExtended x, Kind kind)
{
    if (kind == Kind::Unsupported)
        return InvalidOperation();
    if (kind == Kind::SignallingNaN)
        ExtendedFaults |= ExtendedInvalid;
    return Quiet(x);
}

// The result of a two-operand operation where either operand is no number.
TExtended NotANumber(TExtended a, Kind aKind, TExtended b, Kind bKind)
{
    if (aKind == Kind::Unsupported || bKind == Kind::Unsupported)
        return InvalidOperation();
    if (aKind == Kind::SignallingNaN || bKind == Kind::SignallingNaN)
        ExtendedFaults |= ExtendedInvalid;
    if (!IsNotANumber(bKind))
        return Quiet(a);
    if (!IsNotANumber(aKind))
        return Quiet(b);
    if (aKind != bKind)
        return aKind == Kind::QuietNaN ? a : b;
    if (a.Significand() != b.Significand())
        return Quiet(a.Significand() > b.Significand() ? a : b);
    return Quiet((a.SignExponent() & SignMask) != 0 ? b : a);  // the positive one of a tie
}

// x >> shift (shift > 0), a bit shifted out kept as a set last bit: far enough below the
// rounding point, it stands for all of them.
UInt128 ShiftRightSticky(std::uint64_t x, int shift)
{
    if (shift >= 64)
        return 1;
    return (x >> shift) | ((x << (64 - shift)) != 0 ? 1 : 0);
}

TExtended AddNumbers(Unpacked x, Unpacked y)
{
    if (x.Scale < y.Scale)
        std::swap(x, y);
    // Both significands at the top of 127 bits, the smaller one moved into place; beyond 63
    // places its bits only tell that something lies far below the rounding point.
    const int distance = x.Scale - y.Scale;
    const UInt128 larger = UInt128{x.Significand} << 63;
    const UInt128 smaller = distance <= 63 ? UInt128{y.Significand} << (63 - distance)
                                           : ShiftRightSticky(y.Significand, distance - 63);
    const int scale = x.Scale - 63;
    if (x.Negative == y.Negative)
        return Round(x.Negative, {larger + smaller, scale});
    if (larger == smaller)
        return Zero(false);
    return larger > smaller ? Round(x.Negative, {larger - smaller, scale})
                            : Round(y.Negative, {smaller - larger, scale});
}

TExtended Add(TExtended a, TExtended b, bool subtract)
{
    const Unpacked x = Unpack(a);
    Unpacked y = Unpack(b);
    if (!IsNumber(x.Class) || !IsNumber(y.Class))
        return NotANumber(a, x.Class, b, y.Class);
    y.Negative = y.Negative != subtract;
    if (x.Class == Kind::Infinite || y.Class == Kind::Infinite) {
        if (x.Class == y.Class && x.Negative != y.Negative)
            return InvalidOperation();
        return Infinity(x.Class == Kind::Infinite ? x.Negative : y.Negative);
    }
    if (x.Class == Kind::Zero && y.Class == Kind::Zero)
        return Zero(x.Negative && y.Negative);
    if (x.Class == Kind::Zero)
        return Round(y.Negative, {y.Significand, y.Scale});
    if (y.Class == Kind::Zero)
        return Round(x.Negative, {x.Significand, x.Scale});
    return AddNumbers(x, y);
}

// Two more bits below a quotient or root: the next bit and whether anything follows it.
unsigned QuotientTail(UInt128 remainder, std::uint64_t divisor)
{
    const UInt128 twice = remainder << 1;
    if (twice > divisor)
        return 3;
    if (twice == divisor)
        return 2;
    return remainder != 0 ? 1 : 0;
}

// The largest r with r² ≤ n, for n in [2^126, 2^128). Newton's steps from above reach it
// from a tangent of the root (which lies above it, within 6 %) in about five divisions.
std::uint64_t FloorSquareRoot(UInt128 n)
{
    const auto high = static_cast<std::uint64_t>(n >> 64);
    UInt128 root = high < IntegerBit ? UInt128{high} + (UInt128{1} << 62) + 1
                                     : UInt128{high >> 1} + IntegerBit + 1;
    for (;;) {
        const UInt128 next = (root + n / root) >> 1;
        if (next >= root)
            return static_cast<std::uint64_t>(root);
        root = next;
    }
}

Scaled SquareRootOf(Unpacked x)
{
    // An even power of two apart, and the radicand at least 2^126, so the root has 64 bits.
    const int shift = (x.Scale & 1) != 0 ? 63 : 64;
    const UInt128 radicand = UInt128{x.Significand} << shift;
    const std::uint64_t root = FloorSquareRoot(radicand);
    const UInt128 remainder = radicand - UInt128{root} * root;
    // The root is never halfway between two integers: half a unit more is above it.
    const unsigned tail = remainder > root ? 3 : (remainder != 0 ? 1 : 0);
    return {(UInt128{root} << 2) | tail, (x.Scale - shift) / 2 - 2};
}

// The integer nearest to a finite x, ties to even.
Scaled Integral(Unpacked x) { return RoundToNearest<64, 0>({x.Significand, x.Scale}); }

// n cut toward zero, held within a bound beyond which every value overflows or underflows.
int TruncatedPower(Unpacked n)
{
    constexpr std::uint64_t Bound = 1u << 17;
    if (n.Class == Kind::Zero || n.Scale <= -64)
        return 0;
    const std::uint64_t magnitude =
        n.Scale >= 0 ? Bound : std::min(n.Significand >> -n.Scale, Bound);
    const int power = static_cast<int>(magnitude);
    return n.Negative ? -power : power;
}

TExtended FromDouble(double value)
{
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits & DoubleSign) != 0;
    const auto exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & DoubleFraction;
    if (exponent == 0x7FF) {
        const bool signalling = fraction != 0 && (fraction & DoubleQuietBit) == 0;
        if (signalling)
            ExtendedFaults |= ExtendedInvalid;
        const std::uint64_t quiet = fraction != 0 ? QuietBit : 0;
        return TExtended::FromBits(SignField(negative) | TopExponent,
                                   IntegerBit | quiet | fraction << 11);
    }
    if (exponent == 0)  // zero or a denormal, which becomes normal here
        return Round(negative, {fraction, DoubleFormat.MinScale()});
    // A normal double is exact with the exponent rebiased.
    const int rebiased = exponent - DoubleFormat.Bias + ExtendedFormat.Bias;
    return TExtended::FromBits(static_cast<std::uint16_t>(SignField(negative) | rebiased),
                               IntegerBit | fraction << 11);
}

double DoubleFromBits(bool negative, std::uint64_t bits)
{
    return std::bit_cast<double>((negative ? DoubleSign : 0) | bits);
}

// Magnitudes in one order: zero, the finite values by scale and significand, infinity.
UInt128 MagnitudeKey(Unpacked x)
{
    if (x.Class == Kind::Zero)
        return 0;
    if (x.Class == Kind::Infinite)
        return ~UInt128{0};
    return UInt128{static_cast<std::uint64_t>(x.Scale + (1 << 20))} << 64 | x.Significand;
}

}  // namespace

TExtended::TExtended(double value) noexcept : TExtended(FromDouble(value)) {}

TExtended TExtended::FromInt64(std::int64_t value) noexcept
{
    const auto pattern = static_cast<std::uint64_t>(value);
    return Round(value < 0, {value < 0 ? 0 - pattern : pattern, 0});
}

double TExtended::ToDouble() const noexcept
{
    const Unpacked x = Unpack(*this);
    switch (x.Class) {
    case Kind::Zero:
        return DoubleFromBits(x.Negative, 0);
    case Kind::Finite: {
        const Encoded encoded = Encode<DoubleFormat>({x.Significand, x.Scale});
        return DoubleFromBits(x.Negative, std::uint64_t{encoded.Exponent} << 52 |
                                              (encoded.Significand & DoubleFraction));
    }
    case Kind::Infinite:
        return DoubleFromBits(x.Negative, std::uint64_t{0x7FF} << 52);
    case Kind::SignallingNaN:
        ExtendedFaults |= ExtendedInvalid;
        [[fallthrough]];
    case Kind::QuietNaN:
        return DoubleFromBits(x.Negative,
                              std::uint64_t{0x7FF8} << 48 | (x.Significand >> 11 & DoubleFraction));
    case Kind::Unsupported:
        break;
    }
    ExtendedFaults |= ExtendedInvalid;
    return DoubleFromBits(true, std::uint64_t{0x7FF8} << 48);
}

std::int64_t TExtended::ToInt64() const noexcept
{
    constexpr std::int64_t IntegerIndefinite = std::numeric_limits<std::int64_t>::min();
    const Unpacked x = Unpack(*this);
    if (x.Class == Kind::Zero)
        return 0;
    if (x.Class != Kind::Finite) {
        ExtendedFaults |= ExtendedInvalid;
        return IntegerIndefinite;
    }
    const Scaled integral = Integral(x);
    // The most a magnitude may be: 2^63 below zero, 2^63 − 1 above.
    const std::uint64_t limit = x.Negative ? IntegerBit : IntegerBit - 1;
    if (integral.Scale + BitWidth(integral.Significand) > 64 ||
        integral.Significand << integral.Scale > limit) {
        ExtendedFaults |= ExtendedInvalid;
        return IntegerIndefinite;
    }
    const auto magnitude = static_cast<std::uint64_t>(integral.Significand << integral.Scale);
    return static_cast<std::int64_t>(x.Negative ? 0 - magnitude : magnitude);
}

TExtended operator+(TExtended a, TExtended b) noexcept { return Add(a, b, false); }
TExtended operator-(TExtended a, TExtended b) noexcept { return Add(a, b, true); }

TExtended operator*(TExtended a, TExtended b) noexcept
{
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    if (!IsNumber(x.Class) || !IsNumber(y.Class))
        return NotANumber(a, x.Class, b, y.Class);
    const bool negative = x.Negative != y.Negative;
    if (x.Class == Kind::Infinite || y.Class == Kind::Infinite)
        return x.Class == Kind::Zero || y.Class == Kind::Zero ? InvalidOperation()
                                                              : Infinity(negative);
    if (x.Class == Kind::Zero || y.Class == Kind::Zero)
        return Zero(negative);
    return Round(negative, {UInt128{x.Significand} * y.Significand, x.Scale + y.Scale});
}

TExtended operator/(TExtended a, TExtended b) noexcept
{
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    if (!IsNumber(x.Class) || !IsNumber(y.Class))
        return NotANumber(a, x.Class, b, y.Class);
    const bool negative = x.Negative != y.Negative;
    if (x.Class == Kind::Infinite)
        return y.Class == Kind::Infinite ? InvalidOperation() : Infinity(negative);
    if (y.Class == Kind::Infinite)
        return Zero(negative);
    if (y.Class == Kind::Zero)
        return x.Class == Kind::Zero ? InvalidOperation() : DivisionByZero(negative);
    if (x.Class == Kind::Zero)
        return Zero(negative);
    // A quotient of 64 bits: the dividend moved so far that the quotient lies in [2^63, 2^64).
    const int shift = x.Significand >= y.Significand ? 63 : 64;
    const UInt128 dividend = UInt128{x.Significand} << shift;
    const UInt128 quotient = dividend / y.Significand;
    const UInt128 remainder = dividend - quotient * y.Significand;
    return Round(negative, {quotient << 2 | QuotientTail(remainder, y.Significand),
                            x.Scale - y.Scale - shift - 2});
}

TExtended SquareRoot(TExtended x) noexcept
{
    const Unpacked value = Unpack(x);
    if (!IsNumber(value.Class))
        return NotANumber(x, value.Class);
    if (value.Class == Kind::Zero)
        return x;
    if (value.Negative)
        return InvalidOperation();
    if (value.Class == Kind::Infinite)
        return x;
    return Round(false, SquareRootOf(value));
}

TExtended RoundToIntegral(TExtended x) noexcept
{
    const Unpacked value = Unpack(x);
    if (!IsNumber(value.Class))
        return NotANumber(x, value.Class);
    if (value.Class != Kind::Finite)
        return x;
    return Round(value.Negative, Integral(value));
}

TExtended Scale(TExtended x, TExtended n) noexcept
{
    const Unpacked value = Unpack(x);
    const Unpacked power = Unpack(n);
    if (!IsNumber(value.Class) || !IsNumber(power.Class))
        return NotANumber(x, value.Class, n, power.Class);
    if (power.Class == Kind::Infinite) {
        const Kind absorbing = power.Negative ? Kind::Infinite : Kind::Zero;
        if (value.Class == absorbing)
            return InvalidOperation();
        return power.Negative ? Zero(value.Negative) : Infinity(value.Negative);
    }
    if (value.Class != Kind::Finite)
        return x;
    return Round(value.Negative, {value.Significand, value.Scale + TruncatedPower(power)});
}

std::partial_ordering operator<=>(TExtended a, TExtended b) noexcept
{
    const Unpacked x = Unpack(a);
    const Unpacked y = Unpack(b);
    if (!IsNumber(x.Class) || !IsNumber(y.Class)) {
        ExtendedFaults |= ExtendedInvalid;
        return std::partial_ordering::unordered;
    }
    if (x.Class == Kind::Zero && y.Class == Kind::Zero)
        return std::partial_ordering::equivalent;
    if (x.Negative != y.Negative)
        return x.Negative ? std::partial_ordering::less : std::partial_ordering::greater;
    const UInt128 left = MagnitudeKey(x);
    const UInt128 right = MagnitudeKey(y);
    if (left == right)
        return std::partial_ordering::equivalent;
    return (left < right) != x.Negative ? std::partial_ordering::less
                                        : std::partial_ordering::greater;
}

bool operator==(TExtended a, TExtended b) noexcept { return std::is_eq(a <=> b); }

}  // namespace platform
