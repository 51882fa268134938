#include "calculator/TypedForms.h"

#include <gtest/gtest.h>

namespace calculator {
namespace {

TEST(NarrowTypedForms, ReadsInputMethodFormsAsAsciiAndKeepsEverythingElse)
{
    struct Case {
        const char* Typed;
        const char* Read;
        char DecimalMark = '.';
    };
    const Case cases[] = {
        {"（１２３＋４５６）＊２", "(123+456)*2"},
        {"max(1，2)", "max(1,2)"},
        {"　1　+\t2\xC2\xA0", " 1 +\t2 "},  // the ideographic and the no-break space
        {"！", "!"},                        // U+FF01, the first form
        {"＿｀", "_`"},  // U+FF3F and U+FF40, on either side of the lead byte's change
        {"～", "~"},     // U+FF5E, the last form
        {"\xEF\xBC\x80\xEF\xBD\x9F", "\xEF\xBC\x80\xEF\xBD\x9F"},  // U+FF00 and U+FF5F
        {"壹元、ｘ：＝５", "壹元、x:=5"},
        {"1\xEF\xBC", "1\xEF\xBC"},  // a cut sequence stays as it is
        {"", ""},
        // The decimal mark of the Chinese punctuation mode, before a digit only.
        {"1234。5*2", "1234.5*2"},
        {"+。5", "+.5"},
        {"1。５", "1.5"},
        {"1．5", "1.5"},
        {"1。5", "1,5", ','},
        {"1．5", "1,5", ','},
        {"算完了。", "算完了。"},
        {"1．", "1."},
        {"12×3÷4", "12*3/4"},
        {"5\xE2\x88\x92"
         "2",
         "5-2"},  // the minus sign U+2212
        // A currency sign before a number is left out; the ASCII $ stays the hexadecimal prefix.
        {"￥100*2", "100*2"},
        {"¥1。5", "1.5"},
        {"＄１０", "10"},
        {"＄.5", ".5"},
        {"$10", "$10"},
        {"＄ff", "$ff"},
        {"￥", "￥"},
        {"¥x", "¥x"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NarrowTypedForms(c.Typed, c.DecimalMark), c.Read) << c.Typed;
}

}  // namespace
}  // namespace calculator
