// The elementary functions of the extended type against MPFR, bit for bit, on random arguments
// over the whole range with the places that matter drawn often: near 0, near 1 for the
// logarithm, near the integers and the limits of the range for 2^x, near multiples of π/2 and
// up to 2^63 for the circular functions, denormals, steep and flat angles. Each function runs
// on 20 000 arguments; MONEYCALC_MPFR_COUNT asks for another count.
#include "ExtendedEncodings.h"
#include "MpfrReference.h"
#include "platform/ElementaryApproximations.h"
#include "platform/ElementaryTables.h"
#include "platform/ExtendedFunctions.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace platform {
namespace {

using encodings::Bits;

using reference::Bias;
using reference::IntegerBit;

// Writes x in lowercase base 16 with no leading zeros, so 0 gives "0" and 255 gives "ff"; a 64-bit
// value needs at most 16 digits, so the conversion into the first 16 characters never runs short.
std::string Hex(std::uint64_t x)
{
    char digits[17];
    const auto end = std::to_chars(digits, digits + 16, x, 16).ptr;
    return std::string(digits, end);
}

// Shows both words of the encoding, sign-exponent word first, so a failure message gives the exact
// bits rather than a rounded decimal.
std::string Describe(TExtended x) { return Hex(x.SignExponent()) + ":" + Hex(x.Significand()); }

// Compares the encodings bit for bit rather than by value: +0 and −0 differ, and a NaN matches
// only an identical encoding.
bool Same(TExtended a, TExtended b)
{
    return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

// Unset gives 20 000; otherwise the whole string must be a decimal count. An empty string, a sign,
// an overflow or any trailing character gives 0, as does "0" itself, and SetUp rejects 0.
std::uint64_t MpfrCount()
{
    const char* text = std::getenv("MONEYCALC_MPFR_COUNT");
    if (text == nullptr)
        return 20000;
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), count);
    // The end check makes "100x" fail even though from_chars reads 100 from it.
    return error == std::errc() && *end == '\0' ? count : 0;
}

// Wraps one seeded 64-bit Mersenne twister, so a generator that draws in a fixed order gives the
// same arguments on every run with the same seed.
class Arguments {
public:
    explicit Arguments(std::uint64_t seed) : FRandom(seed) {}

    std::uint64_t Bits() { return FRandom(); }
    // Both ends are included: Between(−8, 8) takes a draw modulo 17 and adds −8. high must not be
    // below low.
    int Between(int low, int high)
    {
        return low + static_cast<int>(FRandom() % static_cast<std::uint64_t>(high - low + 1));
    }
    // Uses only the lowest bit of the draw.
    bool Coin() { return (FRandom() & 1) != 0; }

    // A random significand at the given power of two (of the leading bit); a denormal below
    // the normal range.
    TExtended At(int magnitude, bool negative)
    {
        const std::uint16_t sign = negative ? 0x8000 : 0;
        // A biased exponent of 1 or more is a normal number: the integer bit is forced on, so the
        // leading bit sits exactly at 2^magnitude and the lower 63 bits are random.
        const int biased = magnitude + Bias;
        if (biased >= 1)
            return TExtended::FromBits(static_cast<std::uint16_t>(sign | biased),
                                       Bits() | IntegerBit);
        // Below the normal range the exponent field is 0 and the significand is shifted right so
        // its leading bit still lands at 2^magnitude; biased 0 gives shift 1 and a leading bit at
        // bit 62. A shift of 64 or more would push every bit out, so the smallest denormal, 1,
        // stands in for it.
        const int shift = 1 - biased;  // places below the smallest normal
        return TExtended::FromBits(sign, shift >= 64 ? 1 : (Bits() | IntegerBit) >> shift);
    }
    // The magnitude is uniform over [low, high], so each binade is drawn equally often and tiny
    // values are as common as large ones.
    TExtended Positive(int low, int high) { return At(Between(low, high), false); }
    TExtended Any(int low, int high) { return At(Between(low, high), Coin()); }

    // v moved by a few units in its last place.
    TExtended Near(TExtended v)
    {
        // The exponent word, and so the sign and binade, stay as they are; only the significand
        // moves, by −8 to +8 units, and the integer bit is forced back on.
        const std::uint64_t moved = v.Significand() + static_cast<std::uint64_t>(Between(-8, 8));
        return TExtended::FromBits(v.SignExponent(), moved | IntegerBit);
    }

private:
    // The only state; each draw advances it, so the order of calls inside a generator fixes the
    // arguments.
    std::mt19937_64 FRandom;
};

class ElementaryMpfrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp stops the test before its body, so Compare never runs with a
        // count of 0.
        FCount = MpfrCount();
        ASSERT_NE(FCount, 0u) << "MONEYCALC_MPFR_COUNT must be a positive whole number";
    }

    // ours(arguments) against theirs(arguments) for FCount arguments from `generate`; a
    // finite result comes without a fault, an infinite one with overflow.
    template <class Generate, class Ours, class Theirs>
    void Compare(Generate generate, Ours ours, Theirs theirs)
    {
        // Seeded with the count: the same count repeats the same arguments, but a different count
        // changes the whole sequence, not just its length.
        Arguments arguments(FCount);
        int failures = 0;
        // At most 10 failures are reported, which keeps a broken function from flooding the
        // output.
        for (std::uint64_t i = 0; i < FCount && failures < 10; ++i) {
            const auto operands = generate(arguments);
            // Cleared before each call because the fault bits accumulate; read straight after ours
            // so that the recorded value belongs to ours alone.
            ExtendedFaults = 0;
            const TExtended mine = std::apply(ours, operands);
            const unsigned faults = ExtendedFaults;
            const TExtended expected = std::apply(theirs, operands);
            // An all-ones exponent field in the reference result is taken to mean an overflowed,
            // infinite result, and overflow is then the one fault expected; every other result
            // expects none.
            const unsigned expectedFaults =
                (expected.SignExponent() & 0x7FFF) == 0x7FFF ? ExtendedOverflow : 0;
            if (!Same(mine, expected) || faults != expectedFaults) {
                ++failures;
                ADD_FAILURE() << "arguments " << DescribeAll(operands) << ": got " << Describe(mine)
                              << " faults " << faults << ", expected " << Describe(expected)
                              << " faults " << expectedFaults;
            }
        }
    }

    // Folds over the tuple, appending each operand's encoding and a space, so two operands print
    // as "a:b c:d ".
    template <class... Operands>
    static std::string DescribeAll(const std::tuple<Operands...>& operands)
    {
        std::string text;
        std::apply([&](auto... x) { ((text += Describe(x) + " "), ...); }, operands);
        return text;
    }

    // Stays 0 until SetUp reads the count.
    std::uint64_t FCount = 0;
};

// Give each one-argument MPFR function a plain TExtended signature, so Compare can apply the
// reference exactly as it applies ours.
TExtended ReferenceExp2(TExtended x) { return reference::OfOne(mpfr_exp2, x); }
TExtended ReferenceSine(TExtended x) { return reference::OfOne(mpfr_sin, x); }
TExtended ReferenceCosine(TExtended x) { return reference::OfOne(mpfr_cos, x); }
TExtended ReferenceTangent(TExtended x) { return reference::OfOne(mpfr_tan, x); }

// Six equally likely cases: 4 and 5 both fall to the default, so moderate arguments between 2^−8
// and 2^7 come a third of the time.
std::tuple<TExtended> Exp2Argument(Arguments& a)
{
    switch (a.Between(0, 5)) {
    case 0:  // the whole range, up to overflow and down to the denormals and 0
        // Magnitudes up to 2^14 reach beyond 16384 and below −16445, so overflow, denormal results
        // and zero all occur.
        return std::tuple{a.Any(-1, 14)};
    case 1:  // near 0
        return std::tuple{a.Any(-66, -1)};
    case 2:  // near an integer
        // A whole number plus a small offset; the sum is rounded by the extended addition, so for
        // large integers the smallest offsets can vanish and leave the integer itself.
        return std::tuple{TExtended::FromInt64(a.Between(-16450, 16390)) + a.Any(-64, -20)};
    case 3:  // near the limits of the range
        // Just below 16384, past which 2^x exceeds the largest finite value, or just below −16445,
        // where results fall to the smallest denormals or to zero.
        return std::tuple{a.Coin() ? TExtended(16384.0) - a.Positive(-60, 0)
                                   : TExtended(-16445.0) - a.Positive(-60, 0)};
    default:
        return std::tuple{a.Any(-8, 6)};
    }
}

TEST_F(ElementaryMpfrTest, Exp2) { Compare(Exp2Argument, Exp2, ReferenceExp2); }

std::tuple<TExtended, TExtended> YLog2XArguments(Arguments& a)
{
    // One y in ten spans the whole exponent range, which drives y·log2 x to overflow and
    // underflow; the rest stay between 2^−20 and 2^21.
    const TExtended y = a.Between(0, 9) == 0 ? a.Any(-16445, 16383) : a.Any(-20, 20);
    switch (a.Between(0, 3)) {
    case 0:  // anywhere
        return std::tuple{y, a.Positive(-16445, 16383)};
    case 1:  // near 1
        // 1 plus a small offset of either sign lands just above or just below 1, where log2 x is
        // close to 0 and relative accuracy is hardest to keep.
        return std::tuple{y, TExtended(1.0) + a.Any(-64, -2)};
    case 2:  // near powers of two
        // An exponent field of Bias + k with only the integer bit set is exactly 2^k; Near then
        // moves it a few units so that log2 x is close to, but not exactly, the integer k.
        return std::tuple{
            y, a.Near(TExtended::FromBits(static_cast<std::uint16_t>(Bias + a.Between(-200, 200)),
                                          IntegerBit))};
    default:
        return std::tuple{y, a.Positive(-10, 10)};
    }
}

TEST_F(ElementaryMpfrTest, YLog2X) { Compare(YLog2XArguments, YLog2X, reference::YLog2X); }

std::tuple<TExtended, TExtended> ArcTangent2Arguments(Arguments& a)
{
    switch (a.Between(0, 3)) {
    case 0:  // anywhere, steep and flat angles, denormal results
        // The ratio of the two can be as large as 2^32828 or as small as its inverse, so angles
        // lie within a denormal of 0 or of ±π/2.
        return std::tuple{a.Any(-16445, 16383), a.Any(-16445, 16383)};
    case 1:  // near the diagonals
    {
        const TExtended x = a.Any(-20, 20);
        // y is x or −x nudged by a few units, so the angle lies within a few units of ±π/4 or
        // ±3π/4.
        return std::tuple{a.Coin() ? a.Near(x) : -a.Near(x), x};
    }
    case 2:  // near the axes
        // A tiny y against an x of moderate size gives angles near 0 when x is positive and near
        // ±π when it is negative.
        return std::tuple{a.Any(-90, -30), a.Any(-2, 2)};
    default:
        return std::tuple{a.Any(-10, 10), a.Any(-10, 10)};
    }
}

TEST_F(ElementaryMpfrTest, ArcTangent2)
{
    Compare(ArcTangent2Arguments, ArcTangent2, reference::ArcTangent2);
}

// Near 0, anywhere below 2^63 and near multiples of π/2.
std::tuple<TExtended> CircularArgument(Arguments& a)
{
    switch (a.Between(0, 3)) {
    case 0:
        // A leading bit at 2^62 at most keeps every argument below 2^63, the largest that the fast
        // path's bound test admits; the lower end brings in the denormals.
        return {a.Any(-16445, 62)};
    case 1:
        return {a.Any(-40, 0)};
    case 2: {
        // The named constant is taken with exponent field Bias, so its value lies between 1 and 2.
        const TExtended halfPi = TExtended::FromBits(Bias, 0xC90FDAA22168C235);
        // Shifting 64 random bits right by 3 to 63 gives a nonnegative count of half turns below
        // 2^61, so the rounded product stays below 2^62.
        const TExtended turns =
            TExtended::FromInt64(static_cast<std::int64_t>(a.Bits() >> a.Between(3, 63)));
        return {a.Near(turns * halfPi)};
    }
    default:
        return {a.Any(-3, 62)};
    }
}

TEST_F(ElementaryMpfrTest, Sine) { Compare(CircularArgument, Sine, ReferenceSine); }

TEST_F(ElementaryMpfrTest, Cosine) { Compare(CircularArgument, Cosine, ReferenceCosine); }

TEST_F(ElementaryMpfrTest, Tangent) { Compare(CircularArgument, Tangent, ReferenceTangent); }

// The fast paths' error bounds, measured: on the arguments above, each approximation lies
// within its bound of the exact result (MPFR at 400 bits).
using elementary::Class;
using elementary::TApproximation;
using elementary::TParts;

// Builds the value Significand·2^Scale, with the sign, from the two 64-bit halves: high half,
// shift by 64, add the low half, then scale. For example, a significand of 3·2^64 + 5 with Scale
// −130 gives (3·2^64 + 5)·2^−130. At the 400 bits used here every step is exact.
void Set(mpfr_ptr out, const TApproximation& a)
{
    mpfr_set_uj(out, static_cast<std::uint64_t>(a.Significand >> 64), MPFR_RNDN);
    mpfr_mul_2ui(out, out, 64, MPFR_RNDN);
    mpfr_add_ui(out, out, static_cast<std::uint64_t>(a.Significand), MPFR_RNDN);
    mpfr_mul_2si(out, out, a.Scale, MPFR_RNDN);
    if (a.Negative)
        mpfr_neg(out, out, MPFR_RNDN);
}

class FastPathBoundTest : public ElementaryMpfrTest {
protected:
    // `approximate(arguments)` gives the fast path's approximation, or nothing where the
    // function settles the arguments otherwise; `exact(out, arguments)` the exact result.
    template <class Generate, class Approximate, class Exact>
    void ExpectWithinBounds(Generate generate, Approximate approximate, Exact exact)
    {
        // A seed one above the count draws different arguments from those that Compare uses for
        // the same function.
        Arguments arguments(FCount + 1);
        // 400 bits hold the exact result far more finely than the 128-bit approximation, so the
        // measured error is that of the approximation.
        reference::TMpfr value(400);
        reference::TMpfr error(400);
        reference::TMpfr bound(400);
        int failures = 0;
        for (std::uint64_t i = 0; i < FCount && failures < 10; ++i) {
            const auto operands = generate(arguments);
            const std::optional<TApproximation> a = std::apply(approximate, operands);
            // Arguments that the fast path does not take still use up one of the FCount
            // iterations.
            if (!a)
                continue;
            std::apply([&](auto... x) { exact(value.get(), x...); }, operands);
            Set(error, *a);
            mpfr_sub(error, error, value, MPFR_RNDN);
            mpfr_abs(error, error, MPFR_RNDN);
            // The bound is Error in the same units as the approximation's significand:
            // Error·2^Scale.
            Set(bound, {false, a->Error, a->Scale, 0});
            // Only an error strictly beyond the bound fails; an error equal to it passes.
            if (mpfr_cmp(error, bound) > 0) {
                ++failures;
                ADD_FAILURE() << "arguments " << DescribeAll(operands) << ": error "
                              << mpfr_get_d(error, MPFR_RNDN) << " beyond the bound "
                              << mpfr_get_d(bound, MPFR_RNDN);
            }
        }
    }
};

// True only for arguments that elementary::ClassOf puts in its Finite class; the helpers below
// hand only those to the approximations.
bool IsFiniteNonZero(TExtended x) { return elementary::ClassOf(x) == Class::Finite; }

std::optional<TApproximation> Exp2Fast(TExtended x)
{
    // Left out: magnitudes below 2^−65, x at or above 16384 or at or below −16446, and whole
    // numbers; x = 3 gives nothing, while x = 3.5 reaches the approximation.
    if (!IsFiniteNonZero(x) || elementary::PartsOf(x).Magnitude() < -65 ||
        !(x < TExtended(16384.0) && x > TExtended(-16446.0)) || RoundToIntegral(x) == x)
        return std::nullopt;
    return elementary::Exp2Approximation(elementary::PartsOf(x));
}

std::optional<TApproximation> YLog2XFast(TExtended y, TExtended x)
{
    // Left out: a negative x, and an x whose significand is the integer bit alone, an exact power
    // of two; x = 8 gives nothing, while x = 9 reaches the approximation.
    if (!IsFiniteNonZero(y) || !IsFiniteNonZero(x) || SignBit(x) ||
        elementary::PartsOf(x).Significand == IntegerBit)
        return std::nullopt;
    return elementary::YLog2XApproximation(elementary::PartsOf(y), elementary::PartsOf(x));
}

std::optional<TApproximation> ArcTangent2Fast(TExtended y, TExtended x)
{
    if (!IsFiniteNonZero(y) || !IsFiniteNonZero(x))
        return std::nullopt;
    return elementary::ArcTangent2Approximation(elementary::PartsOf(y), elementary::PartsOf(x));
}

template <elementary::CircularFunction Function>
std::optional<TApproximation> CircularFast(TExtended x)
{
    // Arguments of 2^63 and beyond are left to the slow path.
    if (!IsFiniteNonZero(x) || elementary::PartsOf(x).Magnitude() >= 63)
        return std::nullopt;
    return elementary::CircularApproximation(Function, elementary::PartsOf(x));
}

// Sets the argument at 64 bits, which hold every extended significand exactly; the MPFR function
// then rounds its result to out's own precision.
template <int (*Function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)>
void ExactOfOne(mpfr_ptr out, TExtended x)
{
    reference::TMpfr argument(64);
    reference::Set(argument, x);
    Function(out, argument, MPFR_RNDN);
}

// log2 x first, then the product with y, each rounded to out's precision, so y·log2 x goes through
// two roundings.
void ExactYLog2X(mpfr_ptr out, TExtended y, TExtended x)
{
    reference::TMpfr a(64);
    reference::TMpfr b(64);
    reference::Set(a, y);
    reference::Set(b, x);
    mpfr_log2(out, b, MPFR_RNDN);
    mpfr_mul(out, out, a, MPFR_RNDN);
}

void ExactArcTangent2(mpfr_ptr out, TExtended y, TExtended x)
{
    reference::TMpfr a(64);
    reference::TMpfr b(64);
    reference::Set(a, y);
    reference::Set(b, x);
    // MPFR takes y before x, the same order as ArcTangent2.
    mpfr_atan2(out, a, b, MPFR_RNDN);
}

TEST_F(FastPathBoundTest, Exp2)
{
    ExpectWithinBounds(Exp2Argument, Exp2Fast, ExactOfOne<mpfr_exp2>);
}

TEST_F(FastPathBoundTest, YLog2X) { ExpectWithinBounds(YLog2XArguments, YLog2XFast, ExactYLog2X); }

TEST_F(FastPathBoundTest, ArcTangent2)
{
    ExpectWithinBounds(ArcTangent2Arguments, ArcTangent2Fast, ExactArcTangent2);
}

// All three circular functions draw from CircularArgument; the template argument chooses the
// approximation.
TEST_F(FastPathBoundTest, Sine)
{
    ExpectWithinBounds(CircularArgument, CircularFast<elementary::CircularFunction::Sine>,
                       ExactOfOne<mpfr_sin>);
}

TEST_F(FastPathBoundTest, Cosine)
{
    ExpectWithinBounds(CircularArgument, CircularFast<elementary::CircularFunction::Cosine>,
                       ExactOfOne<mpfr_cos>);
}

TEST_F(FastPathBoundTest, Tangent)
{
    ExpectWithinBounds(CircularArgument, CircularFast<elementary::CircularFunction::Tangent>,
                       ExactOfOne<mpfr_tan>);
}

// Arguments whose results lie within 2^−84 relative of a midpoint between two extended values,
// found with MPFR at 256 bits: by a random search (2^−20 units in the last place and less),
// and where a series leaves a result at half a unit from an extended value, scanning the
// arguments around the point (2^−64 units and less): sin x = x − x³/6 at x ≈ 1.817 × 2^−32,
// cos(2^−32) = 1 − 2^−65 + 2^−128/24, 2^x = 1 + 2^−64 at x ≈ 2^−64/ln 2, and so on.
struct HardCase {
    const char* Name;
    // Binary in shape so one table can hold every function; the unary ones are wrapped by
    // IgnoringY.
    TExtended (*Ours)(TExtended, TExtended);
    TExtended (*Theirs)(TExtended, TExtended);
    TExtended Y;  // the first argument of the binary functions, else unused
    TExtended X;
};

// Binds only to a function whose type is noexcept, and discards the first argument.
template <TExtended (*Function)(TExtended) noexcept>
TExtended IgnoringY(TExtended, TExtended x)
{
    return Function(x);
}

template <int (*Function)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)>
TExtended ReferenceIgnoringY(TExtended, TExtended x)
{
    return reference::OfOne(Function, x);
}

// Plain functions of exactly the field's type, so that their addresses fit HardCase.
TExtended OursYLog2X(TExtended y, TExtended x) { return YLog2X(y, x); }
TExtended OursArcTangent2(TExtended y, TExtended x) { return ArcTangent2(y, x); }

constexpr auto OursExp2 = IgnoringY<Exp2>;
constexpr auto OursSine = IgnoringY<Sine>;
constexpr auto OursCosine = IgnoringY<Cosine>;
constexpr auto OursTangent = IgnoringY<Tangent>;
constexpr auto TheirsExp2 = ReferenceIgnoringY<mpfr_exp2>;
constexpr auto TheirsSine = ReferenceIgnoringY<mpfr_sin>;
constexpr auto TheirsCosine = ReferenceIgnoringY<mpfr_cos>;
constexpr auto TheirsTangent = ReferenceIgnoringY<mpfr_tan>;

// For the unary functions Y is value-initialized by {} and never read; Bits builds each argument
// from its sign-exponent word and its significand.
const HardCase HardCases[] = {
    {"2^x at 1 + 2^−64", OursExp2, TheirsExp2, {}, Bits(0x3FBF, 0xB8AA3B295C17F0BB)},
    {"2^x at 1 − 2^−65", OursExp2, TheirsExp2, {}, Bits(0xBFBE, 0xB8AA3B295C17F0BC)},
    {"2^x", OursExp2, TheirsExp2, {}, Bits(0xC009, 0xD194075A499D2A0E)},
    {"2^x", OursExp2, TheirsExp2, {}, Bits(0xC00B, 0xB3304AE0EB4EC3C4)},
    {"2^x", OursExp2, TheirsExp2, {}, Bits(0x3FF8, 0x885ED1BDED9EC689)},
    {"2^x", OursExp2, TheirsExp2, {}, Bits(0x3FF9, 0xA2FCD1023120712E)},
    {"2^x", OursExp2, TheirsExp2, {}, Bits(0xBFEE, 0xD64D20E1503337E4)},
    {"sin x = x − x³/6", OursSine, TheirsSine, {}, Bits(0x3FDF, 0xE89768578D13F79F)},
    {"sin x = x − x³/6", OursSine, TheirsSine, {}, Bits(0xBFE0, 0x9285FF0D8417A7CE)},
    {"sin", OursSine, TheirsSine, {}, Bits(0x402A, 0x835237BDAC9FAE85)},
    {"sin", OursSine, TheirsSine, {}, Bits(0xC01B, 0xA4648F30075DA95C)},
    {"sin", OursSine, TheirsSine, {}, Bits(0xBFF7, 0xCF1F22641947E65D)},
    {"sin", OursSine, TheirsSine, {}, Bits(0x3FE5, 0xBDC7AD1FFFC137C1)},
    {"sin", OursSine, TheirsSine, {}, Bits(0x401C, 0xAE7CAC3CB3F47D91)},
    {"cos 2^−32", OursCosine, TheirsCosine, {}, Bits(0x3FDF, 0x8000000000000000)},
    {"cos x = 1 − x²/2", OursCosine, TheirsCosine, {}, Bits(0xBFDF, 0xDDB3D742C265539E)},
    {"cos", OursCosine, TheirsCosine, {}, Bits(0x4035, 0xF2B0F69A202481B9)},
    {"cos", OursCosine, TheirsCosine, {}, Bits(0xC020, 0x9AE54A6EC4729BA9)},
    {"cos", OursCosine, TheirsCosine, {}, Bits(0xBFEE, 0xEEDCAE310D9FCD96)},
    {"tan x = x + x³/3", OursTangent, TheirsTangent, {}, Bits(0x3FDF, 0xB89BA24891F7B2E7)},
    {"tan", OursTangent, TheirsTangent, {}, Bits(0x3FEE, 0xA529D0098D912448)},
    {"tan", OursTangent, TheirsTangent, {}, Bits(0x4009, 0xFCF4EE25400FBA52)},
    {"tan", OursTangent, TheirsTangent, {}, Bits(0xC019, 0xE254E4C4C4661EC6)},
    {"tan", OursTangent, TheirsTangent, {}, Bits(0x4015, 0xF53122C14FDD190A)},
    {"tan", OursTangent, TheirsTangent, {}, Bits(0xC030, 0xC954C10BB439843E)},
    {"atan y = y − y³/3", OursArcTangent2, reference::ArcTangent2, Bits(0x3FDF, 0xB89BA24891F7B2E7),
     Bits(0x3FFF, IntegerBit)},
    {"atan2", OursArcTangent2, reference::ArcTangent2, Bits(0xC007, 0xFE04FB423B78AE48),
     Bits(0xBFEF, 0xEA5AE23791DA6BEF)},
    {"atan2", OursArcTangent2, reference::ArcTangent2, Bits(0x4005, 0xEEB1390A50100F4E),
     Bits(0xBFEE, 0xB38DF2CE7D69A20F)},
    {"atan2", OursArcTangent2, reference::ArcTangent2, Bits(0x3FEB, 0x861F1AFA12513882),
     Bits(0x3FEF, 0xF05CC6E1932C4F4C)},
    {"atan2", OursArcTangent2, reference::ArcTangent2, Bits(0x3FF2, 0xACC4C1E66E020C1B),
     Bits(0x4001, 0xEA5BFA5E47D472BC)},
    {"y log2 x", OursYLog2X, reference::YLog2X, Bits(0x4000, 0xCC27CDD608AE3F10),
     Bits(0x3FFE, 0xA0FA647079D5DE4C)},
    {"y log2 x", OursYLog2X, reference::YLog2X, Bits(0xBFFA, 0xEBB194E181709911),
     Bits(0x3F97, 0xEBB13B0414162351)},
    {"y log2 x", OursYLog2X, reference::YLog2X, Bits(0xC001, 0xB0889B3B9C58BE5A),
     Bits(0x40BD, 0xDDCE31C61509D4F6)},
    {"y log2 x", OursYLog2X, reference::YLog2X, Bits(0x4000, 0xD3D6576C11C92CF7),
     Bits(0x409C, 0xC7DFFA43C9C5001F)},
    {"y log2 x", OursYLog2X, reference::YLog2X, Bits(0xC004, 0xC716ECD7662207F4),
     Bits(0x3FF9, 0xD0FE6F02FACF2BA1)},
};

TEST(ElementaryHardCasesTest, RoundCorrectlyNextToAMidpoint)
{
    for (const HardCase& c : HardCases) {
        const TExtended expected = c.Theirs(c.Y, c.X);
        // EXPECT rather than ASSERT, so every hard case runs and each failure names its case and
        // arguments.
        EXPECT_EQ(Describe(c.Ours(c.Y, c.X)), Describe(expected))
            << c.Name << " of " << Describe(c.Y) << ", " << Describe(c.X);
    }
}

// In each power of two below 2^63, the extended value nearest to a multiple of π/2: x = q × 2^e
// lies (π/2)·|q·α − p| from p·π/2 for α = 2^(e+1)/π, least for the last convergent p/q of α
// with q below 2^64. The nearest of all lies 2^−68.2 from its multiple, so that the slow
// path's reduction (exact far beyond 2^−200) holds, and the fast path leaves them all to it.
TEST(ElementaryHardCasesTest, ArgumentsNearestToMultiplesOfHalfPi)
{
    // For each e from −63 to −1, x = q·2^e is compared with the multiple p·π/2, and its distance
    // is (π/2)·|q·α − p|.
    __extension__ using UInt128 = unsigned __int128;
    reference::TMpfr halfPi(1024);
    mpfr_const_pi(halfPi, MPFR_RNDN);
    mpfr_div_2ui(halfPi, halfPi, 1, MPFR_RNDN);
    for (int e = -63; e <= -1; ++e) {
        reference::TMpfr alpha(1024);
        // α = 2^e/(π/2), which equals 2^(e+1)/π and lies below 1.
        mpfr_ui_div(alpha, 1, halfPi, MPFR_RNDN);
        mpfr_mul_2si(alpha, alpha, e, MPFR_RNDN);
        reference::TMpfr rest(1024);
        mpfr_set(rest, alpha, MPFR_RNDN);
        // the convergents p/q: q_n = a_n q_{n−1} + q_{n−2} from q_{−2} = 1, q_{−1} = 0, and
        // p_n alike from 0 and 1
        UInt128 q[2] = {1, 0};
        UInt128 p[2] = {0, 1};
        reference::TMpfr whole(1024);
        for (int n = 0; n < 200; ++n) {
            mpfr_floor(whole, rest);
            // The partial quotient fits 64 bits: at e = −63 the largest, 1/α, is near 1.45·10^19,
            // below 2^64.
            const UInt128 a = mpfr_get_uj(whole, MPFR_RNDN);
            // Stops before taking a denominator of 2^64 or more, so q[1] stays the last one below
            // 2^64; with a and q[1] both below 2^64 the 128-bit sum cannot overflow.
            if ((a * q[1] + q[0]) >> 64 != 0)
                break;
            q[0] = std::exchange(q[1], a * q[1] + q[0]);
            p[0] = std::exchange(p[1], a * p[1] + p[0]);
            mpfr_sub(rest, rest, whole, MPFR_RNDN);
            // A zero remainder ends the expansion and keeps the next step from dividing by zero.
            if (mpfr_zero_p(rest))
                break;
            mpfr_ui_div(rest, 1, rest, MPFR_RNDN);
        }
        const auto denominator = static_cast<std::uint64_t>(q[1]);
        reference::TMpfr distance(1024);
        reference::TMpfr integer(64);
        mpfr_set_uj(integer, denominator, MPFR_RNDN);
        // integer has 64 bits, so it holds q and then p exactly; p stays below q because α is
        // below 1.
        mpfr_mul(distance, alpha, integer, MPFR_RNDN);
        mpfr_set_uj(integer, static_cast<std::uint64_t>(p[1]), MPFR_RNDN);
        mpfr_sub(distance, distance, integer, MPFR_RNDN);
        mpfr_mul(distance, distance, halfPi, MPFR_RNDN);
        mpfr_abs(distance, distance, MPFR_RNDN);
        // mpfr_cmp_ui_2exp compares against 1·2^−69, so the check passes only when the distance
        // exceeds 2^−69.
        EXPECT_GT(mpfr_cmp_ui_2exp(distance, 1, -69), 0) << e;
        // q is at least 1 after the first step, so the shift is at most 63. Shifting the integer
        // bit to the top and setting the exponent field to Bias + e + 63 − shift keeps the value
        // q·2^e.
        const int shift = std::countl_zero(denominator);
        const TExtended x = TExtended::FromBits(static_cast<std::uint16_t>(Bias + e + 63 - shift),
                                                denominator << shift);
        // Both signs, since the functions are odd or even about 0.
        for (const TExtended argument : {x, -x}) {
            EXPECT_EQ(Describe(Sine(argument)), Describe(ReferenceSine(argument))) << e;
            EXPECT_EQ(Describe(Cosine(argument)), Describe(ReferenceCosine(argument))) << e;
            EXPECT_EQ(Describe(Tangent(argument)), Describe(ReferenceTangent(argument))) << e;
        }
    }
}

// Every value of the fast paths' tables and constants, against MPFR.
__extension__ using UInt128 = unsigned __int128;

// ⌊v × 2^scale⌉ (or cut) as 128 bits.
UInt128 Scaled(mpfr_srcptr v, int scale, bool cut)
{
    // Returns the integer v·2^scale, rounded to nearest with ties to even, or floored when cut, as
    // high and low 64-bit halves; it must lie in [0, 2^128).
    reference::TMpfr units(600);
    mpfr_mul_2si(units, v, scale, MPFR_RNDN);
    if (cut)
        mpfr_floor(units, units);
    else
        mpfr_rint(units, units, MPFR_RNDN);
    reference::TMpfr low(600);
    mpfr_fmod_ui(low, units, 0, MPFR_RNDN);
    reference::TMpfr high(600);
    // high = ⌊units/2^64⌋ and low = units − high·2^64, both exact at 600 bits.
    mpfr_div_2ui(high, units, 64, MPFR_RNDN);
    mpfr_floor(high, high);
    mpfr_mul_2ui(low, high, 64, MPFR_RNDN);
    mpfr_sub(low, units, low, MPFR_RNDN);
    return UInt128{mpfr_get_uj(high, MPFR_RNDN)} << 64 | mpfr_get_uj(low, MPFR_RNDN);
}

UInt128 Value(const elementary::TWordPair& pair) { return pair.Value(); }

TEST(ElementaryTablesTest, HoldTheNearestValues)
{
    reference::TMpfr v(600);
    reference::TMpfr argument(600);
    for (int j = 0; j < elementary::CircularEntries; ++j) {
        // The argument is j/256, so j = 128 compares entry 128 with sin 0.5 and cos 0.5 scaled by
        // 2^127 and rounded.
        mpfr_set_si_2exp(argument, j, -8, MPFR_RNDN);
        mpfr_sin(v, argument, MPFR_RNDN);
        EXPECT_TRUE(Value(elementary::SineTable[j]) == Scaled(v, 127, false)) << "sin " << j;
        mpfr_cos(v, argument, MPFR_RNDN);
        EXPECT_TRUE(Value(elementary::CosineTable[j]) == Scaled(v, 127, false)) << "cos " << j;
    }
    for (int j = 0; j < elementary::Exp2Entries; ++j) {
        mpfr_set_si_2exp(argument, j, -8, MPFR_RNDN);
        mpfr_exp2(v, argument, MPFR_RNDN);
        EXPECT_TRUE(Value(elementary::Exp2Table[j]) == Scaled(v, 127, false)) << "exp2 " << j;
    }
    for (int i = 0; i < elementary::LogEntries; ++i) {
        // r ≤ 1/(1 + (i+1)/256), cut to 24 bits
        mpfr_set_si(argument, 256 + i + 1, MPFR_RNDN);
        mpfr_ui_div(v, 256, argument, MPFR_RNDN);
        EXPECT_TRUE(elementary::LogReciprocals[i] == Scaled(v, 24, true)) << "1/m " << i;
        // The logarithm is taken of the cut reciprocal held in the table rather than of 256/(257 +
        // i), so the entry matches the factor the fast path multiplies by.
        mpfr_set_ui_2exp(argument, elementary::LogReciprocals[i], -24, MPFR_RNDN);
        mpfr_log2(v, argument, MPFR_RNDN);
        mpfr_neg(v, v, MPFR_RNDN);
        EXPECT_TRUE(Value(elementary::LogTable[i]) == Scaled(v, 127, false)) << "log2 " << i;
    }
    for (int j = 0; j < elementary::ArcTangentEntries; ++j) {
        // The argument here is j/64.
        mpfr_set_si_2exp(argument, j, -6, MPFR_RNDN);
        mpfr_atan(v, argument, MPFR_RNDN);
        EXPECT_TRUE(Value(elementary::ArcTangentTable[j]) == Scaled(v, 127, false)) << "atan " << j;
    }
}

TEST(ElementaryTablesTest, HoldTheConstants)
{
    reference::TMpfr v(600);
    mpfr_const_pi(v, MPFR_RNDN);
    // π lies below 4, so π·2^126 fits 128 bits.
    EXPECT_TRUE(Value(elementary::Pi) == Scaled(v, 126, false));
    mpfr_ui_div(v, 2, v, MPFR_RNDN);
    // ⌊2/π·2^128⌋ is compared with words 3 and 2, as high and low halves.
    const UInt128 twoOverPi = Scaled(v, 128, true);  // the top 128 of the 256 bits
    EXPECT_TRUE((UInt128{elementary::TwoOverPi[3]} << 64 | elementary::TwoOverPi[2]) == twoOverPi);
    // The fraction of 2/π·2^128 holds the bits after the first 128; scaled and floored, they are
    // compared with words 1 and 0.
    mpfr_mul_2ui(v, v, 128, MPFR_RNDN);
    mpfr_frac(v, v, MPFR_RNDN);
    EXPECT_TRUE((UInt128{elementary::TwoOverPi[1]} << 64 | elementary::TwoOverPi[0]) ==
                Scaled(v, 128, true));
    mpfr_const_log2(v, MPFR_RNDN);
    // ln 2 lies below 1 and 1/ln 2 below 2, hence the scales 2^128 and 2^126.
    EXPECT_TRUE(Value(elementary::Ln2) == Scaled(v, 128, false));
    mpfr_ui_div(v, 1, v, MPFR_RNDN);
    EXPECT_TRUE(Value(elementary::InverseLn2) == Scaled(v, 126, false));
}

}  // namespace
}  // namespace platform
