// Every amount the command line shows is the amount of its own text: nothing typed is
// dropped, a literal exponent is not cut, and a text gives the same amount each time it runs,
// however many other lines came before it.
#include "../support/TypedForms.h"
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Report(int number, const std::string& details)
{
    return std::to_string(number) + ": 计算错误，请仔细检查表达式输入是否正确。 " + details + "\n";
}

std::string MathError(int number, const std::string& detail)
{
    return Report(number, "Error in math expression: " + detail);
}

struct AmountCase {
    const char* Expression;
    std::string Output;  // the result line, empty for a failure
    std::string Errors;  // the report of a failure, as the only calculation
};

void ExpectAmounts(const std::vector<AmountCase>& cases)
{
    for (const AmountCase& c : cases) {
        const CliRun run = RunCli({"--", c.Expression});
        EXPECT_EQ(run.Output, c.Output + "\n") << c.Expression;
        EXPECT_EQ(run.Errors, c.Errors) << c.Expression;
        EXPECT_EQ(run.Status, c.Errors.empty() ? 0 : 1) << c.Expression;
    }
}

TEST(CliExactAmounts, InputThatNoOperatorJoinsIsAnErrorNotDropped)
{
    ExpectAmounts({
        {"1+2 sin(0)", "", MathError(1, "Missing operator between 2 and sin")},
        {"x sin(0)", "", MathError(1, "Missing operator between x and sin")},
        {"3 ! 2", "", MathError(1, "Missing operator between ! and 2")},
        {"50%20", "", MathError(1, "Missing operator between % and 20")},
        {"100--20", "", MathError(1, "Missing operator between -- and 20")},
        {"max(1,2,3)", "", MathError(1, "max takes 2 arguments, not 3")},
        {"round(1234.567,2)", "", MathError(1, "round takes 1 argument, not 2")},
        {"abs(-1,234.50)", "", MathError(1, "abs takes 1 argument, not 2")},
        {"trunc(1,999.99)", "", MathError(1, "trunc takes 1 argument, not 2")},
        // What stays: operators that join, and calls with their own count.
        {"1+2*sin(0)", "1.00\t壹元整", ""},
        {"3!+2", "8.00\t捌元整", ""},
        {"50%*20", "10.00\t壹拾元整", ""},
        {"max(1,2)+round(1234.567)", "1237.00\t壹仟贰佰叁拾柒元整", ""},
    });
}

TEST(CliExactAmounts, ALiteralExponentIsRaisedToExactlyAsWritten)
{
    ExpectAmounts({
        {"100*2^2e-1", "114.87\t壹佰壹拾肆元捌角柒分", ""},
        {"2^1e-3", "1.00\t壹元整", ""},
        {"2^4294967297", "", Report(1, "Floating point overflow")},
        {"2^10", "1024.00\t壹仟零贰拾肆元整", ""},
        {"2^-2", "0.25\t贰角伍分", ""},
        {"(-2)^3", "-8.00\t负捌元整", ""},
        {"2^1e1", "1024.00\t壹仟零贰拾肆元整", ""},
        // The function keeps its own meaning: the exponent cut to its low 32 bits.
        {"intpower(2,4294967297)", "2.00\t贰元整", ""},
    });
}

TEST(CliExactAmounts, InputMethodFormsAreReadAsTheWindowReadsThem)
{
    for (const TypedFormCase& c : TypedFormCases) {
        const CliRun run = RunCli({"--", c.Typed});
        EXPECT_EQ(run.Output, std::string(c.Result) + "\t" + c.UpCase + "\n") << c.Typed;
        EXPECT_EQ(run.Status, 0) << c.Typed;
    }
    // A character that stays unread is named itself, not the number before it.
    ExpectAmounts({
        {"2·3", "", MathError(1, "· is an unknown character")},
        {"1。", "", MathError(1, "。 is an unknown character")},
        {"￥ 5", "", MathError(1, "￥ is an unknown character")},
        {"1\u00A0+\u00A01", "2.00\t贰元整", ""},
        {"2 3", "", MathError(1, "2 two space limited variables/constants")},
    });
}

// Files saved by some Windows editors begin with a byte-order mark: it is no part of the first
// line, and only there is it left out.
TEST(CliExactAmounts, AByteOrderMarkBeforeTheInputIsLeftOut)
{
    const CliRun run = RunCli({},
                              "\xEF\xBB\xBF"
                              "1+1\n\xEF\xBB\xBF"
                              "2\n");
    EXPECT_EQ(run.Output, "2.00\t贰元整\n\n");
    EXPECT_EQ(run.Errors, MathError(2, "\xEF\xBB\xBF is an unknown character"));
}

// Repeated texts, each of them after more distinct lines than the run keeps compiled.
TEST(CliExactAmounts, TheSameTextGivesTheSameAmountEveryTime)
{
    const std::vector<std::string> texts = {"++5", "5--", "(5):=3", "++x"};
    constexpr std::size_t Filler = 1500;
    constexpr std::size_t Round = 4 + Filler;
    std::string input = "x:=5\n";
    for (int round = 0; round < 3; ++round) {
        for (const std::string& text : texts)
            input += text + "\n";
        for (std::size_t n = 0; n < Filler; ++n)
            input += std::to_string(round) + "+" + std::to_string(n) + "\n";
    }
    for (const std::vector<std::string>& options :
         {std::vector<std::string>{}, {"--fold"}, {"--json"}}) {
        const CliRun run = RunCli(options, input);
        const std::vector<std::string> lines = Lines(run.Output);
        ASSERT_EQ(lines.size(), 1 + 3 * Round) << options.size();
        for (std::size_t at = 1; at < 4; ++at) {
            EXPECT_EQ(lines[at + Round], lines[at]) << at;
            EXPECT_EQ(lines[at + 2 * Round], lines[at]) << at;
        }
        if (options.empty()) {
            EXPECT_EQ(lines[1], "6.00\t陆元整");
            EXPECT_EQ(lines[2], "4.00\t肆元整");
            EXPECT_EQ(lines[3], "3.00\t叁元整");
            // A variable is what storing is for: it goes on counting.
            EXPECT_EQ(lines[4], "6.00\t陆元整");
            EXPECT_EQ(lines[4 + 2 * Round], "8.00\t捌元整");
        }
    }
}

}  // namespace
