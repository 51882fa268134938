// Checking an uppercase amount in the tool window, against the result the main window shows.
#include "ToolsFixture.h"

#include <QLabel>
#include <QMenu>

namespace {

// Helpers for the check page of the tool window, each control found by its object name in the
// fixture's main window.
class UpCaseCheckTest : public ToolsFixture {
protected:
    // Pastes the text over whatever the box holds.
    void Check(const QString& text)
    {
        // Selecting all first makes insert replace the whole text instead of adding at the cursor,
        // and insert edits the box as a paste would.
        auto* box = Find<QLineEdit>(QStringLiteral("CheckText"));
        box->selectAll();
        box->insert(text);
    }
    // Both labels are read straight after Check with no waiting, so the tests rely on the edit
    // updating them at once.
    QString Amount() const { return Find<QLabel>(QStringLiteral("CheckAmount"))->text(); }
    QString Match() const { return Find<QLabel>(QStringLiteral("CheckMatch"))->text(); }
};

TEST_F(UpCaseCheckTest, SaysTheAmountOrWhatIsWrongAndWhetherItMatchesTheResult)
{
    struct Case {
        const char* Text;
        const char* Amount;
        const char* Match;
    };
    const Case cases[] = {
        {"人民币贰仟捌佰伍拾肆元伍角", "2854.50", "2854.50，相符"},
        {"  贰仟捌佰伍拾肆圆伍角正 ", "2854.50", "2854.50，相符"},
        {"貳仟捌佰伍拾肆圓伍角", "2854.50", "2854.50，相符"},
        {"贰仟捌佰伍拾叁元伍角", "2853.50", "2854.50，不相符"},
        {"负贰仟捌佰伍拾肆元伍角", "-2854.50", "2854.50，不相符"},
        {"肆亿叁佰元整", "大写金额有误：第 3 个字“叁”之前缺少“零”。", "2854.50"},
        {"壹元", "大写金额有误：“元”之后缺少“整”。", "2854.50"},
        {"壹佰X", "大写金额有误：第 3 个字“X”不是大写金额用字。", "2854.50"},
        {"", "", "2854.50"},
    };
    Start();
    // 3000 - 97*3/2 = 3000 - 145.5 = 2854.50, the result that every case below is matched against.
    Calculate(QStringLiteral("(1000*3)-(100-3)*3/2"));
    // Entry 10 of the popup opens the tool window on its check page, which is index 1 of
    // ToolPages.
    Find<QMenu>(QStringLiteral("PopupMenu1"))->actions().at(10)->trigger();  // 核对大写
    ASSERT_TRUE(Tools()->isVisible());
    EXPECT_EQ(Find<QTabWidget>(QStringLiteral("ToolPages"))->currentIndex(), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text);
        Check(QString::fromUtf8(c.Text));
        EXPECT_EQ(Amount(), QString::fromUtf8(c.Amount));
        EXPECT_EQ(Match(), QString::fromUtf8(c.Match));
    }
}

// The check follows the result: a new 计算, a cleared window.
TEST_F(UpCaseCheckTest, ANewResultIsCheckedAtOnce)
{
    Start();
    OpenTools();
    Check(QStringLiteral("壹拾万零柒仟元整"));
    EXPECT_EQ(Amount(), "107000.00");
    // No 计算 has run yet, so the text is read to an amount but there is no result to compare it
    // with.
    EXPECT_EQ(Match(), "没有结果可以核对");
    Calculate(QStringLiteral("107000"));
    EXPECT_EQ(Match(), "107000.00，相符");
    Calculate(QStringLiteral("107000.01"));
    EXPECT_EQ(Match(), "107000.01，不相符");
    Find<QPushButton>(QStringLiteral("SpTBXButton4"))->click();  // 清除表达式
    EXPECT_EQ(Match(), "没有结果可以核对");
}

}  // namespace
