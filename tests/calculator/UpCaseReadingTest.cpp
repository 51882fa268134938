#include "calculator/UpCaseReading.h"

#include "calculator/UpCaseAmount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

namespace calculator {
namespace {

struct ReadCase {
    const char* Text;
    std::int64_t Cents;
};

TEST(UpCaseToCents, ReadsEveryFormTheBillRulesAllow)
{
    const ReadCase cases[] = {
        {"贰仟捌佰伍拾肆元伍角", 285450},
        {"人民币贰仟捌佰伍拾肆元伍角", 285450},
        {"贰仟捌佰伍拾肆圆伍角整", 285450},
        {"贰仟捌佰伍拾肆元伍角正", 285450},
        {"壹元整", 100},
        {"壹圆正", 100},
        {"零元整", 0},
        {"负伍元整", -500},
        {"伍分", 5},
        {"伍角", 50},
        {"壹元零壹分", 101},
        {"壹仟零壹元零壹分", 100101},
        // 壹拾 or 拾 at the head.
        {"壹拾元整", 1000},
        {"拾元整", 1000},
        {"拾万元整", 10000000},
        // The 零 is optional where a gap takes in the 万 or 元 digit and ends before 仟 or 角.
        {"壹拾万柒仟元整", 10700000},
        {"壹拾万零柒仟元整", 10700000},
        {"壹仟陆佰捌拾元叁角贰分", 168032},
        {"壹仟陆佰捌拾元零叁角贰分", 168032},
        {"壹万亿柒仟万元整", 100007000000000},
        {"壹万亿零柒仟万元整", 100007000000000},
        {"贰亿元伍角", 20000000050},
        // Required gaps.
        {"壹拾万零壹元整", 10000100},
        {"肆亿零叁仟元整", 40000300000},
        {"壹万亿零叁仟元整", 100000000300000},
        {"壹万零壹亿元整", 100010000000000},
        {"壹万亿元整", 100000000000000},
        {"贰亿元零伍分", 20000000005},
        {"玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分", 999999999999999},
    };
    for (const auto& [text, cents] : cases) {
        try {
            EXPECT_EQ(UpCaseToCents(text), cents) << text;
        } catch (const EUpCaseTextError& error) {
            ADD_FAILURE() << text << ": " << error.what();
        }
    }
}

struct RefusedCase {
    const char* Text;
    const char* Message;
};

TEST(UpCaseToCents, RefusesEverythingElseNamingTheFirstOffendingCharacter)
{
    const RefusedCase cases[] = {
        {"壹仟零零壹元整", "大写金额有误：第 4 个字“零”重复：连续的零只写一个。"},
        {"壹佰壹仟元整", "大写金额有误：第 4 个字“仟”次序不对。"},
        {"壹万壹仟万元整", "大写金额有误：第 5 个字“万”次序不对。"},
        {"壹仟壹元整", "大写金额有误：第 3 个字“壹”之前缺少“零”。"},
        {"壹元伍分", "大写金额有误：第 3 个字“伍”之前缺少“零”。"},
        {"肆亿叁仟元整", "大写金额有误：第 3 个字“叁”之前缺少“零”。"},
        {"壹元零伍角", "大写金额有误：第 3 个字“零”多余：两位之间没有零。"},
        {"壹壹元整", "大写金额有误：第 1 个字“壹”缺少单位。"},
        {"伍角伍", "大写金额有误：第 3 个字“伍”缺少单位。"},
        {"壹万仟元整", "大写金额有误：第 3 个字“仟”放错了位置。"},
        {"壹拾零万元整", "大写金额有误：第 4 个字“万”放错了位置：零之后应是数字。"},
        // A character of no uppercase amount, such as the everyday 十 for 拾.
        {"贰十元整", "大写金额有误：第 2 个字“十”不是大写金额用字。"},
        {"壹元伍十", "大写金额有误：第 4 个字“十”不是大写金额用字。"},
        {"壹拾零十元整", "大写金额有误：第 4 个字“十”不是大写金额用字。"},
        {"亿元整", "大写金额有误：第 1 个字“亿”之前缺少数字。"},
        {"零壹元整", "大写金额有误：第 1 个字“零”不能开头。"},
        {"伍分整", "大写金额有误：第 3 个字“整”放错了位置：金额已经结束。"},
        {"壹元", "大写金额有误：“元”之后缺少“整”。"},
        {"壹佰", "大写金额有误：缺少“元”。"},
        {"壹元整a", "大写金额有误：第 4 个字“a”放错了位置：金额已经结束。"},
        {"壹伍元整", "大写金额有误：第 1 个字“壹”缺少单位。"},
        {"壹仟万亿元整", "大写金额有误：第 1 个字“壹”超出范围：金额最大为 9999999999999.99 元。"},
        {"", "大写金额有误：没有金额。"},
        {"人民币", "大写金额有误：没有金额。"},
    };
    for (const auto& [text, message] : cases) {
        try {
            UpCaseToCents(text);
            ADD_FAILURE() << text << ": read without error";
        } catch (const EUpCaseTextError& error) {
            EXPECT_STREQ(error.what(), message) << text;
        }
    }
}

// What the conversion writes for the cents, unless it reads back to them.
std::string Misread(std::int64_t cents)
{
    const std::string text = AmountToUpCase(static_cast<double>(cents) / 100.0);
    try {
        if (const std::int64_t read = UpCaseToCents(text); read != cents)
            return text + " reads as " + std::to_string(read);
    } catch (const EUpCaseTextError& error) {
        return text + ": " + error.what();
    }
    return {};
}

TEST(UpCaseToCents, EveryTextOfTheConversionReadsBackToItsCents)
{
    constexpr std::int64_t largestCents = 999'999'999'999'999;
    for (std::int64_t cents = -1'000; cents <= 200'000; ++cents)
        ASSERT_EQ(Misread(cents), "") << cents;
    for (std::int64_t power = 10'000; power <= largestCents; power *= 10)
        for (std::int64_t cents = power - 1'000; cents <= std::min(power + 1'000, largestCents);
             ++cents)
            ASSERT_EQ(Misread(cents), "") << cents;
    // Every pattern of zero and non-zero digits over the 15 positions.
    for (std::uint32_t pattern = 0; pattern < (1u << 15); ++pattern) {
        std::int64_t cents = 0;
        for (int position = 0; position < 15; ++position)
            cents = cents * 10 + ((pattern >> position & 1) ? (position * 7 + 1) % 9 + 1 : 0);
        ASSERT_EQ(Misread(cents), "") << cents;
        ASSERT_EQ(Misread(-cents), "") << -cents;
    }
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<std::int64_t> anyCents(-largestCents, largestCents);
    for (int i = 0; i < 100'000; ++i) {
        const std::int64_t cents = anyCents(random);
        ASSERT_EQ(Misread(cents), "") << cents;
    }
}

}  // namespace
}  // namespace calculator
