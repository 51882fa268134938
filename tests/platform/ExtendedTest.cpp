// Fixed vectors of the extended type, with the exact bits the x87 unit gives for them: they
// run on every processor, the differential test only where the unit exists.
#include "platform/Extended.h"

#include "ExtendedEncodings.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <ios>
#include <limits>
#include <ostream>

namespace platform {
namespace {

using namespace encodings;

// With J, this gives J | Q | 1, the quieted form of SignallingNaN.
constexpr std::uint64_t Q = std::uint64_t{1} << 62;  // the quiet bit of NaNs

// 0xC000000000000000 is binary 1.1 at exponent 0, i.e. 1.5. The next constant's 0xA000000000000000
// at exponent 1 is 1.01 times 2, i.e. 2.5.
constexpr TExtended OneAndHalf = Bits(0x3FFF, 0xC000000000000000);
constexpr TExtended TwoAndHalf = Bits(0x4000, 0xA000000000000000);
// It is negative, and its significand is one above QuietNaN's. The case using it shows that the
// larger significand decides, not the sign.
constexpr TExtended LargerQuietNaN = Bits(0xFFFF, 0xC000000000000002);
// Its quiet bit is clear. Once quieted, its significand 0xFFFFFFFFFFFFFFFF would exceed
// QuietNaN's, so its case shows that the quiet operand wins by kind.
constexpr TExtended LargeSignallingNaN = Bits(0x7FFF, 0xBFFFFFFFFFFFFFFF);

// Clears the sticky faults, so that each case sees its own.
class ExtendedTest : public testing::Test {
protected:
    // ExtendedFaults only gathers flags, so a test would otherwise see the faults of an earlier
    // test.
    void SetUp() override { ExtendedFaults = 0; }

    // Compares Fields rather than TExtended, so the sign of a zero and a NaN's payload count, and
    // NaN equals NaN.
    static void ExpectResult(TExtended actual, unsigned faults, TExtended expected,
                             unsigned expectedFaults)
    {
        EXPECT_EQ(FieldsOf(actual), FieldsOf(expected));
        EXPECT_EQ(faults, expectedFaults);
    }
};

using Binary = TExtended (*)(TExtended, TExtended);
// Lambdas without captures convert to plain function pointers, so one table can hold every
// operation.
constexpr Binary Plus = [](TExtended a, TExtended b) { return a + b; };
constexpr Binary Minus = [](TExtended a, TExtended b) { return a - b; };
constexpr Binary Times = [](TExtended a, TExtended b) { return a * b; };
constexpr Binary Over = [](TExtended a, TExtended b) { return a / b; };
// The cases show the power cut toward zero: -2.9 acts as -2, giving 0x3FFD with J, which is 0.25.
constexpr Binary ScaledBy = [](TExtended a, TExtended b) { return Scale(a, b); };

struct BinaryCase {
    const char* Name;
    Binary Operation;
    TExtended A;
    TExtended B;
    TExtended Expected;
    unsigned Faults;
};

TEST_F(ExtendedTest, TwoOperands)
{
    // 0x3FBF is exponent -64, half the unit of 1's last bit. On a tie, the even significand J
    // stays, while J | 1 goes up to J | 2. The smallest denormal is 2^-16445, so 3 x 2^-16446 is
    // 1.5 units and ties to 2. Two 0x4000000000000000 denormals sum to J, which reads as the
    // smallest normal.
    const BinaryCase cases[] = {
        {"1 + 2^-64 ties to even, down", Plus, One, Bits(0x3FBF, J), One, 0},
        {"(1 + 2^-63) + 2^-64 ties to even, up", Plus, Bits(0x3FFF, J | 1), Bits(0x3FBF, J),
         Bits(0x3FFF, J | 2), 0},
        {"two denormals carry into a normal", Plus, Bits(0, 0x4000000000000000),
         Bits(0, 0x4000000000000000), SmallestNormal, 0},
        {"1 - 1 is +0", Minus, One, One, Zero, 0},
        {"-0 + -0 is -0", Plus, NegativeZero, NegativeZero, NegativeZero, 0},
        {"inf - inf", Minus, Infinity, Infinity, Indefinite, ExtendedInvalid},
        {"1 / 3 rounds up", Over, One, Three, Bits(0x3FFD, 0xAAAAAAAAAAAAAAAB), 0},
        {"1 / 0", Over, One, Zero, Infinity, ExtendedDivByZero},
        {"-1 / 0", Over, -One, Zero, -Infinity, ExtendedDivByZero},
        {"0 / 0", Over, Zero, Zero, Indefinite, ExtendedInvalid},
        {"inf x 0", Times, Infinity, Zero, Indefinite, ExtendedInvalid},
        {"largest x 2 overflows", Times, Largest, Two, Infinity, ExtendedOverflow},
        {"smallest normal / 2 is a denormal", Over, SmallestNormal, Two,
         Bits(0, 0x4000000000000000), 0},
        {"smallest denormal / 2 ties to zero", Over, SmallestDenormal, Two, Zero, 0},
        {"three smallest denormals / 2 tie to two", Over, Bits(0, 3), Two, Bits(0, 2), 0},
        {"of two quiet NaNs the larger significand", Plus, QuietNaN, LargerQuietNaN, LargerQuietNaN,
         0},
        {"a signalling NaN comes out quiet", Plus, SignallingNaN, One, Bits(0x7FFF, J | Q | 1),
         ExtendedInvalid},
        {"a quiet NaN wins over a signalling one", Times, LargeSignallingNaN, QuietNaN, QuietNaN,
         ExtendedInvalid},
        {"an unnormal is refused", Plus, Unnormal, One, Indefinite, ExtendedInvalid},
        {"1 x 2^16384 overflows", ScaledBy, One, TExtended::FromInt64(16384), Infinity,
         ExtendedOverflow},
        {"3 x 2^-16446 ties to two denormal units", ScaledBy, Three, TExtended::FromInt64(-16446),
         Bits(0, 2), 0},
        {"the power is cut toward zero", ScaledBy, One, TExtended(-2.9), Bits(0x3FFD, J), 0},
        {"0 x 2^inf", ScaledBy, Zero, Infinity, Indefinite, ExtendedInvalid},
        {"inf x 2^-inf", ScaledBy, Infinity, -Infinity, Indefinite, ExtendedInvalid},
        {"1 x 2^-inf", ScaledBy, One, -Infinity, Zero, 0},
    };
    for (const BinaryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        // Cleared per case, because SetUp runs only once for the whole table.
        ExtendedFaults = 0;
        const TExtended result = c.Operation(c.A, c.B);
        ExpectResult(result, ExtendedFaults, c.Expected, c.Faults);
    }
}

struct UnaryCase {
    const char* Name;
    TExtended (*Operation)(TExtended);
    TExtended X;
    TExtended Expected;
    unsigned Faults;
};

TEST_F(ExtendedTest, OneOperand)
{
    // The smallest denormal is 2^-16445, and its root is sqrt 2 x 2^-8223. 0x1FE0 is 8160, and
    // 8160 - 16383 = -8223, so the significand matches sqrt 2. Halves tie to even and keep the
    // sign of a zero.
    const UnaryCase cases[] = {
        {"sqrt 2", SquareRoot, Two, Bits(0x3FFF, 0xB504F333F9DE6484), 0},
        {"sqrt of the smallest denormal", SquareRoot, SmallestDenormal,
         Bits(0x1FE0, 0xB504F333F9DE6484), 0},
        {"sqrt -0 is -0", SquareRoot, NegativeZero, NegativeZero, 0},
        {"sqrt -1", SquareRoot, -One, Indefinite, ExtendedInvalid},
        {"sqrt inf", SquareRoot, Infinity, Infinity, 0},
        {"0.5 rounds to +0", RoundToIntegral, Half, Zero, 0},
        {"-0.5 rounds to -0", RoundToIntegral, -Half, NegativeZero, 0},
        {"1.5 rounds to 2", RoundToIntegral, OneAndHalf, Two, 0},
        {"2.5 rounds to 2", RoundToIntegral, TwoAndHalf, Two, 0},
        {"-2.5 rounds to -2", RoundToIntegral, -TwoAndHalf, -Two, 0},
        {"a signalling NaN comes out quiet", RoundToIntegral, SignallingNaN,
         Bits(0x7FFF, J | Q | 1), ExtendedInvalid},
    };
    for (const UnaryCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExtendedFaults = 0;
        const TExtended result = c.Operation(c.X);
        ExpectResult(result, ExtendedFaults, c.Expected, c.Faults);
    }
}

struct FromDoubleCase {
    std::uint64_t Double;
    TExtended Expected;
    unsigned Faults;
};

TEST_F(ExtendedTest, FromDouble)
{
    // A double's 53 bits widen with 11 zero bits, so 0.1 is exact. 2^-1074 becomes normal at
    // 0x3BCD. A signalling payload of 1 moves up 11 bits to 0x800, with the quiet bit set.
    const FromDoubleCase cases[] = {
        {0x3FB999999999999A, Bits(0x3FFB, 0xCCCCCCCCCCCCD000), 0},  // 0.1
        {0x8000000000000000, NegativeZero, 0},
        {0x0000000000000001, Bits(0x3BCD, J), 0},  // the smallest denormal double, normal here
        {0x7FF0000000000000, Infinity, 0},
        {0x7FF0000000000001, Bits(0x7FFF, 0xC000000000000800), ExtendedInvalid},
    };
    for (const FromDoubleCase& c : cases) {
        SCOPED_TRACE(c.Double);
        ExtendedFaults = 0;
        const TExtended result(std::bit_cast<double>(c.Double));
        ExpectResult(result, ExtendedFaults, c.Expected, c.Faults);
    }
}

struct ToDoubleCase {
    const char* Name;
    TExtended X;
    std::uint64_t Expected;
    unsigned Faults;
};

TEST_F(ExtendedTest, ToDouble)
{
    // A double keeps significand bits 63 to 11, so 1 << 10 is exactly half its unit. Even rounding
    // drops it, but with bit 11 set it rounds up. The largest double is 0xFFFFFFFFFFFFF800 at
    // 0x43FE, so adding 0x400 ties into overflow. 0x3BCC is 2^-1075, half the smallest denormal.
    const ToDoubleCase cases[] = {
        {"1 + 2^-53 ties down", Bits(0x3FFF, J | 1 << 10), 0x3FF0000000000000, 0},
        {"1 + 3 x 2^-53 ties up", Bits(0x3FFF, J | 3 << 10), 0x3FF0000000000002, 0},
        {"just below the half above the largest double", Bits(0x43FE, 0xFFFFFFFFFFFFFBFF),
         0x7FEFFFFFFFFFFFFF, 0},
        {"the half above the largest double overflows", Bits(0x43FE, 0xFFFFFFFFFFFFFC00),
         0x7FF0000000000000, ExtendedOverflow},
        {"the largest extended overflows", -Largest, 0xFFF0000000000000, ExtendedOverflow},
        {"2^-1075 ties to zero without a fault", Bits(0x3BCC, J), 0, 0},
        {"1.5 x 2^-1075 is the smallest denormal", Bits(0x3BCC, 0xC000000000000000), 1, 0},
        {"a signalling NaN comes out quiet", Bits(0x7FFF, 0x8000000000000801), 0x7FF8000000000001,
         ExtendedInvalid},
        {"an unnormal is refused", Unnormal, 0xFFF8000000000000, ExtendedInvalid},
    };
    for (const ToDoubleCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExtendedFaults = 0;
        const double result = c.X.ToDouble();
        EXPECT_EQ(std::bit_cast<std::uint64_t>(result), c.Expected);
        EXPECT_EQ(ExtendedFaults, c.Faults);
    }
}

struct IntegerCase {
    const char* Name;
    TExtended X;
    std::int64_t Expected;
    unsigned Faults;
};

TEST_F(ExtendedTest, ToInt64)
{
    // Every invalid case returns this value.
    constexpr std::int64_t Min = std::numeric_limits<std::int64_t>::min();
    const IntegerCase cases[] = {
        {"2.5 ties to 2", TwoAndHalf, 2, 0},
        {"3.5 ties to 4", Bits(0x4000, 0xE000000000000000), 4, 0},
        {"-2.5 ties to -2", -TwoAndHalf, -2, 0},
        {"-0", NegativeZero, 0, 0},
        {"2^63 - 1", Bits(0x403D, 0xFFFFFFFFFFFFFFFE), std::numeric_limits<std::int64_t>::max(), 0},
        {"-2^63", Bits(0xC03E, J), Min, 0},
        {"2^63", Bits(0x403E, J), Min, ExtendedInvalid},
        {"2^63 - 0.5 rounds to 2^63", Bits(0x403D, 0xFFFFFFFFFFFFFFFF), Min, ExtendedInvalid},
        {"a quiet NaN", QuietNaN, Min, ExtendedInvalid},
        {"infinity", Infinity, Min, ExtendedInvalid},
    };
    for (const IntegerCase& c : cases) {
        SCOPED_TRACE(c.Name);
        ExtendedFaults = 0;
        EXPECT_EQ(c.X.ToInt64(), c.Expected);
        EXPECT_EQ(ExtendedFaults, c.Faults);
    }
}

TEST_F(ExtendedTest, FromInt64)
{
    EXPECT_EQ(FieldsOf(TExtended::FromInt64(std::numeric_limits<std::int64_t>::min())),
              FieldsOf(Bits(0xC03E, J)));
    EXPECT_EQ(FieldsOf(TExtended::FromInt64(std::numeric_limits<std::int64_t>::max())),
              FieldsOf(Bits(0x403D, 0xFFFFFFFFFFFFFFFE)));
    EXPECT_EQ(FieldsOf(TExtended::FromInt64(0)), FieldsOf(Zero));
    EXPECT_EQ(FieldsOf(TExtended::FromInt64(-3)), FieldsOf(-Three));
    // Every int64 fits the 64-bit significand, so no conversion faults.
    EXPECT_EQ(ExtendedFaults, 0u);
}

// The outcome of an ordered comparison: '<', '=', '>' or 'u' for unordered.
struct ComparisonCase {
    TExtended A;
    TExtended B;
    char Order;
};

TEST_F(ExtendedTest, OrderedComparisons)
{
    const ComparisonCase cases[] = {
        {One, Two, '<'},           {-Two, -One, '<'},
        {NegativeZero, Zero, '='}, {-Infinity, SmallestDenormal, '<'},
        {Largest, Infinity, '<'},  {SmallestNormal, Bits(0, J - 1), '>'},
        {QuietNaN, One, 'u'},      {One, SignallingNaN, 'u'},
    };
    for (const ComparisonCase& c : cases) {
        // The index of the case, found by pointer difference, names it in failures.
        SCOPED_TRACE(testing::Message() << "case " << &c - cases);
        const unsigned expectedFaults = c.Order == 'u' ? ExtendedInvalid : 0;
        // The relations are <, <=, ==, >= and >, in that order.
        const bool outcomes[] = {c.A<c.B, c.A <= c.B, c.A == c.B, c.A >= c.B, c.A> c.B};
        const bool expected[] = {c.Order == '<', c.Order == '<' || c.Order == '=', c.Order == '=',
                                 c.Order == '>' || c.Order == '=', c.Order == '>'};
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(outcomes[i], expected[i]) << "relation " << i;
        // On an unordered pair, the five relations together leave exactly ExtendedInvalid. On any
        // ordered pair they leave nothing.
        EXPECT_EQ(ExtendedFaults, expectedFaults);
        ExtendedFaults = 0;
    }
}

TEST_F(ExtendedTest, SignChangesAndClassesNeverFault)
{
    // Negation flips only the sign bit: the NaN stays signalling and raises nothing.
    EXPECT_EQ(FieldsOf(-SignallingNaN), FieldsOf(Bits(0xFFFF, 0x8000000000000001)));
    EXPECT_EQ(FieldsOf(Abs(-Infinity)), FieldsOf(Infinity));
    EXPECT_TRUE(SignBit(NegativeZero));
    EXPECT_FALSE(SignBit(Zero));
    EXPECT_TRUE(IsInfinite(-Infinity));
    EXPECT_FALSE(IsInfinite(Largest));
    EXPECT_TRUE(IsNaN(SignallingNaN));
    // Exponent all ones without the integer bit.
    EXPECT_TRUE(IsNaN(Bits(0x7FFF, 1)));  // a pseudo-NaN is no number either
    EXPECT_FALSE(IsNaN(Infinity));
    EXPECT_EQ(ExtendedFaults, 0u);
}

TEST_F(ExtendedTest, CompoundAssignments)
{
    // Traced: 1 + 2 = 3, then x 2 = 6, then - 1 = 5, then / 2 = 2.5.
    TExtended x = One;
    x += Two;
    x *= Two;
    x -= One;
    x /= Two;
    EXPECT_EQ(FieldsOf(x), FieldsOf(TwoAndHalf));
}

TEST_F(ExtendedTest, FaultsAreSticky)
{
    // The results are discarded; only the flags matter. The fault-free addition between the two
    // faulting operations clears neither fault.
    static_cast<void>(One / Zero);
    static_cast<void>(One + One);
    static_cast<void>(Largest * Largest);
    EXPECT_EQ(ExtendedFaults, ExtendedDivByZero | ExtendedOverflow);
}

}  // namespace
}  // namespace platform
