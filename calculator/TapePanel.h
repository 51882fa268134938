#pragma once
// The tape's page of the tool window: the entries, the newest first, each of which can be put
// back into the expression box or have an amount copied; the list printed, exported as CSV,
// thinned or cleared. A tape that fails is told on a line of the page; the calculator works
// on without it.
#include "calculator/TapeStore.h"

#include <QString>
#include <QWidget>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

class TTapePanel : public QWidget {
    Q_OBJECT

public:
    // Opens the tape in the file; one that cannot be opened or is damaged is set aside.
    TTapePanel(std::filesystem::path file, std::size_t limit, QWidget* parent = nullptr);
    ~TTapePanel() override;

    // Appends a successful calculation and lists it.
    void Record(const QString& expression, const QString& result, const QString& upCase);
    // Lists the tape as it is on disk, with the entries other windows appended.
    void Reload();

signals:
    void PutBack(const QString& expression);
    void CopyResult(const QString& result);
    void CopyUpCase(const QString& upCase);

private:
    QPushButton* AddButton(const char* name, const QString& caption);
    void LayOut();
    template <class Action>
    bool OnTape(const QString& failing, Action action);
    void ShowProblem(const QString& problem);
    void UpdateButtons();
    std::optional<calculator::TTapeEntry> CurrentEntry() const;
    std::vector<calculator::TTapeEntry> EntriesOrNone();

    void PutBackClick();
    void DeleteClick();
    void ClearClick();
    void PrintClick();
    void ExportClick();

    std::filesystem::path FFile;
    std::size_t FLimit;
    std::unique_ptr<calculator::TTapeStore> FStore;
    std::vector<calculator::TTapeEntry> FEntries;  // as listed
    QLabel* FStatus;
    QTreeWidget* FList;
    QPushButton* FPutBack;
    QPushButton* FCopyResult;
    QPushButton* FCopyUpCase;
    QPushButton* FDelete;
    QPushButton* FClear;
    QPushButton* FPrint;
    QPushButton* FExport;
};
