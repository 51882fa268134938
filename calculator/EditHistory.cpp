#include "EditHistory.h"

// Compares with the entry before the current one, so that deleting what was just typed
// returns to that entry without recording it again.
void TEditHistory::RecordHistory(const QString& text)
{
    FRedoIndex = -1;
    if (FHistoryIndex > 0 && text == FHistory[FHistoryIndex - 1])
        return;
    FHistoryIndex = (FHistoryIndex + 1) % HistorySize;
    FHistory[FHistoryIndex] = text;
}

// Undo has no lower bound: it walks on backwards around the ring, through slots never
// written (empty) and entries of earlier laps. The first Undo after a change marks where
// Redo may return to.
std::optional<QString> TEditHistory::Undo()
{
    if (!UndoAvailable())
        return std::nullopt;
    if (FRedoIndex == -1)
        FRedoIndex = FHistoryIndex;
    FHistoryIndex = (FHistoryIndex + HistorySize - 1) % HistorySize;
    return FHistory[FHistoryIndex];
}

std::optional<QString> TEditHistory::Redo()
{
    if (!RedoAvailable())
        return std::nullopt;
    FHistoryIndex = (FHistoryIndex + 1) % HistorySize;
    return FHistory[FHistoryIndex];
}
