#pragma once
// The window's undo/redo history of the expression text, without the window: a ring of 41
// texts, the current entry and the redo mark.
#include <QString>

#include <array>
#include <optional>

class TEditHistory {
public:
    static constexpr int HistorySize = 41;

    // Records a change of the text, unless it returns to the entry before the current one;
    // every change, recorded or not, ends what Redo could reach.
    void RecordHistory(const QString& text);
    bool UndoAvailable() const { return FHistoryIndex != -1; }
    bool RedoAvailable() const { return FRedoIndex != -1 && FRedoIndex != FHistoryIndex; }
    // Each steps to the entry before or after the current one and gives its text to show;
    // nothing, and no step, when unavailable.
    std::optional<QString> Undo();
    std::optional<QString> Redo();

    // The slot of the current entry, or -1 while nothing has been recorded.
    int HistoryIndex() const { return FHistoryIndex; }

private:
    std::array<QString, HistorySize> FHistory;
    int FHistoryIndex = -1;
    int FRedoIndex = -1;
};
