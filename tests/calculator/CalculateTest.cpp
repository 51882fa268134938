/*
 * Checks Calculate, which runs one expression text through the fixture's parser and returns a
 * TCalculation. That result holds the engine's display text, the amount rounded to two decimals,
 * its uppercase form, and a report kind with a message and details. Every Run in a test shares one
 * parser, so variables and compiled entries stored by one Run are seen by the later Runs of that
 * test. The rounding test compares Calculate against an independent chain of platform formatting
 * calls. Several tests read what the parser has stored from the index AddExpression gives a text.
 */
#include "calculator/Calculate.h"

#include "calculator/UpCaseAmount.h"
#include "engine/CStyleParser.h"
#include "platform/FormatFloat.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>

namespace calculator {
namespace {

// A parser as the window sets it up: the C-like dialect switched to the standard one, and
// folding switched off.
std::unique_ptr<TCStyleParser> WindowParser()
{
    auto parser = TCustomExpressionParser::Create<TCStyleParser>();
    parser->SetCStyle(false);
    // With folding off, a fault in a constant part such as 1/0 shows only when the stored entry
    // runs, which the folding tests further down depend on.
    parser->FoldConstants = false;
    return parser;
}

class CalculateTest : public ::testing::Test {
protected:
    // Every call goes to the same Parser, so a variable assigned or an entry compiled in one Run
    // is still there for the next Run of the same test.
    TCalculation Run(std::string_view text) { return Calculate(*Parser, text); }

    // gtest builds a new fixture object for each TEST_F, so each test starts with an empty parser
    // and no variables.
    std::unique_ptr<TCStyleParser> Parser = WindowParser();
};

// One expression together with the two-decimal text and the uppercase amount Calculate must give
// for it.
struct SuccessCase {
    const char* Expression;
    const char* Result;
    const char* UpCase;
};

TEST_F(CalculateTest, ShowsTheTwoDecimalsAndTheUppercaseAmount)
{
    // Rounding works on the value's display text, not on the binary double: 2.675 is stored just
    // below itself yet gives 2.68, and -0.001 rounds to 0.00 with no minus sign.
    const SuccessCase cases[] = {
        {"(1000*3)-(100-3)*3/2", "2854.50", "贰仟捌佰伍拾肆元伍角"},
        {"1/3", "0.33", "叁角叁分"},
        {"2/3", "0.67", "陆角柒分"},
        {"0.125", "0.13", "壹角叁分"},
        {"0.005", "0.01", "壹分"},
        {"2.675", "2.68", "贰元陆角捌分"},
        {"1000000", "1000000.00", "壹佰万元整"},
        // Zero cents are written out, not left blank.
        {"0.001", "0.00", "零元整"},
        {"-0.001", "0.00", "零元整"},
        // Negative amounts, as red-letter invoices write them.
        {"-5", "-5.00", "负伍元整"},
        // Fifteen significant digits reach the rounding: no digit of the amount is lost.
        {"123456789.125", "123456789.13", "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角叁分"},
        {"12345678901", "12345678901.00", "壹佰贰拾叁亿肆仟伍佰陆拾柒万捌仟玖佰零壹元整"},
        // Surrounding blanks and line breaks are accepted.
        {"  1+1\r\n", "2.00", "贰元整"},
        // Full-width forms, as Chinese input methods type them.
        {"（１２３＋４５６）＊２", "1158.00", "壹仟壹佰伍拾捌元整"},
        {"max(1，2)", "2.00", "贰元整"},
    };
    for (const auto& [expression, result, upCase] : cases) {
        const TCalculation calculation = Run(expression);
        // Details is streamed on failure, so an unexpected error shows the engine's own text.
        EXPECT_EQ(calculation.Report, TReportKind::None)
            << expression << ": " << calculation.Details;
        EXPECT_EQ(calculation.ResultText, std::optional<std::string>(result)) << expression;
        EXPECT_EQ(calculation.UpCaseText, std::optional<std::string>(upCase)) << expression;
    }
}

TEST_F(CalculateTest, KeepsTheEnginesDisplayTextOfTheValue)
{
    // The display text has fewer digits than the amount: the same value shows here as 123456789.1
    // but yields 123456789.13 as ResultText. A comparison shows as the word False.
    EXPECT_EQ(Run("123456789.125").ValueText, "123456789.1");
    EXPECT_EQ(Run("1>2").ValueText, "False");
}

TEST_F(CalculateTest, OmittingTheDisplayTextChangesNothingElse)
{
    // A second parser gets the same sequence of texts, so both stores hold the same variables (x
    // from x:=2.5, y never set) when each later text runs.
    const std::unique_ptr<TCStyleParser> omitting = WindowParser();
    // The texts cover success, assignment, booleans, an unset variable, arithmetic faults, an
    // amount beyond the uppercase range, syntax errors, a blank text and overflow.
    for (const char* text : {"1+1", "x:=2.5", "x*3", "1>2", "not y", "y>1", "y*2", "1/0", "0/0",
                             "10^13", "foo(1)", "(1", "", "1e300*1e300"}) {
        const TCalculation formed = Run(text);
        // Only the display text may differ when it is omitted; every other field must match the
        // full run.
        const TCalculation omitted = Calculate(*omitting, text, TValueText::Omitted);
        EXPECT_FALSE(omitted.ValueText) << text;
        EXPECT_EQ(omitted.ResultText, formed.ResultText) << text;
        EXPECT_EQ(omitted.UpCaseText, formed.UpCaseText) << text;
        EXPECT_EQ(omitted.Report, formed.Report) << text;
        EXPECT_EQ(omitted.Message, formed.Message) << text;
        EXPECT_EQ(omitted.Details, formed.Details) << text;
    }
}

TEST_F(CalculateTest, ABlankTextGivesTheWarningAndNothingElse)
{
    // The last text starts with a full-width ideographic space, which must count as blank too.
    for (const char* text : {"", "   ", " \r\n\t ", "　\n"}) {
        const TCalculation calculation = Run(text);
        EXPECT_EQ(calculation.Report, TReportKind::Warning);
        EXPECT_EQ(calculation.Message, "请输入表达式。");
        EXPECT_EQ(calculation.Details, "");
        EXPECT_FALSE(calculation.ValueText || calculation.ResultText || calculation.UpCaseText);
    }
    // Index 0 for a new text shows the store is still empty, so a blank text is never compiled or
    // stored.
    EXPECT_EQ(Parser->AddExpression("1"), 0);  // nothing was stored before
}

struct ErrorCase {
    const char* Expression;
    const char* Details;
};

TEST_F(CalculateTest, ReportsEveryErrorWithItsOwnMessageAndFormsNoResult)
{
    // Booleans, NaN and infinities are computed, then fail when taken as an amount, with Details
    // naming their display text. The other cases fail in the parser or the arithmetic. All share
    // one Message.
    const ErrorCase cases[] = {
        {"1>2", "'False' is not a valid floating point value"},
        {"1<2", "'True' is not a valid floating point value"},
        {"y*2", "'-NAN' is not a valid floating point value"},
        {"arctanh(1)", "'INF' is not a valid floating point value"},
        {"1/0", "Floating point division by zero"},
        {"0/0", "Invalid floating point operation"},
        {"5 div 0", "Division by zero"},
        {"foo(1)", "Error in math expression: foo is an unknown function"},
        {"(1", "Unequal brackets"},
        {"1 +",
         "Error in math expression: Syntax error: function or operand has too few arguments"},
        // Nothing typed is silently left out of the amount.
        {"2 sin(0)", "Error in math expression: Missing operator between 2 and sin"},
        {"50%20", "Error in math expression: Missing operator between % and 20"},
        {"round(1234.567,2)", "Error in math expression: round takes 1 argument, not 2"},
        {"2^4294967297", "Floating point overflow"},
    };
    for (const auto& [expression, details] : cases) {
        const TCalculation calculation = Run(expression);
        EXPECT_EQ(calculation.Report, TReportKind::Error) << expression;
        EXPECT_EQ(calculation.Message, "计算错误，请仔细检查表达式输入是否正确。");
        EXPECT_EQ(calculation.Details, details) << expression;
        EXPECT_FALSE(calculation.ResultText || calculation.UpCaseText) << expression;
    }
}

TEST_F(CalculateTest, AnAmountTooLargeForUppercaseKeepsItsTwoDecimals)
{
    // 10^13 computes and rounds, but lies above what the uppercase conversion accepts. So
    // ResultText is kept, UpCaseText stays empty and Details names the upper bound.
    const TCalculation calculation = Run("10^13");
    EXPECT_EQ(calculation.Report, TReportKind::Error);
    EXPECT_EQ(calculation.ResultText, "10000000000000.00");
    EXPECT_FALSE(calculation.UpCaseText);
    EXPECT_NE(calculation.Details.find("9999999999999.99"), std::string::npos)
        << calculation.Details;
}

// The texts of an amount as its 15-digit display text gives them, read back at each step.
std::pair<std::string, std::string> AmountTextsThroughDisplayTexts(double value)
{
    // Formats with 15 significant digits, reads that text back and rounds it to two decimals. The
    // two-decimal text is then read back again for the uppercase conversion, giving the expected
    // texts Calculate is compared with.
    const std::string shown =
        platform::FormatTwoDecimals(platform::TextToExtended(platform::FormatGeneral(value, 15)));
    try {
        return {shown, AmountToUpCase(platform::ToDouble(platform::TextToExtended(shown)))};
    } catch (const EAmountOutOfRange& error) {
        return {shown, error.what()};
    }
}

TEST_F(CalculateTest, TheAmountIsTheFifteenDigitDisplayTextReadBackAndRounded)
{
    std::mt19937_64 random(20261213);
    std::uniform_int_distribution<std::int64_t> cents(-1'000'000'000'000'000,
                                                      1'000'000'000'000'000);
    std::uniform_int_distribution<int> exponent(-4, 20);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    for (int i = 0; i < 20'000; ++i) {
        // Whole cents plus half a cent sit on the rounding boundary, where the 15-digit text and
        // the raw double can round apart. The range of ±10^15 cents reaches past the uppercase
        // limit.
        const double halfCent = static_cast<double>(cents(random)) / 100.0 + 0.005;
        // A mantissa from 1 to 10 times 10^-4 up to 10^20 spans sub-cent values through to amounts
        // far beyond the uppercase range.
        const double anyMagnitude = mantissa(random) * std::pow(10.0, exponent(random));
        for (const double value : {halfCent, anyMagnitude, -anyMagnitude}) {
            // Seventeen significant digits read back as the same double, so the expression carries
            // exactly the number the expected texts are built from.
            const std::string text = platform::FormatGeneral(value, 17);
            const TCalculation calculation = Run(text);
            const auto [shown, upCase] = AmountTextsThroughDisplayTexts(value);
            // ASSERT stops at the first mismatch, so one fault does not flood the output over
            // 60000 values.
            ASSERT_EQ(calculation.ResultText, shown) << text;
            // When no uppercase text was formed, the error details take its place, matching the
            // helper's exception message.
            ASSERT_EQ(calculation.UpCaseText ? *calculation.UpCaseText : calculation.Details,
                      upCase)
                << text;
        }
    }
}

TEST_F(CalculateTest, VariablesKeepTheirValuesFromOneCalculationToTheNext)
{
    EXPECT_EQ(Run("x:=5").UpCaseText, "伍元整");
    // x is still 5 from the previous Run on the same parser.
    const TCalculation twice = Run("x*2");
    EXPECT_EQ(twice.ResultText, "10.00");
    EXPECT_EQ(twice.UpCaseText, "壹拾元整");
}

TEST_F(CalculateTest, TheSameTextReusesItsCompiledEntryUnfolded)
{
    EXPECT_EQ(Run("x:=5").ResultText, "5.00");
    // Each Run of the stored ++x entry moves the variable on by one: 5, then 6, then 7.
    EXPECT_EQ(Run("++x").ResultText, "6.00");
    EXPECT_EQ(Run("++x").ResultText, "7.00");
    // A literal keeps its value: the same text gives the same amount every time.
    EXPECT_EQ(Run("++5").ResultText, "6.00");
    // The second run reuses the stored entry and still gives 6.
    EXPECT_EQ(Run("++5").ResultText, "6.00");
    EXPECT_EQ(Run("++5 ").ResultText, "6.00");  // another text, another entry
    // x:=5 was the first text run, so it is at index 0. The text with a trailing blank is the
    // fourth distinct text after x:=5, ++x and ++5, so it gets index 3.
    EXPECT_EQ(Parser->AddExpression("x:=5"), 0);
    EXPECT_EQ(Parser->AddExpression("++5 "), 3);
}

TEST_F(CalculateTest, AFoldingParserEvaluatesTheConstantPartsOnceWhenCompiling)
{
    // Switched on before any Run, so every text in this test compiles with folding.
    Parser->FoldConstants = true;
    EXPECT_EQ(Run("++5").ResultText, "6.00");
    EXPECT_EQ(Run("++5").ResultText, "6.00");
    // A fault in a constant part fails the compilation, so the text is not stored.
    EXPECT_EQ(Run("1/0").Details, "Floating point division by zero");
    // Only ++5 is stored, at index 0, so a new text gets index 1 and 1/0 took no slot.
    EXPECT_EQ(Parser->AddExpression("2"), 1);
}

// The parser's own choice holds for every calculation: the command leaves it as it is, so an
// unfolding parser meets the same fault only when running, with the text stored.
TEST_F(CalculateTest, TheCommandCompilesAsTheParserIsSetToFold)
{
    EXPECT_EQ(Run("++5").ResultText, "6.00");
    EXPECT_EQ(Run("1/0").Details, "Floating point division by zero");
    // ++5 holds index 0 and 1/0 index 1: without folding, the faulty text was compiled and stored
    // before it failed at run time.
    EXPECT_EQ(Parser->AddExpression("1/0"), 1);
}

TEST_F(CalculateTest, ATextThatFailsToEvaluateStaysStored)
{
    Run("1/0");
    Run("1+");  // does not compile: not stored
    // 1/0 sits at index 0 and the new text 2 gets index 1, so the uncompilable 1+ took no slot.
    EXPECT_EQ(Parser->AddExpression("1/0"), 0);
    EXPECT_EQ(Parser->AddExpression("2"), 1);
}

}  // namespace
}  // namespace calculator
