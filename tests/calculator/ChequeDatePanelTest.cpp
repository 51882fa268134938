// The uppercase date of a bill in the tool window: today's at first, any other chosen, copied.
#include "ToolsFixture.h"

#include "calculator/ChequeDate.h"

#include <QClipboard>
#include <QDateEdit>
#include <QMenu>

namespace {

class ChequeDatePanelTest : public ToolsFixture {
protected:
    // Widgets are looked up by object name, so renaming ChequeDate or ChequeDateUpCase in the
    // window breaks these tests.
    QDateEdit* Date() const { return Find<QDateEdit>(QStringLiteral("ChequeDate")); }
    QString UpCase() const { return Find<QLineEdit>(QStringLiteral("ChequeDateUpCase"))->text(); }
};

// Builds today's expected text with the library function itself, so the test follows the real
// clock. QDate months and days are positive, so the casts keep their values.
QString TodayUpCase()
{
    const QDate today = QDate::currentDate();
    return QString::fromStdString(calculator::ChequeDateText(
        today.year(), static_cast<unsigned>(today.month()), static_cast<unsigned>(today.day())));
}

TEST_F(ChequeDatePanelTest, TodayFirstThenAnyDateByTheBanksRules)
{
    Start();
    // The twelfth action of the main popup menu opens the tools; the test depends on that position
    // in the menu.
    Find<QMenu>(QStringLiteral("PopupMenu1"))->actions().at(11)->trigger();  // 票据日期
    ASSERT_TRUE(Tools()->isVisible());
    // The tools must open on the page at index 2, which holds the cheque-date widgets.
    EXPECT_EQ(Find<QTabWidget>(QStringLiteral("ToolPages"))->currentIndex(), 2);
    EXPECT_EQ(Date()->date(), QDate::currentDate());
    EXPECT_EQ(UpCase(), TodayUpCase());

    struct Case {
        QDate Date;
        const char* UpCase;
    };
    const Case cases[] = {
        {{2026, 1, 15}, "贰零贰陆年零壹月壹拾伍日"}, {{2026, 10, 20}, "贰零贰陆年零壹拾月零贰拾日"},
        {{2026, 3, 10}, "贰零贰陆年叁月零壹拾日"},   {{2026, 11, 30}, "贰零贰陆年壹拾壹月零叁拾日"},
        {{2024, 2, 29}, "贰零贰肆年零贰月贰拾玖日"}, {{9999, 12, 31}, "玖玖玖玖年壹拾贰月叁拾壹日"},
    };
    for (const Case& c : cases) {
        // Setting the date must refresh the uppercase field at once, with no button pressed.
        Date()->setDate(c.Date);
        EXPECT_EQ(UpCase(), QString::fromUtf8(c.UpCase)) << c.UpCase;
    }
    Button("DateToday")->click();
    EXPECT_EQ(UpCase(), TodayUpCase());
}

TEST_F(ChequeDatePanelTest, TheDateIsTypedAndCopied)
{
    Start();
    OpenTools();
    Find<QTabWidget>(QStringLiteral("ToolPages"))->setCurrentIndex(2);
    Date()->setFocus();
    // Home moves to the start of the field, so the typed characters replace the date from its
    // first section on.
    QTest::keyClick(Date(), Qt::Key_Home);
    QTest::keyClicks(Date(), QStringLiteral("2026-02-01"));
    EXPECT_EQ(Date()->date(), QDate(2026, 2, 1));
    Button("DateCopy")->click();
    // The copy button puts the uppercase text of the typed date on the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "贰零贰陆年零贰月零壹日");
}

}  // namespace
