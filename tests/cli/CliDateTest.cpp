// --date: the uppercase dates of bills from the command line, as arguments or lines, as text
// or JSON, with the exit status of the other modes.
#include "CliRunner.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each case is one date as typed, with exactly one of UpCase and Error non-empty.
struct DateCase {
    const char* Date;
    const char* UpCase;  // empty where the date is refused
    const char* Error;   // empty where it is written
};

// The banks' rules and the dates they refuse.
const DateCase DateCases[] = {
    {"2026-01-15", "贰零贰陆年零壹月壹拾伍日", ""},
    {"2026-10-20", "贰零贰陆年零壹拾月零贰拾日", ""},
    {"2026-12-31", "贰零贰陆年壹拾贰月叁拾壹日", ""},
    {"2026-02-01", "贰零贰陆年零贰月零壹日", ""},
    {"2026-03-10", "贰零贰陆年叁月零壹拾日", ""},
    {"2026-11-30", "贰零贰陆年壹拾壹月零叁拾日", ""},
    {"2026-09-11", "贰零贰陆年玖月壹拾壹日", ""},
    {"2024-02-29", "贰零贰肆年零贰月贰拾玖日", ""},
    {"2000-06-09", "贰零零零年陆月零玖日", ""},
    {"0001-07-08", "零零零壹年柒月零捌日", ""},
    {"2026-02-29", "", "没有这个日期：2026-02-29 / no such date: 2026-02-29"},
    {"1900-02-29", "", "没有这个日期：1900-02-29 / no such date: 1900-02-29"},
    {"2026-13-01", "", "没有这个日期：2026-13-01 / no such date: 2026-13-01"},
    {"2026-04-31", "", "没有这个日期：2026-04-31 / no such date: 2026-04-31"},
    {"0000-01-01", "", "没有这个日期：0000-01-01 / no such date: 0000-01-01"},
    {"2026-1-15", "", "日期应写作 YYYY-MM-DD：2026-1-15 / a date is written YYYY-MM-DD: 2026-1-15"},
    {"2026/01/15", "",
     "日期应写作 YYYY-MM-DD：2026/01/15 / a date is written YYYY-MM-DD: 2026/01/15"},
    {"2026-01-15 ", "",
     "日期应写作 YYYY-MM-DD：2026-01-15  / a date is written YYYY-MM-DD: 2026-01-15 "},
    {"", "", "日期应写作 YYYY-MM-DD： / a date is written YYYY-MM-DD: "},
};

// Each date gives one line, its uppercase or nothing, and each refused date its report, by
// number, on standard error.
TEST(CliDate, EachDateArgumentOrLineGivesItsUppercaseOrItsError)
{
    // Every date goes in as one argument and, separately, as one CRLF-ended line of input; both
    // runs must print the same.
    std::vector<std::string> arguments{"--date"};
    std::string input;
    std::string output;
    std::string errors;
    int number = 0;
    for (const DateCase& c : DateCases) {
        arguments.emplace_back(c.Date);
        // The CR must be stripped while other characters stay: "2026-01-15 " keeps its trailing
        // space and is still refused.
        input += std::string(c.Date) + "\r\n";
        output += std::string(c.UpCase) + "\n";
        ++number;
        if (*c.Error)
            errors += std::to_string(number) + ": " + c.Error + "\n";
    }
    for (const CliRun& run : {RunCli(arguments), RunCli({"--date"}, input)}) {
        EXPECT_EQ(run.Output, output);
        EXPECT_EQ(run.Errors, errors);
        // One refused date is enough to make the status 1, even though the others are written.
        EXPECT_EQ(run.Status, 1) << "some dates were refused";
    }
}

TEST(CliDate, JsonGivesAnObjectPerDate)
{
    std::string input;
    for (const DateCase& c : DateCases)
        input += std::string(c.Date) + "\n";
    const CliRun run = RunCli({"--date", "--json"}, input);
    // In JSON mode a refusal goes into its own object, so nothing is written on standard error,
    // yet the status is still 1.
    EXPECT_EQ(run.Errors, "");
    EXPECT_EQ(run.Status, 1);
    const std::vector<std::string> lines = Lines(run.Output);
    ASSERT_EQ(lines.size(), std::size(DateCases));
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const DateCase& c = DateCases[k];
        nlohmann::ordered_json expected;
        expected["date"] = c.Date;
        if (*c.Error)
            expected["error"] = c.Error;
        else
            expected["uppercase"] = c.UpCase;
        // Each line is parsed before it is compared, so spacing inside the JSON does not matter.
        EXPECT_EQ(nlohmann::ordered_json::parse(lines[k]), expected) << lines[k];
    }
}

TEST(CliDate, ExitStatusAsInTheOtherModes)
{
    struct Case {
        std::vector<std::string> Arguments;
        std::string Input;
        std::string Output;
        int Status;
    };
    // Dates read from input need no final newline; empty input prints nothing and succeeds; "--"
    // ends the options; an 11-byte date over a 10-byte limit gives an empty line and status 1;
    // mixing --date with --read or --check, or passing an unknown option, gives status 2 and no
    // output.
    const Case cases[] = {
        {{"--date", "2026-01-15"}, "", "贰零贰陆年零壹月壹拾伍日\n", 0},
        {{"--date"},
         "2026-01-15\n2000-06-09",
         "贰零贰陆年零壹月壹拾伍日\n贰零零零年陆月零玖日\n",
         0},
        {{"--date"}, "", "", 0},
        {{"--date", "--", "2026-01-15"}, "", "贰零贰陆年零壹月壹拾伍日\n", 0},
        {{"--date", "--max-line-bytes", "10", "2026-01-150"}, "", "\n", 1},
        {{"--date", "--read", "2026-01-15"}, "", "", 2},
        {{"--check", "1", "壹元整", "--date"}, "", "", 2},
        {{"--date", "--bogus"}, "", "", 2},
    };
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.Arguments, c.Input);
        const std::string label = ::testing::PrintToString(c.Arguments);
        EXPECT_EQ(run.Output, c.Output) << label;
        EXPECT_EQ(run.Status, c.Status) << label << run.Errors;
    }
    // The report for the overlong date is checked on its own, by the date's position.
    EXPECT_EQ(RunCli({"--date", "--max-line-bytes", "10", "2026-01-150"}).Errors,
              "1: 日期长于 10 字节（--max-line-bytes），没有读取 / a date longer than 10 bytes "
              "(--max-line-bytes) is not read\n");
}

}  // namespace
