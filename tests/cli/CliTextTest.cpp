// The command-line calculator's text output, its reports and its exit status.
#include "../support/TerminalColumns.h"
#include "CliRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace {

using ::testing::HasSubstr;

constexpr const char* Failed = "计算错误，请仔细检查表达式输入是否正确。";
constexpr const char* TooLarge =
    "金额超出范围，无法写成大写。能写成大写的金额最大为 9999999999999.99 元。";

std::string ErrorReport(int number, const std::string& details)
{
    return std::to_string(number) + ": " + Failed + " " + details + "\n";
}

struct RunCase {
    std::vector<std::string> Arguments;
    std::string Input;
    std::string Output;
    std::string Errors;
    int Status;
};

void ExpectRun(const RunCase& c, const std::vector<std::string>& environment = ChildEnvironment())
{
    const CliRun run = RunCli(c.Arguments, c.Input, std::nullopt, environment);
    const std::string label =
        ::testing::PrintToString(c.Arguments) + " " + ::testing::PrintToString(c.Input);
    EXPECT_EQ(run.Output, c.Output) << label;
    EXPECT_EQ(run.Errors, c.Errors) << label;
    EXPECT_EQ(run.Status, c.Status) << label;
}

TEST(CliText, EachArgumentIsOneCalculationOnItsOwnLine)
{
    const RunCase cases[] = {
        {{"(1000*3)-(100-3)*3/2"}, "", "2854.50\t贰仟捌佰伍拾肆元伍角\n", "", 0},
        // After -- an expression may begin with a minus sign.
        {{"--", "-(1+2)", "0.005"}, "", "-3.00\t负叁元整\n0.01\t壹分\n", "", 0},
        // A failure leaves its line empty and reports on the error stream under its number;
        // an amount too large for uppercase fails as a whole, though it has two decimals.
        {{"1/0", "2", "10^13", " "},
         "",
         "\n2.00\t贰元整\n\n\n",
         ErrorReport(1, "Floating point division by zero") + ErrorReport(3, TooLarge) +
             "4: 请输入表达式。\n",
         1},
        // The arguments are the calculations: standard input is not read.
        {{"1"}, "2\n", "1.00\t壹元整\n", "", 0},
        // Full-width forms, as Chinese input methods type them.
        {{"（１２３＋４５６）＊２", "max(1，2)"},
         "",
         "1158.00\t壹仟壹佰伍拾捌元整\n2.00\t贰元整\n",
         "",
         0},
        // A bracketed list is one text like any other, for the engine to refuse.
        {{"--", "[1,2]", "[x:=5]", "x"},
         "",
         "\n\n\n",
         ErrorReport(1, "Error in math expression: [ two space limited variables/constants") +
             ErrorReport(2, "Error in math expression: [ two space limited variables/constants") +
             ErrorReport(3, "'-NAN' is not a valid floating point value"),
         1},
        // A zero integer quotient is +0, so the angle is the positive half-turn.
        {{"arctan2(0.4 div -1, -1)"}, "", "3.14\t叁元壹角肆分\n", "", 0},
    };
    for (const RunCase& c : cases)
        ExpectRun(c);
}

TEST(CliText, WithoutArgumentsEachLineOfTheInputIsOneCalculation)
{
    const RunCase cases[] = {
        // CR LF and LF end lines, the last may lack one; variables and compiled texts last
        // the whole run.
        {{},
         "1+1\r\nx:=5\n\nx*2\r\n++5\n++5\ny*2",
         "2.00\t贰元整\n5.00\t伍元整\n\n10.00\t壹拾元整\n6.00\t陆元整\n6.00\t陆元整\n\n",
         "3: 请输入表达式。\n" + ErrorReport(7, "'-NAN' is not a valid floating point value"),
         1},
        {{}, "", "", "", 0},
        {{}, "\r\n", "\n", "1: 请输入表达式。\n", 1},
        // A lone CR ends a line too; a CR before CR LF ends an empty line.
        {{}, "100\r-50\r", "100.00\t壹佰元整\n-50.00\t负伍拾元整\n", "", 0},
        {{},
         "1\r\r\n2\n\r3",
         "1.00\t壹元整\n\n2.00\t贰元整\n\n3.00\t叁元整\n",
         "2: 请输入表达式。\n4: 请输入表达式。\n",
         1},
    };
    for (const RunCase& c : cases)
        ExpectRun(c);
    // The input is read in parts of at most 64 KiB: wherever it is split, for one of the three
    // shifts a CR and its LF fall into different parts, and stay one line end.
    for (int shift = 0; shift < 3; ++shift) {
        RunCase c{{}, std::string(shift, ' '), "", "", 0};
        for (int n = 0; n < 24'000; ++n) {
            c.Input += "1\r\n";
            c.Output += "1.00\t壹元整\n";
        }
        ExpectRun(c);
    }
}

TEST(CliText, TheDialectAndFoldingFollowTheOptions)
{
    const RunCase cases[] = {
        {{"x:=5", "x=6"},
         "",
         "5.00\t伍元整\n\n",
         ErrorReport(2, "'False' is not a valid floating point value"),
         1},
        {{"--cstyle", "x=5", "x==5", "x*2"},
         "",
         "5.00\t伍元整\n\n10.00\t壹拾元整\n",
         ErrorReport(2, "'True' is not a valid floating point value"),
         1},
        // Folded, the increment runs once when the text is compiled.
        {{"--fold", "++5", "++5"}, "", "6.00\t陆元整\n6.00\t陆元整\n", "", 0},
    };
    for (const RunCase& c : cases)
        ExpectRun(c);
}

TEST(CliText, AUsageErrorEndsTheRunWithStatusTwoBeforeAnyCalculation)
{
    const std::vector<std::vector<std::string>> usages = {{"--bogus", "1"},
                                                          {"1", "-(1+2)"},
                                                          {"-x"},
                                                          {"--json=maybe", "1"},
                                                          {"--max-line-bytes", "0", "1"}};
    for (const auto& arguments : usages) {
        const CliRun run = RunCli(arguments);
        EXPECT_EQ(run.Status, 2) << ::testing::PrintToString(arguments);
        EXPECT_EQ(run.Output, "") << ::testing::PrintToString(arguments);
        EXPECT_THAT(run.Errors, HasSubstr("--help"));
    }
}

TEST(CliText, HelpDescribesTheUseInChineseAndEnglishWithinEightyColumns)
{
    const CliRun run = RunCli({"--help"});
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(run.Errors, "");
    for (const char* text :
         {"--json", "--cstyle", "--fold", "--max-line-bytes", "--read", "--check", "--date",
          "标准输入", "standard input", "LC_NUMERIC", "cents", "退出状态", "Exit status"})
        EXPECT_THAT(run.Output, HasSubstr(text));
    for (const std::string& line : Lines(run.Output))
        EXPECT_LE(TerminalColumns(line), 80u) << line;
}

TEST(CliText, HelpOrVersionThatCannotBeWrittenFailsTheRun)
{
    for (const auto& [option, says] : {std::pair{"--help", "cannot write the help"},
                                       std::pair{"--version", "cannot write the version"}}) {
        const CliRun run = RunCli({option}, "", "/dev/full");
        EXPECT_EQ(run.Status, 1) << option;
        EXPECT_THAT(run.Errors, HasSubstr(says));
    }
}

// A standard input that cannot be read is a failure, not an empty run.
TEST(CliText, AnUnreadableInputFailsTheRun)
{
    for (const char* redirection : {"< /", "<&-"}) {
        const CliRun run =
            RunCli({}, "", std::nullopt, ChildEnvironment(),
                   {"/bin/sh", "-c", std::string("exec \"$@\" ") + redirection, "sh"});
        EXPECT_EQ(run.Status, 1) << redirection;
        EXPECT_EQ(run.Errors, "moneycalc-cli: 无法读取标准输入 / cannot read standard input\n")
            << redirection;
    }
}

// "1+" `count` times, then the last term.
std::string Sum(int count, const std::string& last)
{
    std::string sum;
    for (int i = 0; i < count; ++i)
        sum += "1+";
    return sum + last;
}

TEST(CliText, ALineLongerThanTheBoundIsThatLinesErrorAndTheRunGoesOn)
{
    const std::string tooLong =
        ErrorReport(0,
                    "The expression is longer than 8 bytes (--max-line-bytes) and was not "
                    "calculated")
            .substr(3);  // without the number
    const RunCase cases[] = {
        // Exactly the bound, with or without CR; one byte more; a huge line; the last line.
        {{"--max-line-bytes", "8"},
         "11111111\n2222222\r\n333333333\n" + std::string(100'000, '4') + "\n5\n666666666",
         "11111111.00\t壹仟壹佰壹拾壹万壹仟壹佰壹拾壹元整\n2222222.00\t"
         "贰佰贰拾贰万贰仟贰佰贰拾贰元整\n\n\n5.00\t伍元整\n\n",
         "3: " + tooLong + "4: " + tooLong + "6: " + tooLong,
         1},
        // Arguments are bounded as lines are.
        {{"--max-line-bytes", "8", "1", "123456789"}, "", "1.00\t壹元整\n\n", "2: " + tooLong, 1},
        // Lines are read in parts of 64 KiB, whatever the bound: a line of exactly the bound
        // across parts, with its CR, and the largest bound there is.
        {{"--max-line-bytes", "70000"},
         Sum(34'999, "11") + "\r\n" + Sum(34'999, "111") + "\n",
         "35010.00\t叁万伍仟零壹拾元整\n\n",
         "2: " + ErrorReport(0,
                             "The expression is longer than 70000 bytes (--max-line-bytes) "
                             "and was not calculated")
                     .substr(3),
         1},
        {{"--max-line-bytes", "18446744073709551615"}, "1+1\n", "2.00\t贰元整\n", "", 0},
    };
    for (const RunCase& c : cases)
        ExpectRun(c);
}

// Under a limit on its address space, a line too large to compile is that line's error:
// the results before it are written and the lines after it are calculated.
TEST(CliText, RunningOutOfMemoryOnALineIsThatLinesError)
{
    SKIP_UNDER_EMULATOR("it reserves more address space than the limit allows");
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
    const CliRun run =
        RunCli({"--max-line-bytes", "100000000"}, "1\n" + Sum(2'000'000, "1") + "\n2\n",
               std::nullopt, ChildEnvironment(), {"/usr/bin/prlimit", "--as=300000000", "--"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Output, "1.00\t壹元整\n\n2.00\t贰元整\n");
    EXPECT_EQ(run.Errors, ErrorReport(2, "Out of memory"));
}

// Under a limit of 64 MiB on its address space, a line of `ones` ones made on the fly, then
// the line `next`.
CliRun RunAfterHugeLine(const std::vector<std::string>& arguments, std::size_t ones,
                        const std::string& next)
{
    const std::string script = "{ head -c " + std::to_string(ones) +
                               " /dev/zero | tr '\\0' 1; printf '\\n%s\\n' '" + next +
                               "'; } | exec /usr/bin/prlimit --as=67108864 -- \"$@\"";
    return RunCli(arguments, "", std::nullopt, ChildEnvironment(), {"/bin/sh", "-c", script, "sh"});
}

// A line that memory cannot hold, or whose result cannot be formed in memory, is that line's
// error, written without its text; the rest of it is skipped unheld, and the next line is
// calculated.
TEST(CliText, RunningOutOfMemoryReadingOrWritingALineIsThatLinesError)
{
    SKIP_UNDER_EMULATOR("it reserves more address space than the limit allows");
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
    const std::string outOfMemory = R"({"error":{"kind":"error","message":")" +
                                    std::string(Failed) + R"(","details":"Out of memory"}})" + "\n";
    const std::vector<std::string> unbounded = {"--max-line-bytes", "1000000000"};
    struct Case {
        std::vector<std::string> Options;
        std::size_t Ones;
        std::string Next;
        std::string Output;
        std::string Errors;
    };
    const Case cases[] = {
        // Too large to read.
        {{}, 100'000'000, "2*3", "\n6.00\t陆元整\n", ErrorReport(1, "Out of memory")},
        {{"--read"}, 100'000'000, "伍分", "\n0.05\n", "1: 内存不足，没有读取。\n"},
        // Read, but too large for its JSON object.
        {{"--json"},
         16'000'000,
         "2*3",
         outOfMemory +
             R"({"expression":"2*3","text":"6","result":"6.00","cents":600,"uppercase":"陆元整"})"
             "\n",
         ""},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments = c.Options;
        arguments.insert(arguments.end(), unbounded.begin(), unbounded.end());
        const CliRun run = RunAfterHugeLine(arguments, c.Ones, c.Next);
        EXPECT_EQ(run.Output, c.Output) << ::testing::PrintToString(c.Options);
        EXPECT_EQ(run.Errors, c.Errors) << ::testing::PrintToString(c.Options);
        EXPECT_EQ(run.Status, 1) << ::testing::PrintToString(c.Options);
    }
}

// Lines that fail to compile keep nothing of theirs: two hundred thousand of them, which
// would take tens of megabytes if their literals stayed, run under 24 MiB, and the variables
// keep their values through them. Folding adds a failure while folding.
TEST(CliText, FailingLinesTakeNoMemory)
{
    SKIP_UNDER_EMULATOR("it reserves more address space than the limit allows");
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under an address-space limit";
#endif
    const std::string shapes[] = {"1 2 ", "(", "1/0+", "'a' '"};
    std::string input = "x:=5\n";
    for (int n = 0; n < 200'000; ++n)
        input += shapes[n % std::size(shapes)] + std::to_string(n) + "\n";
    const CliRun run = RunCli({"--fold"}, input + "x*2\n", std::nullopt, ChildEnvironment(),
                              {"/usr/bin/prlimit", "--as=25165824", "--"});
    const std::vector<std::string> lines = Lines(run.Output);
    ASSERT_EQ(lines.size(), 200'002u);
    EXPECT_EQ(lines.front(), "5.00\t伍元整");
    EXPECT_EQ(lines.back(), "10.00\t壹拾元整");
    EXPECT_THAT(run.Errors, ::testing::Not(HasSubstr("Out of memory")));
}

TEST(CliText, AResultThatCannotBeWrittenFailsTheRun)
{
    const CliRun run = RunCli({"1"}, "", "/dev/full");
    EXPECT_EQ(run.Status, 1);
    EXPECT_THAT(run.Errors, HasSubstr("cannot write"));
}

// Once a result cannot be written, to a full disk or a closed output, the run stops and reads
// no further.
TEST(CliText, AResultThatCannotBeWrittenEndsTheRunAtOnce)
{
    constexpr const char* CannotWrite = "moneycalc-cli: 无法写出结果 / cannot write the results\n";
    std::string input;
    for (int n = 0; n < 1'000'000; ++n)
        input += "1+1\n";
    for (const auto& output : {std::optional<std::filesystem::path>("/dev/full"),
                               std::optional<std::filesystem::path>()}) {
        const FedRun run = RunCliFed({}, input, output);
        EXPECT_LT(run.BytesFed, input.size()) << output.value_or("closed output");
        EXPECT_EQ(run.Errors, CannotWrite);
        EXPECT_EQ(run.Status, 1);
    }
    // Arguments after the failure are not calculated: the last one would be reported.
    std::vector<std::string> arguments(2'000, "1+1");
    arguments.emplace_back("1/0");
    const CliRun run = RunCli(arguments, "", "/dev/full");
    EXPECT_EQ(run.Errors, CannotWrite);
    EXPECT_EQ(run.Status, 1);
}

// Lowers the stack that programs started meanwhile get, as `ulimit -s` does.
class StackLimitForChildren {
public:
    explicit StackLimitForChildren(rlim_t bytes)
    {
        getrlimit(RLIMIT_STACK, &FSaved);
        const rlimit limit{bytes, FSaved.rlim_max};
        setrlimit(RLIMIT_STACK, &limit);
    }
    ~StackLimitForChildren() { setrlimit(RLIMIT_STACK, &FSaved); }
    StackLimitForChildren(const StackLimitForChildren&) = delete;
    StackLimitForChildren& operator=(const StackLimitForChildren&) = delete;

private:
    rlimit FSaved{};
};

TEST(CliText, DeepNestingOnASmallStackIsAnErrorNotACrash)
{
    std::string deep;
    for (int i = 0; i < 1023; ++i)
        deep += "abs(";
    deep += "1" + std::string(1023, ')');
    CliRun run;
    {
        const StackLimitForChildren limit(384 * 1024);
        run = RunCli({deep, "abs(-2.5)"});
    }
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Output, "\n2.50\t贰元伍角\n");
    EXPECT_EQ(run.Errors, ErrorReport(1, "Error in math expression: Expression nested too deeply"));
}

// A run clears the texts it stores once they pass a bound; the variables keep their values
// and every line still gets its result.
TEST(CliText, VariablesOutliveTheClearingOfStoredTexts)
{
    std::string input = "x:=5\n";
    for (int n = 0; n < 12'000; ++n)
        input += "x+" + std::to_string(n) + "\n";
    const CliRun run = RunCli({}, input + "x*2\n");
    const std::vector<std::string> lines = Lines(run.Output);
    ASSERT_EQ(lines.size(), 12'002u);
    EXPECT_EQ(lines[11'001], "11005.00\t壹万壹仟零伍元整");
    EXPECT_EQ(lines.back(), "10.00\t壹拾元整");
    EXPECT_EQ(run.Status, 0);
}

// A locale with a decimal comma, which no installed locale may offer, built for the test.
class CommaLocale {
public:
    CommaLocale()
    {
        const auto definition = FFolder.Path() / "comma.def";
        std::ofstream(definition) << "LC_NUMERIC\n"
                                     "decimal_point \",\"\n"
                                     "thousands_sep \".\"\n"
                                     "grouping 3;3\n"
                                     "END LC_NUMERIC\n";
        // -c: the definition leaves the other categories out, which localedef only warns about.
        const std::string localedef = "localedef -c -i '" + definition.string() + "' '" +
                                      (FFolder.Path() / "comma").string() + "' >/dev/null 2>&1";
        std::ignore = std::system(localedef.c_str());  // Built() tells whether it worked
    }

    bool Built() const { return std::filesystem::exists(FFolder.Path() / "comma" / "LC_NUMERIC"); }

    std::vector<std::string> Environment() const
    {
        return ChildEnvironment({"LC_ALL=comma", "LOCPATH=" + FFolder.Path().string()});
    }

private:
    TemporaryFolder FFolder;
};

constexpr const char* NoCommaLocale =
    "localedef could not build the test locale (it needs the charmaps of package locales)";

// The user's locale decides both separators, in what is read and in what is written: under a
// decimal comma the semicolon separates the arguments.
TEST(CliText, UnderADecimalCommaTheArgumentSeparatorIsTheSemicolon)
{
    const CommaLocale comma;
    ASSERT_TRUE(comma.Built()) << NoCommaLocale;

    const CliRun run = RunCli({"1,5 + 1", "max(1,5; 2)", "max(1,5, 2)", "--", "-0,125"}, "",
                              std::nullopt, comma.Environment());
    EXPECT_EQ(run.Output, "2,50\t贰元伍角\n2,00\t贰元整\n\n-0,13\t负壹角叁分\n");
    EXPECT_EQ(run.Errors, ErrorReport(3, "',' is not a valid floating point value"));
    EXPECT_EQ(run.Status, 1);
}

// A long batch mixing successes and failures keeps every line in its place. Each line is a
// distinct text, so the parser compiles and stores every one.
TEST(CliText, ABatchOfTenThousandLinesStaysAlignedWithItsInput)
{
    struct Row {
        const char* Expression;
        const char* Line;  // empty for a failure
    };
    const Row rows[] = {
        {"(1000*3)-(100-3)*3/2", "2854.50\t贰仟捌佰伍拾肆元伍角"},
        {"1/3", "0.33\t叁角叁分"},
        {"1/0", ""},
        {"123456789.125", "123456789.13\t壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角叁分"},
        {"-0.001", "0.00\t零元整"},
        {"10^13", ""},
        {"1234.56*3", "3703.68\t叁仟柒佰零叁元陆角捌分"},
    };
    constexpr int Count = 10'000;
    std::string input;
    std::vector<std::string> expected;
    std::string expectedErrors;
    for (int i = 0; i < Count; ++i) {
        const Row& row = rows[i % std::size(rows)];
        input.append("(").append(row.Expression).append(")+0*").append(std::to_string(i)) += '\n';
        expected.emplace_back(row.Line);
        if (*row.Line == '\0')
            expectedErrors += std::to_string(i + 1) + ": ";
    }
    const CliRun run = RunCli({}, input);
    EXPECT_EQ(run.Status, 1);
    const std::vector<std::string> lines = Lines(run.Output);
    ASSERT_EQ(lines.size(), expected.size());
    for (int i = 0; i < Count; ++i)
        ASSERT_EQ(lines[i], expected[i]) << "line " << i + 1;
    std::string numbers;
    for (const std::string& report : Lines(run.Errors))
        numbers += report.substr(0, report.find(' ') + 1);
    EXPECT_EQ(numbers, expectedErrors);
}

}  // namespace

namespace {

TEST(CliText, ReadTurnsUppercaseAmountsBackIntoTwoDecimals)
{
    const RunCase cases[] = {
        {{"--read", "人民币壹拾万零柒仟元整", "肆亿叁佰元整", "伍分"},
         "",
         "107000.00\n\n0.05\n",
         "2: 大写金额有误：第 3 个字“叁”之前缺少“零”。\n",
         1},
        {{"--read"}, "贰仟捌佰伍拾肆圆伍角正\r\n负伍元整\n", "2854.50\n-5.00\n", "", 0},
        {{"--read", "--max-line-bytes", "9", "壹元整", "壹拾元整"},
         "",
         "1.00\n\n",
         "2: 大写金额有误：长于 9 字节（--max-line-bytes），没有读取。\n",
         1},
        {{"--check", "107000", "壹拾万柒仟元整"}, "", "相符 / match\n", "", 0},
        {{"--check", "107000.01", "壹拾万柒仟元整"},
         "",
         "不相符：大写金额是 107000.00，金额是 107000.01 / no match: the text says 107000.00, "
         "the amount is 107000.01\n",
         "",
         1},
        {{"--check", "1", "壹元"},
         "",
         "不相符 / no match: 大写金额有误：“元”之后缺少“整”。\n",
         "",
         1},
    };
    for (const RunCase& c : cases)
        ExpectRun(c);
    EXPECT_EQ(RunCli({"--check", "1", "壹元整"}, "", "/dev/full").Status, 1)
        << "a verdict that cannot be written is no success";
    EXPECT_EQ(RunCli({"--check", "1"}).Status, 2);
    EXPECT_EQ(RunCli({"--check", "1", "壹元整", "2"}).Status, 2);
}

TEST(CliText, ReadAcceptsTraditionalFormsMixedOrNot)
{
    const RunCase cases[] = {
        {{"--read", "人民幣壹億貳仟參佰肆拾伍萬陸仟柒佰捌拾玖圓整", "人民币貳萬亿零叁仟元正",
          "負陸圓整", "參參元整"},
         "",
         "123456789.00\n2000000003000.00\n-6.00\n\n",
         "4: 大写金额有误：第 1 个字“參”缺少单位。\n",
         1},
        {{"--read"}, "壹佰貳拾參元整\r\n陸角\n", "123.00\n0.60\n", "", 0},
        {{"--check", "¥600", "陸佰圓整"}, "", "相符 / match\n", "", 0},
    };
    for (const RunCase& c : cases)
        ExpectRun(c);
}

TEST(CliText, ReadLeavesTheZeroBeforeThousandsOptionalAfterAWholeZeroWanGroup)
{
    const RunCase cases[] = {
        {{"--read", "肆亿叁仟元整", "壹亿壹仟元整", "肆亿零叁仟元整", "肆亿叁佰元整"},
         "",
         "400003000.00\n100001000.00\n400003000.00\n\n",
         "4: 大写金额有误：第 3 个字“叁”之前缺少“零”。\n",
         1},
        {{"--check", "400,003,000.00", "肆亿叁仟元整"}, "", "相符 / match\n", "", 0},
    };
    for (const RunCase& c : cases)
        ExpectRun(c);
}

std::string CheckUsageError(const std::string& message)
{
    return "--check: " + message + "\nRun with --help for more information.\n";
}

std::string Unreadable(const std::string& amount)
{
    return CheckUsageError("无法读取金额“" + amount + "” / cannot read the amount \"" + amount +
                           "\"");
}

std::string MoreThanTwoDecimals(const std::string& amount)
{
    return CheckUsageError("金额“" + amount + "”多于两位小数 / the amount \"" + amount +
                           "\" has more than two decimals");
}

TEST(CliText, CheckTakesTheAmountAsAccountantsWriteIt)
{
    const std::string match = "相符 / match\n";
    const RunCase cases[] = {
        {{"--check", "¥1,234.50", "壹仟贰佰叁拾肆元伍角"}, "", match, "", 0},
        {{"--check", "￥1,234,567.5元", "壹佰贰拾叁万肆仟伍佰陆拾柒元伍角"}, "", match, "", 0},
        {{"--check", "0001234.50元", "壹仟贰佰叁拾肆元伍角"}, "", match, "", 0},
        {{"--check", ".05", "伍分"}, "", match, "", 0},
        // A negative amount, after -- as the help advises, or alone.
        {{"--check", "--", "-5", "负伍元整"}, "", match, "", 0},
        {{"--check", "-5", "负伍元整"}, "", match, "", 0},
        {{"--check", "--", "-¥5", "负伍元整"}, "", match, "", 0},
        {{"--check", "¥-5", "负伍元整"}, "", match, "", 0},
        {{"--check", "-0", "零元整"}, "", match, "", 0},
        {{"--check", "¥107,000.01", "壹拾万柒仟元整"},
         "",
         "不相符：大写金额是 107000.00，金额是 107000.01 / no match: the text says 107000.00, "
         "the amount is 107000.01\n",
         "",
         1},
        // An amount it cannot read is a usage error, whatever the text; nothing is rounded.
        {{"--check", "abc", "伍元整"}, "", "", Unreadable("abc"), 2},
        {{"--check", "12,34.50", "壹仟贰佰叁拾肆元伍角"}, "", "", Unreadable("12,34.50"), 2},
        {{"--check", "1,2345", "壹万贰仟叁佰肆拾伍元整"}, "", "", Unreadable("1,2345"), 2},
        {{"--check", "1.234,50", "壹仟贰佰叁拾肆元伍角"}, "", "", Unreadable("1.234,50"), 2},
        {{"--check", "1e3", "壹仟元整"}, "", "", Unreadable("1e3"), 2},
        {{"--check", "¥元", "零元整"}, "", "", Unreadable("¥元"), 2},
        {{"--check", "--", "--5", "负伍元整"}, "", "", Unreadable("--5"), 2},
        {{"--check", "1234.505", "壹仟贰佰叁拾肆元伍角壹分"},
         "",
         "",
         MoreThanTwoDecimals("1234.505"),
         2},
        {{"--check", "0.125", "壹角叁分"}, "", "", MoreThanTwoDecimals("0.125"), 2},
        {{"--check", "1.005", "壹X"}, "", "", MoreThanTwoDecimals("1.005"), 2},
        {{"--check", "-x", "壹元整"},
         "",
         "",
         "The following argument was not expected: -x\nRun with --help for more information.\n",
         2},
    };
    for (const RunCase& c : cases)
        ExpectRun(c);
}

TEST(CliText, UnderADecimalCommaCheckTakesTheLocalesSeparators)
{
    const CommaLocale comma;
    ASSERT_TRUE(comma.Built()) << NoCommaLocale;
    const RunCase cases[] = {
        {{"--check", "¥1.234,50元", "壹仟贰佰叁拾肆元伍角"}, "", "相符 / match\n", "", 0},
        {{"--check", "1234,5", "壹仟贰佰叁拾肆元伍角"}, "", "相符 / match\n", "", 0},
        {{"--check", "107.000,01", "壹拾万柒仟元整"},
         "",
         "不相符：大写金额是 107000,00，金额是 107000,01 / no match: the text says 107000,00, "
         "the amount is 107000,01\n",
         "",
         1},
        {{"--check", "1,234.50", "壹仟贰佰叁拾肆元伍角"}, "", "", Unreadable("1,234.50"), 2},
        {{"--check", "1,505", "壹元伍角壹分"}, "", "", MoreThanTwoDecimals("1,505"), 2},
    };
    for (const RunCase& c : cases)
        ExpectRun(c, comma.Environment());
}

TEST(CliText, ReadNamesACharacterOfNoAmountWhereverItStands)
{
    const RunCase cases[] = {
        {{"--read", "壹佰X", "X壹元整", "壹元整a", "零元", "人民币零元", "零元整"},
         "",
         "\n\n\n\n\n0.00\n",
         "1: 大写金额有误：第 3 个字“X”不是大写金额用字。\n"
         "2: 大写金额有误：第 1 个字“X”不是大写金额用字。\n"
         "3: 大写金额有误：第 4 个字“a”不是大写金额用字。\n"
         "4: 大写金额有误：“元”之后缺少“整”。\n"
         "5: 大写金额有误：“元”之后缺少“整”。\n",
         1},
        {{"--check", "0", "零元"},
         "",
         "不相符 / no match: 大写金额有误：“元”之后缺少“整”。\n",
         "",
         1},
    };
    for (const RunCase& c : cases)
        ExpectRun(c);
}

TEST(CliText, ReadRefusesTextThatIsNotUtf8AsThatLinesError)
{
    const std::string notUtf8 =
        "大写金额有误：第 1 个字节不是有效的 UTF-8 文本 / not valid UTF-8 at byte 1";
    const RunCase cases[] = {
        {{"--read"},
         "\xe5#\xb9元整\n壹元整\n壹\x80元整\n",
         "\n1.00\n\n",
         "1: " + notUtf8 +
             "\n3: 大写金额有误：第 4 个字节不是有效的 UTF-8 文本 / not valid UTF-8 at byte 4\n",
         1},
        {{"--read", "\xe5#\xb9元整", "壹元整"}, "", "\n1.00\n", "1: " + notUtf8 + "\n", 1},
        {{"--read", "--json", "\xe5#\xb9元整"},
         "",
         "{\"text\":\"\xef\xbf\xbd#\xef\xbf\xbd元整\",\"error\":\"" + notUtf8 + "\"}\n",
         "",
         1},
        {{"--check", "1", "\xe5#\xb9元整"}, "", "不相符 / no match: " + notUtf8 + "\n", "", 1},
    };
    for (const RunCase& c : cases)
        ExpectRun(c);
}

}  // namespace
