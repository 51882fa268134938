/*
 * Checks the text-to-number readers against fixed inputs: TextToFloat for decimal literals and
 * HexLiteralToInt for '$' hexadecimal literals. Each decimal test first sets the process-wide
 * separator with a DecimalSeparatorScope, because TextToFloat reads by the separator in force
 * unless one is passed. Failures are compared by their exact EConvertError message, which
 * FloatError turns into text so that a table of bad inputs can be checked in one loop.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/Exceptions.h"
#include "platform/LocaleSeparators.h"

namespace {

using platform::DecimalSeparatorScope;
using platform::EConvertError;
using platform::HexLiteralToInt;
using platform::TextToFloat;

// Gives the message of the EConvertError that TextToFloat throws, or "no error" when the text is
// read. Any other exception type passes through and fails the test.
std::string FloatError(std::string_view text)
{
    try {
        TextToFloat(text);
    } catch (const EConvertError& error) {
        return error.what();
    }
    return "no error";
}

TEST(TextToFloat, ReadsEveryLiteralFormWithTheSeparatorInForce)
{
    const DecimalSeparatorScope point('.');
    EXPECT_EQ(TextToFloat("42"), 42.0);
    EXPECT_EQ(TextToFloat("1.5"), 1.5);
    EXPECT_EQ(TextToFloat("1."), 1.0);
    EXPECT_EQ(TextToFloat(".25"), 0.25);
    EXPECT_EQ(TextToFloat("2.5e-3"), 0.0025);
    EXPECT_EQ(TextToFloat("1e+3"), 1000.0);
    EXPECT_EQ(TextToFloat("1.23456789E010"), 12345678900.0);
    EXPECT_EQ(TextToFloat("-0.125"), -0.125);
    EXPECT_EQ(TextToFloat("0.1"), 0.1);  // the nearest double
    EXPECT_EQ(TextToFloat("1.7976931348623157e308"), std::numeric_limits<double>::max());
    EXPECT_EQ(TextToFloat("4.9e-324"), std::numeric_limits<double>::denorm_min());

    // The later scope puts the comma in force while both scopes live, so a point becomes an
    // invalid character, as the last check shows.
    const DecimalSeparatorScope comma(',');
    EXPECT_EQ(TextToFloat("1,5"), 1.5);
    EXPECT_EQ(TextToFloat(",5e1"), 5.0);
    EXPECT_EQ(FloatError("1.5"), "'1.5' is not a valid floating point value");
}

TEST(TextToFloat, AGivenSeparatorStandsInsteadOfTheProcessWideOne)
{
    const DecimalSeparatorScope point('.');
    // A separator passed in overrides the process-wide one both ways: a comma is read under the
    // point scope, and a point under the comma scope.
    EXPECT_EQ(TextToFloat("1,5e1", ','), 15.0);
    EXPECT_THROW(TextToFloat("1.5", ','), EConvertError);
    const DecimalSeparatorScope comma(',');
    EXPECT_EQ(TextToFloat("0.125", '.'), 0.125);
}

TEST(TextToFloat, RejectsAnythingElseWithTheRuntimeMessage)
{
    const DecimalSeparatorScope point('.');
    // Surrounding spaces, hex forms, named infinities and NaN all fail alike, and so do magnitudes
    // beyond the double range. Overflow is an error, while underflow is not (next test).
    for (const char* text : {"", ".", "2e", "1e+", "e5", "1.2.3", "1,5", " 1", "1 ", "0x10", "inf",
                             "NAN", "True", "--1", "1e400", "-1e400", "1.8e308"})
        EXPECT_EQ(FloatError(text),
                  std::string("'").append(text).append("' is not a valid floating point value"));
}

TEST(TextToFloat, AValueTooSmallForADoubleBecomesZero)
{
    const DecimalSeparatorScope point('.');
    // Underflow reads as zero and keeps its sign, as the signbit check on the negative input
    // shows. A zero mantissa with a huge exponent stays zero rather than failing.
    EXPECT_EQ(TextToFloat("1e-400"), 0.0);
    EXPECT_TRUE(std::signbit(TextToFloat("-0.0001e-99999999999999")));
    EXPECT_EQ(TextToFloat("0e99999"), 0.0);
}

TEST(HexLiteralToInt, ReadsUpToEightSignificantDigitsAsTwosComplement)
{
    // Results are 32-bit two's complement: $ffffffff reads as -1 and $80000000 as the int minimum.
    // Leading zeros do not count toward the eight-digit limit, so twelve digits pass in the last
    // case.
    EXPECT_EQ(HexLiteralToInt("$ff"), 255);
    EXPECT_EQ(HexLiteralToInt("$FF"), 255);
    EXPECT_EQ(HexLiteralToInt("$7fffffff"), 2147483647);
    EXPECT_EQ(HexLiteralToInt("$ffffffff"), -1);
    EXPECT_EQ(HexLiteralToInt("$80000000"), -2147483647 - 1);
    EXPECT_EQ(HexLiteralToInt("$0000000000ff"), 255);  // leading zeros do not count
}

TEST(HexLiteralToInt, RejectsOtherTextsWithTheRuntimeMessage)
{
    // "$123456789" has nine significant digits. In "$1e+3" the 'e' is a hex digit, so only the '+'
    // makes it invalid. ADD_FAILURE records any text that was read without throwing.
    for (const char* text : {"$", "$123456789", "$ff.5", "$fg", "$1e+3"}) {
        try {
            HexLiteralToInt(text);
            ADD_FAILURE() << text;
        } catch (const EConvertError& error) {
            EXPECT_EQ(error.what(),
                      std::string("'").append(text).append("' is not a valid integer value"));
        }
    }
}

}  // namespace
