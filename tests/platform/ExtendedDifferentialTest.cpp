// Every operation of the extended type against the x87 unit, bit for bit and fault for fault,
// on random operands from every class of encodings and on constructed hard cases: ties of the
// rounding, exponent limits, denormals, signed zeros, NaNs of both kinds, infinities, the
// encodings the unit refuses, and the limits of double and of 64-bit integers. Each operation
// runs 10^5 times; MONEYCALC_DIFFERENTIAL_COUNT asks for another count.
#include "platform/Extended.h"
#include <gtest/gtest.h>

#if defined(__x86_64__)
#include "X87Reference.h"
#include "platform/X87.h"
#include "platform/FloatFaults.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#endif

namespace platform {
namespace {

#if defined(__x86_64__)

static_assert(ExtendedInvalid == FaultInvalid && ExtendedDivByZero == FaultDivByZero &&
              ExtendedOverflow == FaultOverflow);

constexpr std::uint64_t IntegerBit = std::uint64_t{1} << 63;
constexpr std::uint16_t Sign = 0x8000;
constexpr int Bias = 16383;

std::string Hex(std::uint64_t x, std::size_t width)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, x, 16).ptr;
    const auto length = static_cast<std::size_t>(end - digits);
    return std::string(width > length ? width - length : 0, '0') + std::string(digits, length);
}

std::string Describe(TExtended x)
{
    return Hex(x.SignExponent(), 4) + ":" + Hex(x.Significand(), 16);
}
std::string Describe(double x) { return Hex(std::bit_cast<std::uint64_t>(x), 16); }
std::string Describe(std::int64_t x) { return std::to_string(x); }

struct Pair {
    TExtended A;
    TExtended B;
};

std::string Describe(Pair p) { return Describe(p.A) + ", " + Describe(p.B); }

// A result as bits, with its faults.
struct Observed {
    std::uint64_t Low;
    std::uint64_t High;
    unsigned Faults;
    bool operator==(const Observed&) const = default;
};

std::string Describe(Observed o)
{
    return Hex(o.High, 4) + ":" + Hex(o.Low, 16) + " faults " + Hex(o.Faults, 1);
}

Observed ObservedOf(TExtended x, unsigned faults)
{
    return {x.Significand(), x.SignExponent(), faults};
}

Observed ObservedOf(long double x, unsigned faults)
{
    return ObservedOf(x87unit::ToExtended(x), faults);
}

Observed ObservedOf(double x, unsigned faults)
{
    return {std::bit_cast<std::uint64_t>(x), 0, faults};
}

Observed ObservedOf(std::int64_t x, unsigned faults)
{
    return {static_cast<std::uint64_t>(x), 0, faults};
}

// Ours: the faults were cleared before the operation whose result this is.
template <class Value>
Observed Mine(Value result)
{
    return ObservedOf(result, ExtendedFaults);
}

template <class Value>
Observed Theirs(x87::Outcome<Value> outcome)
{
    return ObservedOf(outcome.Result, outcome.Faults);
}

// Operands from every class of encodings, with the hard cases made often.
class OperandSource {
public:
    explicit OperandSource(std::uint64_t seed) : FRandom(seed) {}

    std::uint64_t Bits() { return FRandom(); }
    int Below(int n) { return static_cast<int>(FRandom() % static_cast<std::uint64_t>(n)); }
    int Between(int low, int high) { return low + Below(high - low + 1); }
    std::uint16_t RandomSign() { return Below(2) != 0 ? Sign : 0; }

    // Random bits, their last ones often all zero, all one or a tie (a one, then zeros).
    std::uint64_t Fraction()
    {
        const std::uint64_t bits = Bits();
        const std::uint64_t low = (std::uint64_t{1} << Below(64)) - 1;
        switch (Below(4)) {
        case 0:
            return bits & ~low;
        case 1:
            return bits | low;
        case 2:
            return (bits & ~low) | ((low + 1) >> 1);
        default:
            return bits;
        }
    }

    // A number of ordinary size with the given significand.
    TExtended Ordinary(std::uint64_t significand)
    {
        const int exponent = Bias + Between(-40, 40);
        return TExtended::FromBits(static_cast<std::uint16_t>(RandomSign() | exponent),
                                   significand);
    }

    // A number with the given biased exponent; 0 gives a denormal (or zero).
    TExtended WithExponent(int exponent)
    {
        const std::uint64_t integerBit = exponent != 0 ? IntegerBit : 0;
        return TExtended::FromBits(static_cast<std::uint16_t>(RandomSign() | exponent),
                                   integerBit | (Fraction() & ~IntegerBit));
    }

    // A number whose bits below the last place at `cut` (1 to 64 places up from the bottom)
    // are a tie, or one unit either side of it.
    TExtended TieAt(int exponent, int cut)
    {
        const std::uint64_t below = cut >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << cut) - 1;
        const std::uint64_t tie = (below >> 1) + 1;
        const std::uint64_t offset = static_cast<std::uint64_t>(Between(-1, 1));
        const std::uint64_t significand =
            ((Bits() | IntegerBit) & ~below) | ((tie + offset) & below);
        return TExtended::FromBits(static_cast<std::uint16_t>(RandomSign() | exponent),
                                   significand | IntegerBit);
    }

    TExtended Any()
    {
        switch (Below(12)) {
        case 0:
            return Special();
        case 1:
            return Unsupported();
        case 2:
            return WithExponent(Below(70));
        case 3:
            return WithExponent(0x7FFE - Below(70));
        case 4:
            return WithExponent(1 + Below(0x7FFE));
        default:
            return WithExponent(Bias + Between(-80, 80));
        }
    }

    // Zeros, infinities, NaNs of both kinds, the indefinite and the limits of the range.
    TExtended Special()
    {
        const std::uint16_t sign = RandomSign();
        const std::uint64_t payload = Bits() >> Below(64);
        switch (Below(9)) {
        case 0:
            return TExtended::FromBits(sign, 0);
        case 1:
            return TExtended::FromBits(sign | 0x7FFF, IntegerBit);
        case 2:
            return TExtended::FromBits(sign | 0x7FFF, IntegerBit | (IntegerBit >> 1) | payload);
        case 3:
            return TExtended::FromBits(sign | 0x7FFF, IntegerBit | (payload >> 2) | 1);
        case 4:
            return TExtended::FromBits(0xFFFF, 0xC000000000000000);
        case 5:
            return TExtended::FromBits(sign | 0x7FFE, ~std::uint64_t{0});
        case 6:
            return TExtended::FromBits(sign | 1, IntegerBit);
        case 7:
            return TExtended::FromBits(sign, 1);
        default:
            return TExtended::FromBits(sign | Bias, IntegerBit);
        }
    }

    // Encodings the unit refuses (unnormals, pseudo-infinities, pseudo-NaNs) and the
    // pseudo-denormals it accepts.
    TExtended Unsupported()
    {
        const std::uint16_t sign = RandomSign();
        const std::uint64_t fraction = Fraction() & ~IntegerBit;
        switch (Below(4)) {
        case 0:
            return TExtended::FromBits(static_cast<std::uint16_t>(sign | (1 + Below(0x7FFE))),
                                       fraction >> Below(64));
        case 1:
            return TExtended::FromBits(sign | 0x7FFF, 0);
        case 2:
            return TExtended::FromBits(sign | 0x7FFF, fraction | 1);
        default:
            return TExtended::FromBits(sign, IntegerBit | fraction);
        }
    }

    // A second operand for a: often close to it, equal, its negation, or half its last place.
    TExtended Partner(TExtended a)
    {
        const int exponent = a.SignExponent() & 0x7FFF;
        switch (Below(8)) {
        case 0:
            return -a;
        case 1:
            return a;
        case 2:
        case 3:
            return WithExponent(std::clamp(exponent + Between(-70, 70), 0, 0x7FFE));
        case 4:
            return TieAt(std::clamp(exponent - 64 + Between(-1, 1), 1, 0x7FFE), Below(65));
        default:
            return Any();
        }
    }

    Pair AnyPair()
    {
        const TExtended a = Any();
        return {a, Partner(a)};
    }

    // Odd factors of 32 and 33 bits whose exact product has 65 bits: a tie of the rounding.
    Pair TiedFactors()
    {
        __extension__ using UInt128 = unsigned __int128;
        for (;;) {
            const std::uint64_t f = (Bits() >> 32) | 0x80000001;
            const std::uint64_t g = (Bits() >> 31) | 0x100000001;
            if ((UInt128{f} * g) >> 64 == 1)
                return {Ordinary(f << 32), Ordinary(g << 31)};
        }
    }

private:
    std::mt19937_64 FRandom;
};

std::uint64_t DifferentialCount()
{
    const char* text = std::getenv("MONEYCALC_DIFFERENTIAL_COUNT");
    if (text == nullptr)
        return 100'000;
    const std::string_view digits(text);
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (error != std::errc() || end != digits.data() + digits.size() || count == 0)
        return 0;
    return count;
}

class ExtendedDifferentialTest : public testing::Test {
protected:
    void SetUp() override
    {
        FCount = DifferentialCount();
        ASSERT_NE(FCount, 0u) << "MONEYCALC_DIFFERENTIAL_COUNT must be a positive whole number";
    }

    // Runs `ours` and `theirs` on FCount operands from `generate`; stops at the first difference.
    template <class Generate, class Ours, class Theirs>
    void Compare(std::uint64_t seed, Generate generate, Ours ours, Theirs theirs)
    {
        OperandSource source(seed);
        for (std::uint64_t i = 0; i < FCount; ++i) {
            const auto operands = generate(source);
            ExtendedFaults = 0;
            const Observed mine = ours(operands);
            const Observed reference = theirs(operands);
            ASSERT_TRUE(mine == reference) << "operands " << Describe(operands) << "\n  ours "
                                           << Describe(mine) << "\n  x87  " << Describe(reference);
        }
    }

    std::uint64_t FCount = 0;
};

// Operands for the integer roundings: fractions and ties at the binary point, and the limits
// of the 64-bit range.
TExtended IntegerLike(OperandSource& source)
{
    if (source.Below(8) == 0) {
        const std::uint16_t sign = source.RandomSign();
        const std::uint64_t below = static_cast<std::uint64_t>(source.Below(3));
        return source.Below(2) != 0 ? TExtended::FromBits(sign | (Bias + 63), IntegerBit + below)
                                    : TExtended::FromBits(sign | (Bias + 62), ~below);
    }
    const int exponent = source.Between(-2, 66);
    return source.TieAt(Bias + exponent, std::clamp(63 - exponent, 1, 64));
}

// Operands for the rounding to double: ties at its last place, in its denormal range and at
// the top of its range.
TExtended NearDouble(OperandSource& source)
{
    switch (source.Below(4)) {
    case 0:
        return source.TieAt(Bias + 1023 + source.Between(-1, 1), 11);
    case 1: {
        const int exponent = source.Between(-1022 - 66, -1021);
        return source.TieAt(Bias + exponent, std::min(11 + std::max(0, -1022 - exponent), 64));
    }
    case 2:
        return source.TieAt(Bias + source.Between(-1022, 1023), 11);
    default:
        return source.Any();
    }
}

double AnyDouble(OperandSource& source)
{
    const std::uint64_t sign = source.Below(2) != 0 ? IntegerBit : 0;
    const std::uint64_t fraction = source.Bits() >> (12 + source.Below(52));
    std::uint64_t exponent = 1 + static_cast<std::uint64_t>(source.Below(0x7FE));
    if (source.Below(4) == 0)
        exponent = source.Below(2) != 0 ? 0 : 0x7FF;
    return std::bit_cast<double>(sign | exponent << 52 | fraction);
}

std::int64_t AnyInt64(OperandSource& source)
{
    if (source.Below(16) == 0)
        return source.Below(2) != 0 ? std::numeric_limits<std::int64_t>::min()
                                    : std::numeric_limits<std::int64_t>::max();
    const auto magnitude = static_cast<std::int64_t>(source.Bits() >> (1 + source.Below(63)));
    return source.Below(2) != 0 ? -magnitude : magnitude;
}

// Powers for Scale: whole numbers within and beyond the range, fractions, huge values.
TExtended AnyPower(OperandSource& source)
{
    switch (source.Below(5)) {
    case 0:
        return TExtended::FromInt64(source.Between(-20000, 20000));
    case 1:
        return TExtended::FromInt64(source.Between(-70, 70));
    case 2:
        return source.WithExponent(Bias + source.Between(-3, 20));
    case 3:
        return source.WithExponent(Bias + source.Between(20, 200));
    default:
        return source.Any();
    }
}

TEST_F(ExtendedDifferentialTest, Add)
{
    Compare(
        1, [](OperandSource& s) { return s.AnyPair(); }, [](Pair p) { return Mine(p.A + p.B); },
        [](Pair p) {
            return Theirs(x87::Add(x87unit::FromExtended(p.A), x87unit::FromExtended(p.B)));
        });
}

TEST_F(ExtendedDifferentialTest, Subtract)
{
    Compare(
        2, [](OperandSource& s) { return s.AnyPair(); }, [](Pair p) { return Mine(p.A - p.B); },
        [](Pair p) {
            return Theirs(x87::Subtract(x87unit::FromExtended(p.A), x87unit::FromExtended(p.B)));
        });
}

TEST_F(ExtendedDifferentialTest, Multiply)
{
    Compare(
        3, [](OperandSource& s) { return s.Below(4) == 0 ? s.TiedFactors() : s.AnyPair(); },
        [](Pair p) { return Mine(p.A * p.B); },
        [](Pair p) {
            return Theirs(x87::Multiply(x87unit::FromExtended(p.A), x87unit::FromExtended(p.B)));
        });
}

TEST_F(ExtendedDifferentialTest, Divide)
{
    // A dividend made as the divisor times a small integer gives quotients at or next to whole
    // numbers, where the remainder decides.
    const auto generate = [](OperandSource& s) {
        if (s.Below(4) != 0)
            return s.AnyPair();
        const TExtended divisor = s.Any();
        return Pair{divisor * TExtended::FromInt64(s.Between(1, 1000)), divisor};
    };
    Compare(
        4, generate, [](Pair p) { return Mine(p.A / p.B); },
        [](Pair p) {
            return Theirs(x87::Divide(x87unit::FromExtended(p.A), x87unit::FromExtended(p.B)));
        });
}

TEST_F(ExtendedDifferentialTest, SquareRoot)
{
    const auto generate = [](OperandSource& s) {
        const TExtended x = s.Any();
        return s.Below(4) == 0 ? x * x : x;
    };
    Compare(
        5, generate, [](TExtended x) { return Mine(SquareRoot(x)); },
        [](TExtended x) { return Theirs(x87::SquareRoot(x87unit::FromExtended(x))); });
}

TEST_F(ExtendedDifferentialTest, RoundToIntegral)
{
    Compare(
        6, [](OperandSource& s) { return s.Below(2) == 0 ? IntegerLike(s) : s.Any(); },
        [](TExtended x) { return Mine(RoundToIntegral(x)); },
        [](TExtended x) { return Theirs(x87::RoundToIntegral(x87unit::FromExtended(x))); });
}

TEST_F(ExtendedDifferentialTest, Scale)
{
    const auto generate = [](OperandSource& s) { return Pair{s.Any(), AnyPower(s)}; };
    Compare(
        7, generate, [](Pair p) { return Mine(Scale(p.A, p.B)); },
        [](Pair p) {
            return Theirs(x87::Scale(x87unit::FromExtended(p.A), x87unit::FromExtended(p.B)));
        });
}

TEST_F(ExtendedDifferentialTest, FromDouble)
{
    Compare(
        8, AnyDouble, [](double x) { return Mine(TExtended(x)); },
        [](double x) { return Theirs(x87::FromDouble(x)); });
}

TEST_F(ExtendedDifferentialTest, ToDouble)
{
    Compare(
        9, NearDouble, [](TExtended x) { return Mine(x.ToDouble()); },
        [](TExtended x) { return Theirs(x87::ToDouble(x87unit::FromExtended(x))); });
}

TEST_F(ExtendedDifferentialTest, FromInt64)
{
    Compare(
        10, AnyInt64, [](std::int64_t x) { return Mine(TExtended::FromInt64(x)); },
        [](std::int64_t x) { return Theirs(x87::FromInt64(x)); });
}

TEST_F(ExtendedDifferentialTest, ToInt64)
{
    Compare(
        11, [](OperandSource& s) { return s.Below(2) == 0 ? IntegerLike(s) : s.Any(); },
        [](TExtended x) { return Mine(x.ToInt64()); },
        [](TExtended x) { return Theirs(x87::ToInt64(x87unit::FromExtended(x))); });
}

// Each of <, <=, >, >=, == on its own, as bits 0 to 4; each must raise the same faults.
Observed MineComparisons(Pair p)
{
    std::uint64_t bits = 0;
    unsigned faults = 0;
    const auto relations = {+[](Pair q) { return q.A < q.B; }, +[](Pair q) { return q.A <= q.B; },
                            +[](Pair q) { return q.A > q.B; }, +[](Pair q) { return q.A >= q.B; },
                            +[](Pair q) { return q.A == q.B; }};
    int bit = 0;
    for (const auto relation : relations) {
        ExtendedFaults = 0;
        bits |= std::uint64_t{relation(p)} << bit;
        faults = bit == 0 || ExtendedFaults == faults ? ExtendedFaults : ~0u;
        ++bit;
    }
    return {bits, 0, faults};
}

Observed TheirComparisons(x87::Outcome<x87::Comparison> outcome)
{
    const auto [unordered, less, equal] = outcome.Result;
    const bool greater = !unordered && !less && !equal;
    const std::uint64_t bits = std::uint64_t{less} | std::uint64_t{less || equal} << 1 |
                               std::uint64_t{greater} << 2 | std::uint64_t{greater || equal} << 3 |
                               std::uint64_t{equal} << 4;
    return {bits, 0, outcome.Faults};
}

TEST_F(ExtendedDifferentialTest, Compare)
{
    Compare(
        12, [](OperandSource& s) { return s.AnyPair(); }, MineComparisons,
        [](Pair p) {
            return TheirComparisons(
                x87::Compare(x87unit::FromExtended(p.A), x87unit::FromExtended(p.B)));
        });
}

#else

TEST(ExtendedDifferentialTest, NeedsTheX87Unit) { GTEST_SKIP() << "no x87 unit on this processor"; }

#endif

}  // namespace
}  // namespace platform
