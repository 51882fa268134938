// The elementary functions of the extended type against MPFR, bit for bit, on random arguments
// over the whole range with the places that matter drawn often: near 0, near 1 for the
// logarithm, near the integers and the limits of the range for 2^x, near multiples of π/2 and
// up to 2^63 for the circular functions, denormals, steep and flat angles. Each function runs
// on 20 000 arguments; MONEYCALC_MPFR_COUNT asks for another count.
#include "MpfrReference.h"
#include "platform/ExtendedFunctions.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>
#include <string>

namespace platform {
namespace {

using reference::Bias;
using reference::IntegerBit;

std::string Hex(std::uint64_t x)
{
    char digits[17];
    const auto end = std::to_chars(digits, digits + 16, x, 16).ptr;
    return std::string(digits, end);
}

std::string Describe(TExtended x) { return Hex(x.SignExponent()) + ":" + Hex(x.Significand()); }

bool Same(TExtended a, TExtended b)
{
    return a.SignExponent() == b.SignExponent() && a.Significand() == b.Significand();
}

std::uint64_t MpfrCount()
{
    const char* text = std::getenv("MONEYCALC_MPFR_COUNT");
    if (text == nullptr)
        return 20000;
    std::uint64_t count = 0;
    const auto [end, error] = std::from_chars(text, text + std::strlen(text), count);
    return error == std::errc() && *end == '\0' ? count : 0;
}

class Arguments {
public:
    explicit Arguments(std::uint64_t seed) : FRandom(seed) {}

    std::uint64_t Bits() { return FRandom(); }
    int Between(int low, int high)
    {
        return low + static_cast<int>(FRandom() % static_cast<std::uint64_t>(high - low + 1));
    }
    bool Coin() { return (FRandom() & 1) != 0; }

    // A random significand at the given power of two (of the leading bit); a denormal below
    // the normal range.
    TExtended At(int magnitude, bool negative)
    {
        const std::uint16_t sign = negative ? 0x8000 : 0;
        const int biased = magnitude + Bias;
        if (biased >= 1)
            return TExtended::FromBits(static_cast<std::uint16_t>(sign | biased),
                                       Bits() | IntegerBit);
        const int shift = 1 - biased;  // places below the smallest normal
        return TExtended::FromBits(sign, shift >= 64 ? 1 : (Bits() | IntegerBit) >> shift);
    }
    TExtended Positive(int low, int high) { return At(Between(low, high), false); }
    TExtended Any(int low, int high) { return At(Between(low, high), Coin()); }

    // v moved by a few units in its last place.
    TExtended Near(TExtended v)
    {
        const std::uint64_t moved = v.Significand() + static_cast<std::uint64_t>(Between(-8, 8));
        return TExtended::FromBits(v.SignExponent(), moved | IntegerBit);
    }

private:
    std::mt19937_64 FRandom;
};

class ElementaryMpfrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FCount = MpfrCount();
        ASSERT_NE(FCount, 0u) << "MONEYCALC_MPFR_COUNT must be a positive whole number";
    }

    // ours(arguments) against theirs(arguments) for FCount arguments from `generate`; a
    // finite result comes without a fault, an infinite one with overflow.
    template <class Generate, class Ours, class Theirs>
    void Compare(Generate generate, Ours ours, Theirs theirs)
    {
        Arguments arguments(FCount);
        int failures = 0;
        for (std::uint64_t i = 0; i < FCount && failures < 10; ++i) {
            const auto operands = generate(arguments);
            ExtendedFaults = 0;
            const TExtended mine = std::apply(ours, operands);
            const unsigned faults = ExtendedFaults;
            const TExtended expected = std::apply(theirs, operands);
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

    template <class... Operands>
    static std::string DescribeAll(const std::tuple<Operands...>& operands)
    {
        std::string text;
        std::apply([&](auto... x) { ((text += Describe(x) + " "), ...); }, operands);
        return text;
    }

    std::uint64_t FCount = 0;
};

TExtended ReferenceExp2(TExtended x) { return reference::OfOne(mpfr_exp2, x); }
TExtended ReferenceSine(TExtended x) { return reference::OfOne(mpfr_sin, x); }
TExtended ReferenceCosine(TExtended x) { return reference::OfOne(mpfr_cos, x); }
TExtended ReferenceTangent(TExtended x) { return reference::OfOne(mpfr_tan, x); }

TEST_F(ElementaryMpfrTest, Exp2)
{
    Compare(
        [](Arguments& a) {
            switch (a.Between(0, 5)) {
            case 0:  // the whole range, up to overflow and down to the denormals and 0
                return std::tuple{a.Any(-1, 14)};
            case 1:  // near 0
                return std::tuple{a.Any(-66, -1)};
            case 2:  // near an integer
                return std::tuple{TExtended::FromInt64(a.Between(-16450, 16390)) + a.Any(-64, -20)};
            case 3:  // near the limits of the range
                return std::tuple{a.Coin() ? TExtended(16384.0) - a.Positive(-60, 0)
                                           : TExtended(-16445.0) - a.Positive(-60, 0)};
            default:
                return std::tuple{a.Any(-8, 6)};
            }
        },
        Exp2, ReferenceExp2);
}

TEST_F(ElementaryMpfrTest, YLog2X)
{
    Compare(
        [](Arguments& a) {
            const TExtended y = a.Between(0, 9) == 0 ? a.Any(-16445, 16383) : a.Any(-20, 20);
            switch (a.Between(0, 3)) {
            case 0:  // anywhere
                return std::tuple{y, a.Positive(-16445, 16383)};
            case 1:  // near 1
                return std::tuple{y, TExtended(1.0) + a.Any(-64, -2)};
            case 2:  // near powers of two
                return std::tuple{
                    y, a.Near(TExtended::FromBits(
                           static_cast<std::uint16_t>(Bias + a.Between(-200, 200)), IntegerBit))};
            default:
                return std::tuple{y, a.Positive(-10, 10)};
            }
        },
        YLog2X, reference::YLog2X);
}

TEST_F(ElementaryMpfrTest, ArcTangent2)
{
    Compare(
        [](Arguments& a) {
            switch (a.Between(0, 3)) {
            case 0:  // anywhere, steep and flat angles, denormal results
                return std::tuple{a.Any(-16445, 16383), a.Any(-16445, 16383)};
            case 1:  // near the diagonals
            {
                const TExtended x = a.Any(-20, 20);
                return std::tuple{a.Coin() ? a.Near(x) : -a.Near(x), x};
            }
            case 2:  // near the axes
                return std::tuple{a.Any(-90, -30), a.Any(-2, 2)};
            default:
                return std::tuple{a.Any(-10, 10), a.Any(-10, 10)};
            }
        },
        ArcTangent2, reference::ArcTangent2);
}

// Near 0, anywhere below 2^63 and near multiples of π/2.
TExtended CircularArgument(Arguments& a)
{
    switch (a.Between(0, 3)) {
    case 0:
        return a.Any(-16445, 62);
    case 1:
        return a.Any(-40, 0);
    case 2: {
        const TExtended halfPi = TExtended::FromBits(Bias, 0xC90FDAA22168C235);
        const TExtended turns =
            TExtended::FromInt64(static_cast<std::int64_t>(a.Bits() >> a.Between(3, 63)));
        return a.Near(turns * halfPi);
    }
    default:
        return a.Any(-3, 62);
    }
}

TEST_F(ElementaryMpfrTest, Sine)
{
    Compare([](Arguments& a) { return std::tuple{CircularArgument(a)}; }, Sine, ReferenceSine);
}

TEST_F(ElementaryMpfrTest, Cosine)
{
    Compare([](Arguments& a) { return std::tuple{CircularArgument(a)}; }, Cosine, ReferenceCosine);
}

TEST_F(ElementaryMpfrTest, Tangent)
{
    Compare([](Arguments& a) { return std::tuple{CircularArgument(a)}; }, Tangent,
            ReferenceTangent);
}

}  // namespace
}  // namespace platform
