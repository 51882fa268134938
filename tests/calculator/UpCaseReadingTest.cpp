/*
 * Tests UpCaseToCents, which reads an uppercase amount into signed cents or throws
 * EUpCaseTextError with a message that names the first offending character or byte. The first
 * tables pair accepted texts with their cents and refused texts with their exact messages,
 * including traditional forms and broken UTF-8. The last test turns round: each text that
 * AmountToUpCase writes for the sweeps from UpCaseSweeps.h must read back to the cents it was
 * written from. Every check catches the error itself, so a wrong throw or a missing one becomes a
 * failure for that case and the remaining cases still run.
 */
#include "calculator/UpCaseReading.h"

#include "UpCaseSweeps.h"
#include "calculator/UpCaseAmount.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace calculator {
namespace {

// Cents are signed: 负伍元整 must read as -500.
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
        {"零元正", 0},
        {"人民币零圆整", 0},
        {"贰亿元零伍分", 20000000005},
        {"玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分", 999999999999999},
    };
    // Catching the error turns it into a failure that carries its message, and the loop goes on
    // through the remaining cases.
    for (const auto& [text, cents] : cases) {
        try {
            EXPECT_EQ(UpCaseToCents(text), cents) << text;
        } catch (const EUpCaseTextError& error) {
            ADD_FAILURE() << text << ": " << error.what();
        }
    }
}

// The message is compared in full with EXPECT_STREQ, so its wording, positions and spaces must
// match exactly.
struct RefusedCase {
    const char* Text;
    const char* Message;
};

TEST(UpCaseToCents, RefusesEverythingElseNamingTheFirstOffendingCharacter)
{
    // Positions count characters, not bytes: in 壹仟零零壹元整 the second 零 is character 4, although in
    // UTF-8 it starts at byte 10.
    const RefusedCase cases[] = {
        {"壹仟零零壹元整", "大写金额有误：第 4 个字“零”重复：连续的零只写一个。"},
        {"壹佰壹仟元整", "大写金额有误：第 4 个字“仟”次序不对。"},
        {"壹万壹仟万元整", "大写金额有误：第 5 个字“万”次序不对。"},
        {"壹仟壹元整", "大写金额有误：第 3 个字“壹”之前缺少“零”。"},
        {"壹元伍分", "大写金额有误：第 3 个字“伍”之前缺少“零”。"},
        {"壹元零伍角", "大写金额有误：第 3 个字“零”多余：两位之间没有零。"},
        // 拾 stands for 壹拾 only at the head: 壹佰拾元整 is no 110.
        {"壹佰拾元整", "大写金额有误：第 3 个字“拾”放错了位置。"},
        {"负壹万拾元整", "大写金额有误：第 4 个字“拾”放错了位置。"},
        {"拾拾元整", "大写金额有误：第 2 个字“拾”放错了位置。"},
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
        {"壹元整伍", "大写金额有误：第 4 个字“伍”放错了位置：金额已经结束。"},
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

// Same pattern as the loops above, for the tests that follow.
void ExpectRead(const ReadCase& c)
{
    try {
        EXPECT_EQ(UpCaseToCents(c.Text), c.Cents) << c.Text;
    } catch (const EUpCaseTextError& error) {
        ADD_FAILURE() << c.Text << ": " << error.what();
    }
}

void ExpectRefused(const RefusedCase& c)
{
    try {
        UpCaseToCents(c.Text);
        ADD_FAILURE() << c.Text << ": read without error";
    } catch (const EUpCaseTextError& error) {
        EXPECT_STREQ(error.what(), c.Message) << c.Text;
    }
}

// The text with every simplified character that has a traditional form in that form.
std::string Traditional(std::string text)
{
    // After each replace the search resumes at the same spot, which now holds the traditional
    // form, so it moves on to the next match; characters with no entry, such as 元 and 人民, stay as
    // they are.
    static const std::pair<std::string, std::string> forms[] = {
        {"贰", "貳"}, {"叁", "參"}, {"陆", "陸"}, {"万", "萬"},
        {"亿", "億"}, {"圆", "圓"}, {"币", "幣"}, {"负", "負"}};
    for (const auto& [simplified, traditional] : forms)
        for (std::size_t at = text.find(simplified); at != std::string::npos;
             at = text.find(simplified, at))
            text.replace(at, simplified.size(), traditional);
    return text;
}

TEST(UpCaseToCents, TraditionalFormsReadAsTheSimplifiedOnesMixedOrNot)
{
    // The digit separator splits yuan from cents: 2345678901'23 is 2345678901.23 yuan.
    const ReadCase cases[] = {
        {"人民幣貳拾參億肆仟伍佰陸拾柒萬捌仟玖佰零壹圓貳角參分", 2345678901'23},
        {"人民币貳萬亿零叁仟元正", 2000000003000'00},
        {"負陸圓整", -600},
        {"零圓整", 0},
        {"拾萬零壹元整", 100001'00},
    };
    for (const ReadCase& c : cases)
        ExpectRead(c);
    // The same rules of order, and the messages name the characters as written.
    const RefusedCase refused[] = {
        {"參參元整", "大写金额有误：第 1 个字“參”缺少单位。"},
        {"壹萬貳仟萬元整", "大写金额有误：第 5 个字“萬”次序不对。"},
        {"億元整", "大写金额有误：第 1 个字“億”之前缺少数字。"},
        {"貳圓", "大写金额有误：“元”之后缺少“整”。"},
        {"陸拾零萬元整", "大写金额有误：第 4 个字“萬”放错了位置：零之后应是数字。"},
    };
    for (const RefusedCase& c : refused)
        ExpectRefused(c);
    // Each text comes from CentsToUpCase, gets the 人民币 prefix, and is then put into traditional
    // forms, so -234567890123 cents also turns 负 into 負. The string from Traditional lives until
    // the end of this statement, which covers the ExpectRead call that uses its pointer.
    for (const std::int64_t cents : {-2'345'678'901'23LL, 3'020'600'00LL, 2'000'000'003'000'00LL})
        ExpectRead({Traditional("人民币" + CentsToUpCase(cents)).c_str(), cents});
}

TEST(UpCaseToCents, TheZeroBeforeThousandsMayBeLeftOutAfterAWholeZeroWanGroup)
{
    // 肆亿叁仟元整 is 400003000 yuan: 亿 is followed by a zero 万 group, and the 零 before 仟 may be left
    // out or kept.
    const ReadCase cases[] = {
        {"肆亿叁仟元整", 400003000'00},
        {"壹亿壹仟元整", 100001000'00},
        {"壹万亿叁仟元整", 1000000003000'00},
        {"壹拾亿柒仟伍佰元伍角", 1000007500'50},
        // As the conversion writes them.
        {"肆亿零叁仟元整", 400003000'00},
        {"壹万亿零叁仟元整", 1000000003000'00},
    };
    for (const ReadCase& c : cases)
        ExpectRead(c);
    // Elsewhere the gap still needs its 零.
    const RefusedCase refused[] = {
        {"肆亿叁佰元整", "大写金额有误：第 3 个字“叁”之前缺少“零”。"},
        {"肆亿叁拾万元整", "大写金额有误：第 3 个字“叁”之前缺少“零”。"},
    };
    for (const RefusedCase& c : refused)
        ExpectRefused(c);
}

TEST(UpCaseToCents, ACharacterOfNoAmountIsNamedAsSuchWhereverItStands)
{
    // The cases expect a foreign character to be reported even when an order fault comes first:
    // 壹壹元十整 would fail at character 1 for its missing unit, yet the message names 十 at character
    // 4.
    const RefusedCase cases[] = {
        {"X壹元整", "大写金额有误：第 1 个字“X”不是大写金额用字。"},
        {"壹佰X", "大写金额有误：第 3 个字“X”不是大写金额用字。"},
        {"壹元X", "大写金额有误：第 3 个字“X”不是大写金额用字。"},
        {"壹元整a", "大写金额有误：第 4 个字“a”不是大写金额用字。"},
        {"壹仟零 壹元整", "大写金额有误：第 4 个字“ ”不是大写金额用字。"},
        // Before a fault of order, and the first of two.
        {"壹壹元十整", "大写金额有误：第 4 个字“十”不是大写金额用字。"},
        {"貳〇元整X", "大写金额有误：第 2 个字“〇”不是大写金额用字。"},
        // A character of some amount is never called foreign.
        {"负负壹元整", "大写金额有误：第 2 个字“负”放错了位置。"},
        {"壹民元整", "大写金额有误：第 2 个字“民”放错了位置。"},
    };
    for (const RefusedCase& c : cases)
        ExpectRefused(c);
}

TEST(UpCaseToCents, AZeroAmountNeedsItsZheng)
{
    // 零元 alone still needs its 整, and 零 may not open an amount that has 角 or 分.
    const RefusedCase cases[] = {
        {"零元", "大写金额有误：“元”之后缺少“整”。"},
        {"人民币零元", "大写金额有误：“元”之后缺少“整”。"},
        {"零圆", "大写金额有误：“元”之后缺少“整”。"},
        {"零元伍角", "大写金额有误：第 1 个字“零”不能开头。"},
        {"零元整伍", "大写金额有误：第 4 个字“伍”在零元整之后多余。"},
    };
    for (const RefusedCase& c : cases)
        ExpectRefused(c);
}

TEST(UpCaseToCents, TextThatIsNotUtf8IsRefusedAtItsFirstBadByte)
{
    // Byte positions start at 1: 壹元整 is 9 bytes, so the cut sequence after it is at byte 10, and
    // the stray continuation byte after 壹 is at byte 4.
    const RefusedCase cases[] = {
        {"\xe5#\xb9元整",
         "大写金额有误：第 1 个字节不是有效的 UTF-8 文本 / not valid UTF-8 at byte 1"},
        {"壹元整\xe5\xb9",
         "大写金额有误：第 10 个字节不是有效的 UTF-8 文本 / not valid UTF-8 at byte 10"},
        {"壹\x80元整",
         "大写金额有误：第 4 个字节不是有效的 UTF-8 文本 / not valid UTF-8 at byte 4"},
        // An overlong form, a surrogate, a code beyond U+10FFFF, a lead byte no form has.
        {"\xc0\xae", "大写金额有误：第 1 个字节不是有效的 UTF-8 文本 / not valid UTF-8 at byte 1"},
        {"壹\xed\xa0\x80",
         "大写金额有误：第 4 个字节不是有效的 UTF-8 文本 / not valid UTF-8 at byte 4"},
        {"\xf4\x90\x80\x80",
         "大写金额有误：第 1 个字节不是有效的 UTF-8 文本 / not valid UTF-8 at byte 1"},
        {"X\xff", "大写金额有误：第 2 个字节不是有效的 UTF-8 文本 / not valid UTF-8 at byte 2"},
        // Four bytes of UTF-8 are one character.
        {"壹\xf0\x9f\x98\x80", "大写金额有误：第 2 个字“\xf0\x9f\x98\x80”不是大写金额用字。"},
    };
    for (const RefusedCase& c : cases)
        ExpectRefused(c);
}

// What the conversion writes for the cents, unless it reads back to them.
std::string Misread(std::int64_t cents)
{
    // The text goes through the double entry at cents / 100.0; 15-digit cents stay below 2^53, so
    // each whole cent count is exact before the division and the conversion's rounding has to land
    // back on the same cents.
    const std::string text = AmountToUpCase(static_cast<double>(cents) / 100.0);
    try {
        // A text that reads as other cents and a text that is refused are both reported; the first
        // case also shows what was read.
        if (const std::int64_t read = UpCaseToCents(text); read != cents)
            return text + " reads as " + std::to_string(read);
    } catch (const EUpCaseTextError& error) {
        return text + ": " + error.what();
    }
    return {};
}

// The amounts of every pattern of zero digits over the 15 positions, and their negatives.
std::vector<std::int64_t> CentsOfEveryPattern()
{
    // 2^15 = 32768 patterns with shift 7, each also negated, for 65536 amounts.
    std::vector<std::int64_t> amounts;
    for (std::uint32_t pattern = 0; pattern < (1u << 15); ++pattern) {
        amounts.push_back(sweeps::CentsOfPattern(pattern, 7));
        amounts.push_back(-sweeps::CentsOfPattern(pattern, 7));
    }
    return amounts;
}

std::vector<std::int64_t> AnyCents(int count)
{
    // A fixed seed gives the same amounts on every run, so a fault that FirstFault reports can be
    // repeated.
    std::mt19937_64 random(20240611);
    // Uniform over the whole field, both signs, up to 999999999999999 cents.
    std::uniform_int_distribution<std::int64_t> anyCents(-sweeps::LargestCents,
                                                         sweeps::LargestCents);
    std::vector<std::int64_t> amounts;
    for (int i = 0; i < count; ++i)
        amounts.push_back(anyCents(random));
    return amounts;
}

TEST(UpCaseToCents, EveryTextOfTheConversionReadsBackToItsCents)
{
    // Starting at -1000 also covers zero and small negative amounts.
    EXPECT_EQ(sweeps::FirstFault(sweeps::CentsFromTo(-1'000, 200'000), Misread), "");
    EXPECT_EQ(sweeps::FirstFault(sweeps::CentsAroundPowersOfTen(), Misread), "");
    EXPECT_EQ(sweeps::FirstFault(CentsOfEveryPattern(), Misread), "");
    // FirstFault gives "cents: fault" for the first amount that fails, or an empty string when
    // every amount reads back.
    EXPECT_EQ(sweeps::FirstFault(AnyCents(100'000), Misread), "");
}

}  // namespace
}  // namespace calculator
