/*
 * Checks the two string helpers behind the copy options. WithYuanSign groups the integer digits of
 * a two-decimal amount by thousands and puts the sign after any minus. WithRenminbi puts its
 * prefix before an uppercase amount.
 */
#include "calculator/CopyForms.h"

#include <gtest/gtest.h>

namespace calculator {
namespace {

TEST(CopyForms, TheAmountGroupedByThousandsBehindTheYuanSign)
{
    struct Case {
        const char* TwoDecimals;
        char Separator;
        const char* Copied;
    };
    // A text that is not digits, the given separator and exactly two decimals comes back
    // unchanged. Examples are an empty string, one decimal, a stray letter, the other separator or
    // no integer digits.
    const Case cases[] = {
        {"1234.50", '.', "¥1,234.50"},
        {"-1234.50", '.', "-¥1,234.50"},
        {"0.05", '.', "¥0.05"},
        {"999.00", '.', "¥999.00"},
        {"1000.00", '.', "¥1,000.00"},
        {"123456789012.34", '.', "¥123,456,789,012.34"},
        {"-100000.00", '.', "-¥100,000.00"},
        {"1234,50", ',', "¥1.234,50"},
        {"", '.', ""},
        {"1234.5", '.', "1234.5"},
        {"12a4.50", '.', "12a4.50"},
        {"1234,50", '.', "1234,50"},
        {"-.50", '.', "-.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WithYuanSign(c.TwoDecimals, c.Separator), c.Copied) << c.TwoDecimals;
}

TEST(CopyForms, RenminbiBeforeTheUppercase)
{
    EXPECT_EQ(WithRenminbi("贰仟捌佰伍拾肆元伍角"), "人民币贰仟捌佰伍拾肆元伍角");
    EXPECT_EQ(WithRenminbi("负伍元整"), "人民币负伍元整");
    // An empty uppercase text gets no prefix.
    EXPECT_EQ(WithRenminbi(""), "");
}

}  // namespace
}  // namespace calculator
