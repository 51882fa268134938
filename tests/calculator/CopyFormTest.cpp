// The forms the copy buttons copy in, chosen in the tool window and remembered between runs.
#include "ToolsFixture.h"

#include "platform/LocaleSeparators.h"

#include <QCheckBox>
#include <QClipboard>

namespace {

class CopyFormTest : public ToolsFixture {
protected:
    QString Copied(const char* button)
    {
        // Clearing first makes sure the returned text came from this click and not from an earlier
        // copy.
        QGuiApplication::clipboard()->clear();
        Find<QPushButton>(QString::fromLatin1(button))->click();
        return QGuiApplication::clipboard()->text();
    }
    QCheckBox* Option(const char* name) const { return Find<QCheckBox>(QString::fromLatin1(name)); }
};

TEST_F(CopyFormTest, PlainUntilAFormIsChosenThenEveryCopyButtonCopiesIt)
{
    Start();
    Calculate(QStringLiteral("-1234.5"));
    // Before any option is chosen, SpTBXButton1 copies the plain two-decimal result and
    // SpTBXButton2 the plain uppercase amount.
    EXPECT_EQ(Copied("SpTBXButton1"), "-1234.50");
    EXPECT_EQ(Copied("SpTBXButton2"), "负壹仟贰佰叁拾肆元伍角");

    OpenTools();
    Option("UpCaseWithRenminbi")->click();
    EXPECT_EQ(Copied("SpTBXButton1"), "-1234.50") << "each form on its own";
    EXPECT_EQ(Copied("SpTBXButton2"), "人民币负壹仟贰佰叁拾肆元伍角");
    Option("ResultWithYuanSign")->click();
    EXPECT_EQ(Copied("SpTBXButton1"), "-¥1,234.50");
    // The yuan sign and the grouping apply only to what is copied; the result field keeps the
    // plain amount.
    EXPECT_EQ(Result()->selectedText(), "-1234.50") << "the field shows the plain amount";
    // The tape's copy buttons follow the same chosen forms.
    EXPECT_EQ(Copied("TapeCopyResult"), "-¥1,234.50");
    EXPECT_EQ(Copied("TapeCopyUpCase"), "人民币负壹仟贰佰叁拾肆元伍角");

    Calculate(QStringLiteral("1234567.891"));
    // 1234567.891 is rounded to 1234567.89 before the digits are grouped.
    EXPECT_EQ(Copied("SpTBXButton1"), "¥1,234,567.89");
}

TEST_F(CopyFormTest, TheChosenFormsAreRememberedBetweenRuns)
{
    Start();
    OpenTools();
    Option("ResultWithYuanSign")->click();
    // The window is destroyed and started again, so the option must be read back from stored
    // settings.
    window.reset();
    Start();
    EXPECT_TRUE(Option("ResultWithYuanSign")->isChecked());
    EXPECT_FALSE(Option("UpCaseWithRenminbi")->isChecked());
    Calculate(QStringLiteral("1000"));
    EXPECT_EQ(Copied("SpTBXButton1"), "¥1,000.00");
    EXPECT_EQ(Copied("SpTBXButton2"), "壹仟元整");

    // Unchecking is stored too, as the next start shows.
    Option("ResultWithYuanSign")->click();
    window.reset();
    Start();
    EXPECT_FALSE(Option("ResultWithYuanSign")->isChecked());
}

// Under a decimal comma the points group the thousands.
TEST_F(CopyFormTest, UnderADecimalCommaThePointsGroup)
{
    // For this test the scope sets the decimal separator to a comma. The input 1234,5 is read with
    // it, and the grouping in the copy switches to points.
    const platform::DecimalSeparatorScope comma(',');
    Start();
    OpenTools();
    Option("ResultWithYuanSign")->click();
    Calculate(QStringLiteral("1234,5"));
    EXPECT_EQ(Result()->text(), "1234,50");
    EXPECT_EQ(Copied("SpTBXButton1"), "¥1.234,50");
}

}  // namespace
