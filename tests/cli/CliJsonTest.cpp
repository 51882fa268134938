// The command-line calculator's JSON output, parsed back.
#include "CliRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Each line of the output as an object; ordered objects compare with their key order.
std::vector<Json> Objects(const std::string& output)
{
    // Json::parse throws on a line that is not valid JSON, so malformed output fails the test by
    // an exception rather than by a mismatch.
    std::vector<Json> objects;
    for (const std::string& line : Lines(output))
        objects.push_back(Json::parse(line));
    return objects;
}

// The expected texts are parsed in the same way, so only values and key order are compared, not
// whitespace; this lets the raw strings break across lines.
std::vector<Json> Expected(const std::vector<std::string>& texts)
{
    std::vector<Json> objects;
    for (const std::string& text : texts)
        objects.push_back(Json::parse(text));
    return objects;
}

TEST(CliJson, EachCalculationIsOneObjectWithTheKeysThatApplyInOrder)
{
    // After "--" the "-5" is read as an expression rather than an option; the empty argument gives
    // a warning object, and any failure makes the status 1.
    const CliRun run = RunCli({"--json", "--", "-5", "1>2", "", "1/0", "10^13"});
    EXPECT_EQ(run.Status, 1);
    EXPECT_EQ(run.Errors, "");  // the reports are in the objects
    // The 10^13 object keeps its text, result and cents, but has an error where the uppercase
    // would be, because the amount is larger than the largest one uppercase can write.
    EXPECT_EQ(
        Objects(run.Output),
        Expected({
            R"({"expression":"-5","text":"-5","result":"-5.00","cents":-500,"uppercase":"负伍元整"})",
            R"({"expression":"1>2","text":"False","error":{"kind":"error",
            "message":"计算错误，请仔细检查表达式输入是否正确。",
            "details":"'False' is not a valid floating point value"}})",
            R"({"expression":"","error":{"kind":"warning","message":"请输入表达式。"}})",
            R"({"expression":"1/0","error":{"kind":"error",
            "message":"计算错误，请仔细检查表达式输入是否正确。",
            "details":"Floating point division by zero"}})",
            R"({"expression":"10^13","text":"1E013","result":"10000000000000.00","cents":1000000000000000,"error":{
            "kind":"error","message":"计算错误，请仔细检查表达式输入是否正确。",
            "details":"金额超出范围，无法写成大写。能写成大写的金额最大为 9999999999999.99 元。"}})",
        }));
}

TEST(CliJson, LinesOfTheInputBecomeObjectsWithoutTheirLineEnds)
{
    // The value assigned to x on the first line is still there for the second, and the CR of CR LF
    // is left out of the expression.
    const CliRun run = RunCli({"--json"}, "x:=1.5\r\nx*2\n");
    EXPECT_EQ(run.Status, 0);
    EXPECT_EQ(
        Objects(run.Output),
        Expected({
            R"({"expression":"x:=1.5","text":"1.5","result":"1.50","cents":150,"uppercase":"壹元伍角"})",
            R"({"expression":"x*2","text":"3","result":"3.00","cents":300,"uppercase":"叁元整"})",
        }));
}

TEST(CliJson, CentsAreTheTwoDecimalsAsAWholeNumberWhereThereAreTwoDecimals)
{
    // With a bound of 6 bytes, "2854.5" fits exactly, while "1234567" is 7 bytes and is refused.
    const CliRun run =
        RunCli({"--json", "--max-line-bytes", "6", "2854.5", "0.001", "1e20", "1234567"});
    const std::vector<Json> objects = Objects(run.Output);
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0]["cents"], 285450);
    // 0.001 rounds to 0.00, so its cents are 0.
    EXPECT_EQ(objects[1]["cents"], 0);
    EXPECT_EQ(objects[2]["result"], "1E20");
    // 1e20 is written as "1E20", without two decimals, so the object has no cents key.
    EXPECT_FALSE(objects[2].contains("cents"));
    // A refused text is not repeated.
    EXPECT_EQ(objects[3], Json::parse(R"({"error":{"kind":"error",
        "message":"计算错误，请仔细检查表达式输入是否正确。","details":
        "The expression is longer than 6 bytes (--max-line-bytes) and was not calculated"}})"));
}

TEST(CliJson, TextIsWrittenAsUtf8AndBytesThatAreNotBecomeReplacementCharacters)
{
    // The byte 0xFF cannot begin any UTF-8 sequence.
    const CliRun run = RunCli({"--json", "\xff(1)", "1+1"});
    EXPECT_THAT(run.Output, ::testing::HasSubstr("贰元整"));
    EXPECT_THAT(run.Output, ::testing::Not(::testing::HasSubstr("\\u")));
    const std::vector<Json> objects = Objects(run.Output);  // strict parsing: valid UTF-8
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]["expression"], "\uFFFD(1)");
    EXPECT_EQ(objects[0]["error"]["details"],
              "Error in math expression: \uFFFD is an unknown function");
}

}  // namespace
