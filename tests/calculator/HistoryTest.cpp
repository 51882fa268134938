// The expression box's own undo/redo history, driven through its keys and its menu.
#include "WindowFixture.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>

namespace {

class HistoryTest : public WindowFixture {
protected:
    void SetUp() override
    {
        // The base setup runs first so the expression box and the window exist.
        WindowFixture::SetUp();
        // The box takes Ctrl+Z and Ctrl+Y only while it has the focus, so every test starts with
        // it focused.
        expression->setFocus();
    }

    // Each key click is one change of the box and is recorded as one entry.
    void Type(const QString& text) { QTest::keyClicks(expression, text); }
    void Undo() { QTest::keyClick(expression, Qt::Key_Z, Qt::ControlModifier); }
    void Redo() { QTest::keyClick(expression, Qt::Key_Y, Qt::ControlModifier); }
    QString Text() const { return expression->toPlainText(); }

    // The enabled states of Undo and Redo as the menu shows them when it opens.
    std::pair<bool, bool> MenuStates()
    {
        const QPoint at(10, 10);
        QContextMenuEvent request(QContextMenuEvent::Mouse, at,
                                  expression->viewport()->mapToGlobal(at));
        // Sending the context-menu event opens the box's popup, which activePopupWidget then
        // returns.
        QApplication::sendEvent(expression->viewport(), &request);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            ADD_FAILURE() << "no menu opened";
            // Reported as a test failure instead of reading the actions of a null menu.
            return {};
        }
        const QList<QAction*> items = menu->actions();
        // Closed so that it does not stay the active popup for the steps that follow.
        menu->close();
        return {items.at(0)->isEnabled(), items.at(1)->isEnabled()};
    }
};

TEST_F(HistoryTest, UndoWalksBackAndRedoReturnsToTheNewestEntry)
{
    // Typing abc records three entries: a, ab and abc.
    Type(QStringLiteral("abc"));
    Undo();
    EXPECT_EQ(Text(), "ab");
    Undo();
    EXPECT_EQ(Text(), "a");
    Redo();
    EXPECT_EQ(Text(), "ab");
    Redo();
    EXPECT_EQ(Text(), "abc");
    // A third Redo stays on the newest entry.
    Redo();
    EXPECT_EQ(Text(), "abc");
}

TEST_F(HistoryTest, ReturningToTheEntryBeforeTheCurrentOneIsNotRecorded)
{
    Type(QStringLiteral("12"));
    // The box goes back to 1, which equals the entry before the current one, so the index stays on
    // the slot of 12.
    QTest::keyClick(expression, Qt::Key_Backspace);
    ASSERT_EQ(Text(), "1");
    Undo();  // from "12" to "1": nothing to see
    EXPECT_EQ(Text(), "1");
    Redo();
    EXPECT_EQ(Text(), "12");
}

TEST_F(HistoryTest, UndoPastTheFirstEntryWrapsToTheLastSlot)
{
    Type(QStringLiteral("abc"));
    for (int i = 0; i < 3; ++i)
        Undo();
    // The wrap lands on a slot that was never written, so the box is empty.
    EXPECT_EQ(Text(), "");
    // From the last slot, Redo passes through slots 0 to 2 and then stops at the mark.
    for (const char* expected : {"a", "ab", "abc", "abc"}) {
        Redo();
        EXPECT_EQ(Text(), expected);
    }
}

TEST_F(HistoryTest, TheFortySecondChangeOverwritesTheFirst)
{
    Type(QString(42, QLatin1Char('x')));
    for (int i = 0; i < 40; ++i)
        Undo();
    // Forty undos from slot 0 wrap round the ring and end on slot 1, which holds the second
    // change.
    EXPECT_EQ(Text(), "xx");
    // One more Undo reaches slot 0, where the forty-second change replaced the first.
    Undo();
    EXPECT_EQ(Text(), QString(42, QLatin1Char('x')));
}

TEST_F(HistoryTest, TypingAfterUndoDropsTheRedoEntriesAndOverwritesTheNextSlot)
{
    Type(QStringLiteral("abc"));
    Undo();
    Undo();
    Type(QStringLiteral("d"));  // the caret stands at the end after an undo
    EXPECT_EQ(Text(), "ad");
    // Typing made ad the mark, so Redo has nothing after it.
    Redo();
    EXPECT_EQ(Text(), "ad");
    Undo();
    EXPECT_EQ(Text(), "a");
    Redo();
    EXPECT_EQ(Text(), "ad");
}

TEST_F(HistoryTest, ClearIsRecordedUnlessTheEntryBeforeIsAlreadyEmpty)
{
    Type(QStringLiteral("a"));
    // Button 4 clears the box, and the clear is recorded as an empty entry.
    Button(4)->click();
    Type(QStringLiteral("b"));
    Button(4)->click();  // the entry before "b" is the first clear's: not recorded
    Undo();
    // The second clear was not recorded, so one Undo reaches the first clear's empty entry and the
    // next reaches a.
    EXPECT_EQ(Text(), "");
    Undo();
    EXPECT_EQ(Text(), "a");
}

TEST_F(HistoryTest, ClearingAnEmptyBoxIsNoChangeAndKeepsRedo)
{
    Type(QStringLiteral("a"));
    Undo();
    ASSERT_EQ(Text(), "");
    // Clearing a box that is already empty records nothing, so the redo to a survives.
    Button(4)->click();
    Redo();
    EXPECT_EQ(Text(), "a");
}

TEST_F(HistoryTest, UndoAndRedoBeforeAnyTypingDoNothing)
{
    Undo();
    Redo();
    EXPECT_EQ(Text(), "");
    Type(QStringLiteral("ab"));
    Undo();
    EXPECT_EQ(Text(), "a");
    Redo();
    EXPECT_EQ(Text(), "ab");
}

TEST_F(HistoryTest, UndoAndRedoLeaveTheResultFieldsAlone)
{
    // The result fields are set directly, with no calculation, so only Undo and Redo could change
    // them.
    result->setText(QStringLiteral("2854.50"));
    resultUpCase->setText(QStringLiteral("贰仟捌佰伍拾肆元伍角"));
    Type(QStringLiteral("12"));
    Undo();
    Redo();
    EXPECT_EQ(result->text(), "2854.50");
    EXPECT_EQ(resultUpCase->text(), "贰仟捌佰伍拾肆元伍角");
}

TEST_F(HistoryTest, MenuOffersUndoAndRedoFirstEnabledWhenAvailable)
{
    using States = std::pair<bool, bool>;
    // With nothing typed, both items are disabled.
    EXPECT_EQ(MenuStates(), States(false, false));
    Type(QStringLiteral("ab"));
    EXPECT_EQ(MenuStates(), States(true, false));
    Undo();
    EXPECT_EQ(MenuStates(), States(true, true));
    Redo();
    EXPECT_EQ(MenuStates(), States(true, false));

    // The window's popup menu named PopupMenu1 carries the Undo and Redo actions first, with their
    // texts and shortcuts.
    const auto* menu = window.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    ASSERT_GE(menu->actions().size(), 2);
    const QAction* undo = menu->actions().at(0);
    const QAction* redo = menu->actions().at(1);
    EXPECT_EQ(undo->text(), "&U撤销");
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_Z));
    EXPECT_EQ(redo->text(), "&R恢复");
    EXPECT_EQ(redo->shortcut(), QKeySequence(Qt::ControlModifier | Qt::Key_Y));
}

TEST_F(HistoryTest, MenuItemsUndoAndRedo)
{
    Type(QStringLiteral("ab"));
    auto* menu = window.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(menu, nullptr);
    // Triggering the actions directly undoes and redoes without any key press or focus change.
    menu->actions().at(0)->trigger();
    EXPECT_EQ(Text(), "a");
    menu->actions().at(1)->trigger();
    EXPECT_EQ(Text(), "ab");
}

// Ctrl+Z and Ctrl+Y belong to the box only while it has the focus, and it keeps them even
// when there is nothing to undo or redo; elsewhere they reach the window's own shortcuts.
TEST_F(HistoryTest, KeysActOnlyInTheFocusedBoxAndAreAlwaysConsumedThere)
{
    int windowShortcuts = 0;
    // A window-level action on the same two shortcuts counts how often the keys get past the box.
    QAction probe;
    probe.setShortcuts({QKeySequence(Qt::ControlModifier | Qt::Key_Z),
                        QKeySequence(Qt::ControlModifier | Qt::Key_Y)});
    QObject::connect(&probe, &QAction::triggered, [&] { ++windowShortcuts; });
    window.addAction(&probe);

    Undo();
    Redo();
    // With the box focused and nothing to undo or redo, the keys are still taken by the box, so
    // the count stays at zero.
    EXPECT_EQ(windowShortcuts, 0);

    Type(QStringLiteral("ab"));
    QPushButton* elsewhere = Button(1);
    elsewhere->setFocus();
    // From another widget, Ctrl+Z leaves the box's text alone and reaches the window action once.
    QTest::keyClick(elsewhere, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Text(), "ab");
    EXPECT_EQ(windowShortcuts, 1);
}

}  // namespace
