// The elementary functions of the extended type on fixed vectors with exact bits: the special
// values and faults that follow the x87 unit's instructions, the exact results, the limits of
// the range and a few correctly rounded values. They run on every processor; MPFR and the x87
// unit check the rest (ElementaryMpfrTest, ElementaryDifferentialTest).
#include "platform/ExtendedFunctions.h"

#include "ExtendedEncodings.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ios>
#include <ostream>

namespace platform {
namespace {

using namespace encodings;

// The sign is the top bit of the 16-bit sign-exponent field, so 0xBFFF is 0x3FFF with the sign
// set, and 0x3FFF is the biased exponent of 1.
constexpr TExtended MinusOne = Bits(0xBFFF, J);
constexpr TExtended MinusTwo = Bits(0xC000, J);
// 0x4001 is 2^2 and 0xA0… as a significand is 1.25, so the value is 4 × 1.25 = 5. Nine is likewise
// 2^3 × 1.125.
constexpr TExtended Five = Bits(0x4001, 0xA000000000000000);
constexpr TExtended Eight = Bits(0x4002, J);
constexpr TExtended Nine = Bits(0x4002, 0x9000000000000000);
// Exponent field zero with a nonzero significand makes it a denormal. Sine gives it back
// unchanged, and so does ArcTangent2 over One.
constexpr TExtended Denormal = Bits(0x0000, 0x0123456789ABCDEF);
// The low bit keeps it from being a power of two. The value is small enough that Exp2 of it is
// exactly One and Sine and Tangent return it unchanged.
constexpr TExtended Tiny = Bits(0x3FBD, 0xA000000000000001);  // 2^−66 × 1.25…
// At this magnitude the tables expect Zero from Sine and Cosine, and Indefinite with Invalid from
// Tangent.
constexpr TExtended TwoTo63 = Bits(0x403E, J);
constexpr TExtended MinusInfinity = Bits(0xFFFF, J);
// Every signalling-NaN case expects this as its result, together with Invalid.
constexpr TExtended QuietedNaN = Bits(0x7FFF, 0xC000000000000001);
// Pi, HalfPi and QuarterPi share one significand and differ only by one in the exponent each time;
// the minus forms add the sign bit.
constexpr TExtended Pi = Bits(0x4000, 0xC90FDAA22168C235);
constexpr TExtended MinusPi = Bits(0xC000, 0xC90FDAA22168C235);
constexpr TExtended HalfPi = Bits(0x3FFF, 0xC90FDAA22168C235);
constexpr TExtended MinusHalfPi = Bits(0xBFFF, 0xC90FDAA22168C235);
constexpr TExtended QuarterPi = Bits(0x3FFE, 0xC90FDAA22168C235);
constexpr TExtended MinusQuarterPi = Bits(0xBFFE, 0xC90FDAA22168C235);
constexpr TExtended ThreeQuartersPi = Bits(0x4000, 0x96CBE3F9990E91A8);
constexpr TExtended MinusThreeQuartersPi = Bits(0xC000, 0x96CBE3F9990E91A8);

// Faults are compared as an exact set, so a case listing 0 asserts that no fault is raised at all.
constexpr unsigned Invalid = ExtendedInvalid;
constexpr unsigned DivByZero = ExtendedDivByZero;
constexpr unsigned Overflow = ExtendedOverflow;

using Unary = TExtended (*)(TExtended) noexcept;
using Binary = TExtended (*)(TExtended, TExtended) noexcept;

// Faults is the whole set of bits expected in ExtendedFaults after the call, not a subset.
struct UnaryCase {
    const char* Name;
    Unary Function;
    TExtended X;
    TExtended Expected;
    unsigned Faults;
};

// Y comes before X, in the order the functions take them. For YLog2X the result is y × log2 x:
// Three and Eight give 3 × 3 = Nine.
struct BinaryCase {
    const char* Name;
    Binary Function;
    TExtended Y;
    TExtended X;
    TExtended Expected;
    unsigned Faults;
};

// GoogleTest prints parameters through these, so a failing case shows its name instead of raw
// bytes.
void PrintTo(const UnaryCase& c, std::ostream* out) { *out << c.Name; }
void PrintTo(const BinaryCase& c, std::ostream* out) { *out << c.Name; }

class UnaryTest : public testing::TestWithParam<UnaryCase> {};
class BinaryTest : public testing::TestWithParam<BinaryCase> {};

// ExtendedFaults is cleared first so that faults left by an earlier case cannot count toward this
// one.
TEST_P(UnaryTest, GivesTheExactBitsAndFaults)
{
    const UnaryCase& c = GetParam();
    ExtendedFaults = 0;
    const TExtended result = c.Function(c.X);
    EXPECT_EQ(FieldsOf(result), FieldsOf(c.Expected));
    EXPECT_EQ(ExtendedFaults, c.Faults);
}

// Same check as the unary test; Y and X are passed in that order.
TEST_P(BinaryTest, GivesTheExactBitsAndFaults)
{
    const BinaryCase& c = GetParam();
    ExtendedFaults = 0;
    const TExtended result = c.Function(c.Y, c.X);
    EXPECT_EQ(FieldsOf(result), FieldsOf(c.Expected));
    EXPECT_EQ(ExtendedFaults, c.Faults);
}

// 2^16383 is the largest power with a finite result. −16446 gives exactly half the smallest
// denormal 2^−16445, a tie that rounds to even, which is Zero. No case below the range expects a
// fault; only results past the largest finite value raise Overflow.
INSTANTIATE_TEST_SUITE_P(
    Exp2, UnaryTest,
    testing::Values(UnaryCase{"zero", Exp2, Zero, One, 0},
                    UnaryCase{"minus zero", Exp2, NegativeZero, One, 0},
                    UnaryCase{"infinity", Exp2, Infinity, Infinity, 0},
                    UnaryCase{"minus infinity", Exp2, MinusInfinity, Zero, 0},
                    UnaryCase{"quiet NaN", Exp2, QuietNaN, QuietNaN, 0},
                    UnaryCase{"signalling NaN", Exp2, SignallingNaN, QuietedNaN, Invalid},
                    UnaryCase{"unnormal", Exp2, Unnormal, Indefinite, Invalid},
                    UnaryCase{"tiny is 1", Exp2, Tiny, One, 0},
                    UnaryCase{"minus tiny is 1", Exp2, -Tiny, One, 0},
                    UnaryCase{"integer", Exp2, Three, Eight, 0},
                    UnaryCase{"minus one", Exp2, MinusOne, Half, 0},
                    UnaryCase{"largest power", Exp2, TExtended(16383.0), Bits(0x7FFE, J), 0},
                    UnaryCase{"smallest normal", Exp2, TExtended(-16382.0), SmallestNormal, 0},
                    UnaryCase{"smallest denormal", Exp2, TExtended(-16445.0), SmallestDenormal, 0},
                    UnaryCase{"half the smallest denormal, a tie to 0", Exp2, TExtended(-16446.0),
                              Zero, 0},
                    UnaryCase{"above half the smallest denormal", Exp2, TExtended(-16445.5),
                              SmallestDenormal, 0},
                    UnaryCase{"far below", Exp2, TExtended(-1e6), Zero, 0},
                    UnaryCase{"overflow", Exp2, TExtended(16384.0), Infinity, Overflow},
                    UnaryCase{"largest", Exp2, Largest, Infinity, Overflow},
                    UnaryCase{"square root of 2", Exp2, Half, Bits(0x3FFF, 0xB504F333F9DE6484), 0},
                    UnaryCase{"its inverse", Exp2, -Half, Bits(0x3FFE, 0xB504F333F9DE6484), 0}));

// x = 0 gives an infinity opposite in sign to y, with DivByZero: y = 1 gives −∞ and y = −2 gives
// +∞. x = 1 gives a zero carrying y's sign, but an infinite y makes it Invalid. Zero y gives −0
// below one and +0 above one.
INSTANTIATE_TEST_SUITE_P(
    YLog2X, BinaryTest,
    testing::Values(
        BinaryCase{"of zero", YLog2X, One, Zero, MinusInfinity, DivByZero},
        BinaryCase{"of minus zero", YLog2X, One, NegativeZero, MinusInfinity, DivByZero},
        BinaryCase{"negative times zero", YLog2X, MinusTwo, Zero, Infinity, DivByZero},
        BinaryCase{"zero times zero", YLog2X, Zero, Zero, Indefinite, Invalid},
        BinaryCase{"infinity times zero", YLog2X, Infinity, Zero, MinusInfinity, 0},
        BinaryCase{"minus infinity times zero", YLog2X, MinusInfinity, NegativeZero, Infinity, 0},
        BinaryCase{"of a negative", YLog2X, One, MinusOne, Indefinite, Invalid},
        BinaryCase{"of minus infinity", YLog2X, Zero, MinusInfinity, Indefinite, Invalid},
        BinaryCase{"of infinity", YLog2X, One, Infinity, Infinity, 0},
        BinaryCase{"negative of infinity", YLog2X, MinusTwo, Infinity, MinusInfinity, 0},
        BinaryCase{"zero of infinity", YLog2X, Zero, Infinity, Indefinite, Invalid},
        BinaryCase{"of one", YLog2X, Five, One, Zero, 0},
        BinaryCase{"negative of one", YLog2X, -Five, One, NegativeZero, 0},
        BinaryCase{"infinity of one", YLog2X, Infinity, One, Indefinite, Invalid},
        BinaryCase{"zero below one", YLog2X, Zero, Half, NegativeZero, 0},
        BinaryCase{"minus zero below one", YLog2X, NegativeZero, Half, Zero, 0},
        BinaryCase{"zero above one", YLog2X, Zero, Two, Zero, 0},
        BinaryCase{"infinity below one", YLog2X, Infinity, Half, MinusInfinity, 0},
        BinaryCase{"infinity above one", YLog2X, Infinity, Two, Infinity, 0},
        BinaryCase{"power of two", YLog2X, Three, Eight, Nine, 0},
        BinaryCase{"denormal power of two", YLog2X, -Half, SmallestDenormal,
                   Bits(0x400C, 0x807A000000000000), 0},
        BinaryCase{"overflow", YLog2X, Largest, Bits(0x4001, J), Infinity, Overflow},
        BinaryCase{"log2 3", YLog2X, One, Three, Bits(0x3FFF, 0xCAE00D1CFDEB43D0), 0},
        BinaryCase{"log2 10", YLog2X, MinusOne, Bits(0x4002, 0xA000000000000000),
                   Bits(0xC000, 0xD49A784BCD1B8AFE), 0},
        BinaryCase{"quiet NaN", YLog2X, QuietNaN, One, QuietNaN, 0},
        BinaryCase{"signalling NaN", YLog2X, One, SignallingNaN, QuietedNaN, Invalid},
        BinaryCase{"unnormal", YLog2X, Unnormal, Two, Indefinite, Invalid}));

// Zeros keep their signs through the result: y = +0 with x = −0 gives Pi, and −0 with −0 gives
// MinusPi. A denormal over Largest comes out as Zero, and no fault is expected.
INSTANTIATE_TEST_SUITE_P(
    ArcTangent2, BinaryTest,
    testing::Values(
        BinaryCase{"+0, +0", ArcTangent2, Zero, Zero, Zero, 0},
        BinaryCase{"−0, +0", ArcTangent2, NegativeZero, Zero, NegativeZero, 0},
        BinaryCase{"+0, −0", ArcTangent2, Zero, NegativeZero, Pi, 0},
        BinaryCase{"−0, −0", ArcTangent2, NegativeZero, NegativeZero, MinusPi, 0},
        BinaryCase{"+0, negative", ArcTangent2, Zero, MinusOne, Pi, 0},
        BinaryCase{"−0, −∞", ArcTangent2, NegativeZero, MinusInfinity, MinusPi, 0},
        BinaryCase{"+0, +∞", ArcTangent2, Zero, Infinity, Zero, 0},
        BinaryCase{"positive, +0", ArcTangent2, One, Zero, HalfPi, 0},
        BinaryCase{"negative, −0", ArcTangent2, MinusOne, NegativeZero, MinusHalfPi, 0},
        BinaryCase{"+∞, +∞", ArcTangent2, Infinity, Infinity, QuarterPi, 0},
        BinaryCase{"−∞, +∞", ArcTangent2, MinusInfinity, Infinity, MinusQuarterPi, 0},
        BinaryCase{"+∞, −∞", ArcTangent2, Infinity, MinusInfinity, ThreeQuartersPi, 0},
        BinaryCase{"−∞, −∞", ArcTangent2, MinusInfinity, MinusInfinity, MinusThreeQuartersPi, 0},
        BinaryCase{"+∞, finite", ArcTangent2, Infinity, MinusTwo, HalfPi, 0},
        BinaryCase{"positive, −∞", ArcTangent2, Five, MinusInfinity, Pi, 0},
        BinaryCase{"negative, −∞", ArcTangent2, -Five, MinusInfinity, MinusPi, 0},
        BinaryCase{"negative, +∞", ArcTangent2, -Five, Infinity, NegativeZero, 0},
        BinaryCase{"diagonal", ArcTangent2, One, One, QuarterPi, 0},
        BinaryCase{"second diagonal", ArcTangent2, One, MinusOne, ThreeQuartersPi, 0},
        BinaryCase{"third diagonal", ArcTangent2, MinusOne, MinusOne, MinusThreeQuartersPi, 0},
        BinaryCase{"one over two", ArcTangent2, One, Two, Bits(0x3FFD, 0xED63382B0DDA7B45), 0},
        BinaryCase{"denormal over large", ArcTangent2, Denormal, Largest, Zero, 0},
        BinaryCase{"denormal over one", ArcTangent2, Denormal, One, Denormal, 0},
        BinaryCase{"quiet NaN", ArcTangent2, One, QuietNaN, QuietNaN, 0},
        BinaryCase{"signalling NaN", ArcTangent2, SignallingNaN, One, QuietedNaN, Invalid},
        BinaryCase{"unnormal", ArcTangent2, One, Unnormal, Indefinite, Invalid}));

// Infinities give Zero here with no fault, unlike Tangent.
INSTANTIATE_TEST_SUITE_P(
    Sine, UnaryTest,
    testing::Values(UnaryCase{"zero", Sine, Zero, Zero, 0},
                    UnaryCase{"minus zero", Sine, NegativeZero, NegativeZero, 0},
                    UnaryCase{"tiny", Sine, -Tiny, -Tiny, 0},
                    UnaryCase{"denormal", Sine, Denormal, Denormal, 0},
                    UnaryCase{"one", Sine, One, Bits(0x3FFE, 0xD76AA47848677021), 0},
                    UnaryCase{"near π", Sine, Pi, Bits(0xBFBE, 0xECE675D1FC8F8CBB), 0},
                    UnaryCase{"2^63", Sine, TwoTo63, Zero, 0},
                    UnaryCase{"−2^63", Sine, -TwoTo63, Zero, 0},
                    UnaryCase{"largest", Sine, Largest, Zero, 0},
                    UnaryCase{"infinity", Sine, Infinity, Zero, 0},
                    UnaryCase{"minus infinity", Sine, MinusInfinity, Zero, 0},
                    UnaryCase{"quiet NaN", Sine, QuietNaN, QuietNaN, 0},
                    UnaryCase{"signalling NaN", Sine, SignallingNaN, QuietedNaN, Invalid},
                    UnaryCase{"unnormal", Sine, Unnormal, Indefinite, Invalid}));

// The "one" case passes −One, since cosine is even.
INSTANTIATE_TEST_SUITE_P(
    Cosine, UnaryTest,
    testing::Values(UnaryCase{"zero", Cosine, Zero, One, 0},
                    UnaryCase{"minus zero", Cosine, NegativeZero, One, 0},
                    UnaryCase{"tiny", Cosine, Tiny, One, 0},
                    UnaryCase{"one", Cosine, -One, Bits(0x3FFE, 0x8A51407DA8345C92), 0},
                    UnaryCase{"near π/2", Cosine, HalfPi, Bits(0xBFBD, 0xECE675D1FC8F8CBB), 0},
                    UnaryCase{"2^63", Cosine, TwoTo63, Zero, 0},
                    UnaryCase{"infinity", Cosine, MinusInfinity, Zero, 0},
                    UnaryCase{"quiet NaN", Cosine, QuietNaN, QuietNaN, 0},
                    UnaryCase{"signalling NaN", Cosine, SignallingNaN, QuietedNaN, Invalid}));

// Near π/2 the result is about 1 / (π/2 − HalfPi), a large negative value matching the sign of
// Cosine's result there. Tangent gives Invalid at 2^63 and for infinity.
INSTANTIATE_TEST_SUITE_P(
    Tangent, UnaryTest,
    testing::Values(UnaryCase{"zero", Tangent, Zero, Zero, 0},
                    UnaryCase{"minus zero", Tangent, NegativeZero, NegativeZero, 0},
                    UnaryCase{"tiny", Tangent, Tiny, Tiny, 0},
                    UnaryCase{"one", Tangent, One, Bits(0x3FFF, 0xC75922E5F71D2DC5), 0},
                    UnaryCase{"near π/2", Tangent, HalfPi, Bits(0xC040, 0x8A51E04DAABDA35F), 0},
                    UnaryCase{"2^63", Tangent, TwoTo63, Indefinite, Invalid},
                    UnaryCase{"infinity", Tangent, Infinity, Indefinite, Invalid},
                    UnaryCase{"quiet NaN", Tangent, QuietNaN, QuietNaN, 0},
                    UnaryCase{"signalling NaN", Tangent, SignallingNaN, QuietedNaN, Invalid}));

}  // namespace
}  // namespace platform
