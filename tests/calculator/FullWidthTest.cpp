#include "calculator/FullWidth.h"

#include <gtest/gtest.h>

namespace calculator {
namespace {

TEST(NarrowFullWidth, ReadsFullWidthFormsAsAsciiAndKeepsEverythingElse)
{
    struct Case {
        const char* Typed;
        const char* Read;
    };
    const Case cases[] = {
        {"（１２３＋４５６）＊２", "(123+456)*2"},
        {"max(1，2)", "max(1,2)"},
        {"　1　+\t2", " 1 +\t2"},
        {"！", "!"},     // U+FF01, the first form
        {"＿｀", "_`"},  // U+FF3F and U+FF40, on either side of the lead byte's change
        {"～", "~"},     // U+FF5E, the last form
        {"\xEF\xBC\x80\xEF\xBD\x9F", "\xEF\xBC\x80\xEF\xBD\x9F"},  // U+FF00 and U+FF5F
        {"壹元、ｘ：＝５", "壹元、x:=5"},
        {"1\xEF\xBC", "1\xEF\xBC"},  // a cut sequence stays as it is
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NarrowFullWidth(c.Typed), c.Read) << c.Typed;
}

}  // namespace
}  // namespace calculator
