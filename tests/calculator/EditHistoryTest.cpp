// The edit history's ring without a window: which slot each change, Undo and Redo reaches.
#include "calculator/EditHistory.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Records each text as one change of the box.
TEditHistory Typed(std::initializer_list<const char*> texts)
{
    // A fresh history stands at index -1 with every slot unwritten.
    TEditHistory history;
    for (const char* text : texts)
        history.RecordHistory(QString::fromUtf8(text));
    return history;
}

std::optional<QString> Text(const char* text) { return QString::fromUtf8(text); }

TEST(TEditHistory, UndoWalksBackAndRedoStopsAtTheMark)
{
    TEditHistory history = Typed({"a", "ab", "abc"});
    // Three records fill slots 0 to 2, leaving the index on the newest.
    EXPECT_EQ(history.HistoryIndex(), 2);
    EXPECT_EQ(history.Undo(), Text("ab"));
    EXPECT_EQ(history.Undo(), Text("a"));
    EXPECT_EQ(history.Redo(), Text("ab"));
    EXPECT_EQ(history.Redo(), Text("abc"));
    // Redo stops at the newest recorded slot, the mark, not at the end of the ring.
    EXPECT_FALSE(history.RedoAvailable());
    EXPECT_EQ(history.Redo(), std::nullopt);
    EXPECT_EQ(history.HistoryIndex(), 2);
}

TEST(TEditHistory, NothingRecordedOffersNeitherUndoNorRedo)
{
    TEditHistory history;
    EXPECT_FALSE(history.UndoAvailable());
    EXPECT_EQ(history.Undo(), std::nullopt);
    EXPECT_EQ(history.Redo(), std::nullopt);
    EXPECT_EQ(history.HistoryIndex(), -1);
    history.RecordHistory("x");
    EXPECT_EQ(history.HistoryIndex(), 0);
}

// Only the entry before the current one is compared, and only from slot 1 on.
TEST(TEditHistory, AReturnToTheEntryBeforeIsNotRecordedYetEndsRedo)
{
    TEditHistory history = Typed({"1", "12", "1"});
    EXPECT_EQ(history.HistoryIndex(), 1);
    EXPECT_EQ(history.Undo(), Text("1"));
    EXPECT_TRUE(history.RedoAvailable());
    // Slot 1 held 12 and the repeated 1 matched slot 0, so the index stayed at 1. After the undo,
    // recording 1 writes slot 1 and drops the redo to 12.
    history.RecordHistory("1");  // at slot 0 nothing is compared: recorded
    EXPECT_EQ(history.HistoryIndex(), 1);
    EXPECT_FALSE(history.RedoAvailable());

    TEditHistory same = Typed({"a", "a"});  // the current entry is not compared
    EXPECT_EQ(same.HistoryIndex(), 1);
}

TEST(TEditHistory, UndoPastTheFirstSlotWrapsToTheLast)
{
    TEditHistory history = Typed({"a", "ab", "abc"});
    for (int step = 0; step < 3; ++step)
        history.Undo();
    // Three undos go from slot 2 to 1 to 0 and then wrap to the last slot instead of stopping.
    EXPECT_EQ(history.HistoryIndex(), TEditHistory::HistorySize - 1);
    // Slots never written hold an empty text, so undoing into them empties the box.
    EXPECT_EQ(history.Undo(), Text(""));  // a slot never written
    EXPECT_EQ(history.Redo(), Text(""));
    EXPECT_EQ(history.Redo(), Text("a"));
    EXPECT_EQ(history.HistoryIndex(), 0);
}

TEST(TEditHistory, TheFortySecondChangeOverwritesTheFirst)
{
    TEditHistory history;
    // Each change is one character longer than the one before, so a slot's length tells which
    // change wrote it. The change numbered HistorySize + 1 wraps into slot 0.
    for (int change = 1; change <= TEditHistory::HistorySize + 1; ++change)
        history.RecordHistory(QString(change, QLatin1Char('x')));
    EXPECT_EQ(history.HistoryIndex(), 0);
    // Undo from slot 0 wraps to the last slot, which holds change HistorySize; Redo returns to
    // slot 0 and the newest change.
    EXPECT_EQ(history.Undo(), QString(TEditHistory::HistorySize, QLatin1Char('x')));
    EXPECT_EQ(history.Redo(), QString(TEditHistory::HistorySize + 1, QLatin1Char('x')));
}

TEST(TEditHistory, AChangeAfterUndoOverwritesTheNextSlot)
{
    TEditHistory history = Typed({"a", "ab", "abc"});
    history.Undo();
    history.Undo();
    // After two undos the index is 0, so this record writes slot 1 and makes it the mark, leaving
    // abc in slot 2 beyond Redo.
    history.RecordHistory("ad");
    EXPECT_EQ(history.HistoryIndex(), 1);
    EXPECT_FALSE(history.RedoAvailable());
    EXPECT_EQ(history.Undo(), Text("a"));
    EXPECT_EQ(history.Redo(), Text("ad"));
    EXPECT_FALSE(history.RedoAvailable());
}

}  // namespace
