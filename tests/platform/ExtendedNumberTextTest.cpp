/*
 * Tests reading number texts into the extended type and into double, and the two-decimal
 * formatting built on that reading, always under a chosen decimal separator. Each case first sets
 * the separator with a DecimalSeparatorScope, because the same text reads differently under '.'
 * and ','. Reading is checked three ways: against fixed values, against the C library's strtold
 * and strtod on random texts on x86-64, and by the EConvertError message for texts that are
 * refused. Formatting is checked for half-away-from-zero rounding, exponent form, names of
 * non-finite values and agreement with a round trip through FormatGeneral. TwoDecimalsCents reads
 * a formatted text back as whole cents.
 */
#include "platform/FormatFloat.h"
#include "platform/NumberText.h"

#include "LongDouble.h"
#include "platform/Exceptions.h"
#include "platform/LocaleSeparators.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace platform {
namespace {

// Separator is in force while Text is read; Value is the exact number expected.
struct ReadCase {
    char Separator;
    const char* Text;
    TReal Value;
};

TEST(TextToExtended, ReadsNumberTexts)
{
    // Values written as double literals are exact in both types, e.g. -1234.5. The rest are given
    // through RealFromParts because a double literal would round them to 53 bits.
    const ReadCase cases[] = {
        {'.', "-1234.5", -1234.5},
        {'.', "1.23456789E010", 1.23456789E10},
        {'.', "9E-005", RealFromParts(0xBCBE61CFFEB074A7, -77)},
        {'.', "0.1", RealFromParts(0xCCCCCCCCCCCCCCCD, -67)},  // extended, not the double 0.1
        {'.', "0", 0.0},
        {'.', "+2.5", 2.5},
        {'.', ".5", 0.5},
        {'.', "5.", 5.0},
        {'.', "1e3", 1000.0},
        {'.', "1E+3", 1000.0},
        {'.', "1.7976931348623157E308", RealFromParts(0xFFFFFFFFFFFFF7AC, 960)},
        {',', "2854,5", 2854.5},
        {',', "-1,5E-002", -RealFromParts(0xF5C28F5C28F5C28F, -70)},
    };
    for (const auto& [separator, text, value] : cases) {
        // The scope lasts one iteration, so each case is read under its own separator.
        platform::DecimalSeparatorScope scope(separator);
        // The comparison is numeric; bits are not compared here.
        EXPECT_TRUE(TextToExtended(text) == value) << text;
    }
}

#if defined(__x86_64__)
// Texts of up to 21 significant digits with exponents around the exact-power limits of both
// types: each reads as the C library reads it, to the last bit, with the sign of a zero.
TEST(TextToExtended, AgreesWithTheCLibraryToTheLastBit)
{
    // A fixed seed makes any failing text reproducible.
    std::mt19937_64 random(19);
    platform::DecimalSeparatorScope point('.');
    for (int n = 0; n < 200'000; ++n) {
        std::string text = n % 3 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 21);
        // The point goes before digit number point, from 0 to digits. When point equals digits the
        // loop never reaches it and no point is written: with 3 digits, point 0 gives ".123" and
        // point 3 gives "123".
        const int point = static_cast<int>(random() % (digits + 1));
        for (int k = 0; k < digits; ++k) {
            if (k == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (n % 2) {
            text += 'E';
            // Exponents run from -35 to 34, since random() % 70 gives 0 to 69.
            text += std::to_string(static_cast<int>(random() % 70) - 35);
        }
        const long double extended = LongDoubleOf(TextToExtended(text));
        const long double expectedExtended = std::strtold(text.c_str(), nullptr);
        // Only the 10 bytes of the x87 value are compared, leaving out the padding of long double.
        // Comparing bits also tells "-0" from "0".
        ASSERT_EQ(std::memcmp(&extended, &expectedExtended, 10), 0) << text;
        const double number = TextToFloat(text);
        const double expectedNumber = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(std::bit_cast<std::uint64_t>(number),
                  std::bit_cast<std::uint64_t>(expectedNumber))
            << text;
    }
}
#endif

TEST(TextToExtended, RejectsOtherTextsWithTheConversionMessage)
{
    // Whitespace anywhere, words, hex, a doubled sign and an exponent without digits are all
    // refused. So is "1e5000", which lies beyond the range, and so is a separator other than the
    // one in force.
    const std::pair<char, const char*> cases[] = {
        {'.', ""},     {'.', " "},     {'.', "True"}, {'.', "False"},  {'.', "INF"},
        {'.', "-INF"}, {'.', "NAN"},   {'.', "-NAN"}, {'.', "inf"},    {'.', "nan"},
        {'.', "-"},    {'.', "."},     {'.', "1E"},   {'.', "E5"},     {'.', "1.2.3"},
        {'.', "0x10"}, {'.', "12abc"}, {'.', "1 2"},  {'.', " 7 "},    {'.', "--1"},
        {'.', "+-1"},  {'.', "1E+-5"}, {'.', "1,5"},  {'.', "1e5000"}, {',', "1.5"},
    };
    for (const auto& [separator, text] : cases) {
        platform::DecimalSeparatorScope scope(separator);
        try {
            TextToExtended(text);
            // Reached only if no exception was thrown. Any other exception type escapes the catch
            // and fails the test.
            ADD_FAILURE() << "accepted '" << text << "'";
        } catch (const platform::EConvertError& error) {
            EXPECT_EQ(error.what(),
                      "'" + std::string(text) + "' is not a valid floating point value");
        }
    }
}

// Separator is used both for reading Text and for writing Formatted.
struct FormatCase {
    char Separator;
    const char* Text;
    const char* Formatted;
};

// The values are read from text, as the command reads them: rounding follows the decimal
// digits of that text, not the binary value below or above it.
TEST(FormatTwoDecimals, RoundsTheDecimalDigitsHalfAwayFromZero)
{
    // 2.675 and 1.005 lie below their decimal value in binary, yet they still round up. -0.001
    // rounds to "0.00" with no sign. 999999999999999.995 carries into a seventeenth digit before
    // the point.
    const FormatCase cases[] = {
        {'.', "0.125", "0.13"},
        {'.', "2.675", "2.68"},
        {'.', "1.005", "1.01"},
        {'.', "-0.125", "-0.13"},
        {'.', "0.005", "0.01"},
        {'.', "0.0049", "0.00"},
        {'.', "0.001", "0.00"},
        {'.', "-0.001", "0.00"},
        {'.', "-0", "0.00"},
        {'.', "9E-005", "0.00"},
        {'.', "0.333333333333333", "0.33"},
        {'.', "1000000", "1000000.00"},
        {'.', "2854.5", "2854.50"},
        {'.', "0.995", "1.00"},
        {'.', "-9.995", "-10.00"},
        {'.', "123456789.125", "123456789.13"},
        {'.', "12345678901", "12345678901.00"},
        {'.', "999999999999999.995", "1000000000000000.00"},
        {'.', "123456789012345678", "123456789012345678.00"},
        {',', "2854,5", "2854,50"},
        {',', "-0,125", "-0,13"},
    };
    for (const auto& [separator, text, formatted] : cases) {
        platform::DecimalSeparatorScope scope(separator);
        EXPECT_EQ(FormatTwoDecimals(TextToExtended(text)), formatted) << text;
    }
}

TEST(FormatTwoDecimals, WritesHugeMagnitudesWithAnExponent)
{
    // 123456789012345678 above still prints in fixed form, while 1E18 switches to an exponent. The
    // largest double keeps 15 significant digits.
    const FormatCase cases[] = {
        {'.', "1E18", "1E18"},       {'.', "1E20", "1E20"},
        {'.', "-1.5E20", "-1.5E20"}, {'.', "1.7976931348623157E308", "1.79769313486232E308"},
        {',', "1,5E20", "1,5E20"},
    };
    for (const auto& [separator, text, formatted] : cases) {
        platform::DecimalSeparatorScope scope(separator);
        EXPECT_EQ(FormatTwoDecimals(TextToExtended(text)), formatted) << text;
    }
}

TEST(FormatTwoDecimals, NamesValuesThatAreNotFinite)
{
    // These are doubles, not texts, because no accepted text reads as infinity or NaN.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatTwoDecimals(infinity), "INF");
    EXPECT_EQ(FormatTwoDecimals(-infinity), "-INF");
    EXPECT_EQ(FormatTwoDecimals(std::numeric_limits<double>::quiet_NaN()), "NAN");
}

// The short way from a value to its two decimals gives the text of the way through the
// value's general text, read back: over values of every magnitude, halves of a cent and
// neighbours of the exponent threshold.
TEST(FormatTwoDecimals, RoundingToSignificantDigitsFirstGivesTheTextOfTheGeneralText)
{
    // The fixed seed makes a failing value reproducible from the printed bits.
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<std::int64_t> cents(-999'999'999'999'999, 999'999'999'999'999);
    std::uniform_int_distribution<int> exponent(-12, 24);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // Beside the zeros, the list holds 1E18, the largest double below it and ties at half a cent.
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1e18,
                                  999'999'999'999'999'872.0,
                                  9.999999999999995e17,
                                  0.005,
                                  -0.005,
                                  0.0049999999999999999};
    for (int i = 0; i < 40'000; ++i) {
        // Adds half a cent to a whole number of cents, so that most values sit at or next to a
        // tie.
        values.push_back(static_cast<double>(cents(random)) / 100.0 + 0.005);
        // Magnitudes run from 1E-12 to below 1E25. The sign is taken from an independent draw, so
        // a draw of zero gives plus.
        values.push_back(std::copysign(mantissa(random) * std::pow(10.0, exponent(random)),
                                       static_cast<double>(cents(random))));
        // Random bits with the exponent field replaced by 0 to 0x7FE. This never gives infinity or
        // NaN, but exponent 0 does give zeros and denormals.
        values.push_back(std::bit_cast<double>((random() & ~(std::uint64_t{0x7FF} << 52)) |
                                               (std::uint64_t{random() % 0x7FF} << 52)));
    }
    for (const char separator : {'.', ','}) {
        const DecimalSeparatorScope scope(separator);
        // ASSERT stops at the first difference, since the loops run 240,024 values three times for
        // each separator.
        for (const int digits : {10, 15, 18})
            for (const double value : values)
                ASSERT_EQ(FormatTwoDecimals(value, digits),
                          FormatTwoDecimals(TextToExtended(FormatGeneral(value, digits))))
                    << std::bit_cast<std::uint64_t>(value) << " " << digits;
    }
}

TEST(TwoDecimalsCents, ReadsTheCentsOfATwoDecimalText)
{
    const DecimalSeparatorScope scope(',');
    EXPECT_EQ(TwoDecimalsCents("2854,50"), 285450);
    EXPECT_EQ(TwoDecimalsCents("-0,05"), -5);
    // INT64_MAX is 9223372036854775807 cents, so one cent more gives no result. The negative bound
    // shown is -INT64_MAX.
    EXPECT_EQ(TwoDecimalsCents("92233720368547758,07"), INT64_MAX);
    EXPECT_EQ(TwoDecimalsCents("-92233720368547758,07"), -INT64_MAX);
    // Under ',' a point is no separator, so "2854.50" has no cents either.
    for (const char* noCents : {"92233720368547758,08", "1,5E20", "2854.50", "INF", "NAN"})
        EXPECT_EQ(TwoDecimalsCents(noCents), std::nullopt) << noCents;
}

}  // namespace
}  // namespace platform
