#include "platform/FormatFloat.h"

#include "LongDouble.h"
#include "platform/LocaleSeparators.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

namespace platform {
namespace {

struct FormatCase {
    TReal Value;
    int Digits;
    const char* Expected;
};

class FormatGeneralTest : public testing::Test {
protected:
    DecimalSeparatorScope FPoint{'.'};
};

TEST_F(FormatGeneralTest, TenSignificantDigits)
{
    const FormatCase cases[] = {
        {1.0 / 3, 10, "0.3333333333"},
        {2.0 / 3, 10, "0.6666666667"},
        {0.1 + 0.2, 10, "0.3"},
        {100.1, 10, "100.1"},
        {1234567890.125, 10, "1234567890"},
        {123456789.125, 10, "123456789.1"},
        {12345678901.0, 10, "1.23456789E010"},
        {1e10, 10, "1E010"},
        {9999999999.5, 10, "1E010"},
        {9999999999.4, 10, "9999999999"},
        {1e9, 10, "1000000000"},
        {0.0001, 10, "0.0001"},
        {0.00009, 10, "9E-005"},
        {0.000123456789012, 10, "0.000123456789"},
        {-2.5, 10, "-2.5"},
        {-12345678901.0, 10, "-1.23456789E010"},
        {-0.00009, 10, "-9E-005"},
        {1e300, 10, "1E300"},
        {1.5e-310, 10, "1.5E-310"},
        {TextToExtended("1e4000"), 10, "1E4000"},
        {0.0, 10, "0"},
        {-0.0, 10, "0"},
        {2854.5, 10, "2854.5"},
        // The 18-digit expansion ends in ...5000000, so the cut rounds up where direct
        // rounding of 5443.2546154999999998836 would not.
        {5443.2546155, 10, "5443.254616"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.Value, c.Digits), c.Expected) << c.Expected;
}

TEST_F(FormatGeneralTest, DigitCountSetsTheLimitOfPlainNotation)
{
    const FormatCase cases[] = {
        {12345678901.0, 15, "12345678901"},
        {123456789.125, 15, "123456789.125"},
        {0.1 + 0.2, 15, "0.3"},
        {1.0 / 3, 15, "0.333333333333333"},
        {999999999999999.0, 15, "999999999999999"},
        {1e15, 15, "1E015"},
        {2.0 / 3, 1, "0.7"},
        {0.96, 1, "1"},
        {2.0 / 3, 18, "0.66666666666666663"},
        // Exact halves at the 19th digit round to the even 18th.
        {1000000000000000.125, 18, "1000000000000000.12"},
        {1000000000000000.375, 18, "1000000000000000.38"},
        {RealFromParts(1999999999999999999, -1), 18, "1E018"},  // 999999999999999999.5
        {0.015625, 18, "0.015625"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatGeneral(c.Value, c.Digits), c.Expected) << c.Expected;
}

#if defined(__x86_64__)
// The 18 digits are those the C library prints, over the magnitudes of amounts and beyond:
// random extended values and doubles, and values of few bits, whose 19th digit is often
// an exact half.
TEST_F(FormatGeneralTest, EighteenDigitsAreThoseThatPrintfGives)
{
    std::mt19937_64 random(18);
    const auto digitsOf = [](std::string text) {
        std::erase(text, '.');
        text.erase(0, text.find_first_not_of('0'));
        text.erase(text.find_last_not_of('0') + 1);
        return text;
    };
    for (int n = 0; n < 200'000; ++n) {
        const int exponent = static_cast<int>(random() % 80) - 70;
        const std::uint64_t bits = n % 2 ? random() : (random() >> (random() % 64)) | 1;
        const long double value = std::ldexp(static_cast<long double>(bits), exponent);
        if (value < 0.01L || value >= 1e18L)
            continue;
        char printed[40];
        std::snprintf(printed, sizeof printed, "%.17Le", value);
        const std::string expected = digitsOf(std::string(printed, std::strchr(printed, 'e')));
        ASSERT_EQ(digitsOf(FormatGeneral(RealOf(value), 18)), expected) << printed;
    }
}
#endif

TEST_F(FormatGeneralTest, InfinityAndNotANumberCarryTheSignBit)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    const double negativeNaN = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});
    EXPECT_EQ(FormatGeneral(Infinity, 10), "INF");
    EXPECT_EQ(FormatGeneral(-Infinity, 10), "-INF");
    EXPECT_EQ(FormatGeneral(std::numeric_limits<double>::quiet_NaN(), 10), "NAN");
    EXPECT_EQ(FormatGeneral(negativeNaN, 10), "-NAN");
}

TEST_F(FormatGeneralTest, UsesTheProcessWideDecimalSeparator)
{
    DecimalSeparatorScope comma(',');
    EXPECT_EQ(FormatGeneral(2854.5, 10), "2854,5");
    EXPECT_EQ(FormatGeneral(0.00009, 10), "9E-005");
    EXPECT_EQ(FormatGeneral(12345678901.0, 10), "1,23456789E010");
}

class TwoDecimalsTest : public FormatGeneralTest {};

struct TwoDecimalsCase {
    TReal Value;
    const char* AsRead;    // FormatTwoDecimals(value): rounded from the value's 18 digits
    const char* Fifteen;   // FormatTwoDecimals(value, 15)
    const char* Eighteen;  // FormatTwoDecimals(value, 18)
};

TEST_F(TwoDecimalsTest, RoundEveryMagnitudeToTheCent)
{
    constexpr double Infinity = std::numeric_limits<double>::infinity();
    const double negativeNaN = std::bit_cast<double>(std::uint64_t{0xFFF8000000000000});
    const TwoDecimalsCase cases[] = {
        // Halves of a cent go away from zero, as the digits have them: the double 2.675 lies
        // below 2.675, its 15 digits do not; 0.015 lies below 2^-6, where digits take the long
        // way.
        {0.125, "0.13", "0.13", "0.13"},
        {2.675, "2.67", "2.68", "2.67"},
        {0.015, "0.01", "0.02", "0.01"},
        {-0.005, "-0.01", "-0.01", "-0.01"},
        // A 19th digit that is an exact half rounds the 18 digits to even first.
        {TextToExtended("1000000000000000.125"), "1000000000000000.12", "1000000000000000.00",
         "1000000000000000.12"},
        // Nothing left after rounding carries no sign.
        {-0.004, "0.00", "0.00", "0.00"},
        {-0.0, "0.00", "0.00", "0.00"},
        {5e-324, "0.00", "0.00", "0.00"},
        // Cents beyond 2^63 and 2^64.
        {1e17, "100000000000000000.00", "100000000000000000.00", "100000000000000000.00"},
        {-184467440737095516.16, "-184467440737095520.00", "-184467440737096000.00",
         "-184467440737095520.00"},
        // Below 10^18 the value keeps two decimals, unless its rounded digits reach 10^18.
        {999999999999999872.0, "999999999999999872.00", "1E18", "999999999999999872.00"},
        {TextToExtended("999999999999999999.4"), "999999999999999999.00", "1E18",
         "999999999999999999.00"},
        {TextToExtended("999999999999999999.5"), "1000000000000000000.00", "1E18", "1E18"},
        {1e18, "1E18", "1E18", "1E18"},
        {18446744073709551616.0, "1.84467440737096E19", "1.84467440737096E19",
         "1.84467440737096E19"},
        {-Infinity, "-INF", "-INF", "-INF"},
        {negativeNaN, "-NAN", "-NAN", "-NAN"},
    };
    for (const auto& [value, asRead, fifteen, eighteen] : cases) {
        EXPECT_EQ(FormatTwoDecimals(value), asRead) << asRead;
        EXPECT_EQ(FormatTwoDecimals(value, 15), fifteen) << asRead;
        EXPECT_EQ(FormatTwoDecimals(value, 18), eighteen) << asRead;
    }
}

// From 2^-6 up to 10^18, the magnitudes of amounts, the digits come from 128-bit integers;
// only beyond them do they take the long way.
TEST_F(TwoDecimalsTest, OfAmountsNeverTakeTheLongWayToTheirDigits)
{
    const TReal amounts[] = {
        0.015625, 0.02, 2854.5, 1234.56 * 3 + 1, -9999999999999.99, 999999999999999872.0};
    const std::uint64_t before = LongExpansionCount();
    for (const TReal amount : amounts) {
        FormatGeneral(amount, 10);
        FormatTwoDecimals(amount);
        FormatTwoDecimals(amount, 15);
    }
    EXPECT_EQ(LongExpansionCount(), before);
    for (const TReal beyond : {0.0156249, 1e18})
        FormatTwoDecimals(beyond);
    EXPECT_EQ(LongExpansionCount(), before + 2);
}

}  // namespace
}  // namespace platform
