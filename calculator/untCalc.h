#pragma once
// The calculator's main window, TfrmCalc: the form of resources/untCalc.ui with its event
// handlers, the edit history of the expression box, and the parser that every Calculate
// command uses.
#include "calculator/EditHistory.h"

#include <QMenu>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class QLineEdit;
class TEditMenuItems;
class QPushButton;
class TCStyleParser;
class TToolWindow;

namespace Ui {
class TfrmCalc;
}

// The main window: the expression box with its own undo/redo history, the two result
// fields with their copy buttons, and the commands below them.
class TfrmCalc : public QWidget {
    Q_OBJECT

public:
    // The standard calculator is looked for in programFolder, which ends with a separator.
    explicit TfrmCalc(QString programFolder = ProgramFolder());
    ~TfrmCalc() override;

    // The folder of the running program, with its trailing separator.
    static QString ProgramFolder();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ApplyWindowSettings();
    void ConnectEvents();
    void FormCreate();
    void FormDestroy();

    void ExpressionEditChange();
    void RecordHistory();
    void RestoreHistory(const std::optional<QString>& entry);
    void Undo1Click();
    void Redo1Click();
    void PopupMenu1Popup();
    bool HandleHistoryKey(QEvent* event);
    bool HandleMenuKey(QEvent* event);
    bool HandleCalculateKey(QEvent* event);
    bool HandleEnterKey(QPushButton* button, QEvent* event);

    void FormMouseDown(Qt::MouseButton Button, int X, int Y);
    void FormMouseMove(Qt::MouseButtons Shift, int X, int Y);

    void SpTBXButton1Click();
    void SpTBXButton2Click();
    void SpTBXButton3Click();
    void SpTBXButton4Click();
    void SpTBXButton5Click();
    void SpTBXButton6Click();
    static void CopyField(QLineEdit* field, const QString& copied);
    void ShowResultFreshness();

    std::unique_ptr<Ui::TfrmCalc> ui;
    QMenu PopupMenu1;
    std::unique_ptr<TEditMenuItems> FEditItems;
    QString FProgramFolder;
    int FDownX = 0;
    int FDownY = 0;
    // Set by a left press on the client area that the window system could not turn into a
    // move of its own; the window then follows the pointer itself until the release.
    bool FFollowingPointer = false;
    TEditHistory FEditHistory;
    // Keeps every text calculated so far compiled, and the variables assigned in them.
    std::unique_ptr<TCStyleParser> FParser;
    // The box's text whose 计算 produced the results shown; none after a failed 计算.
    std::optional<QString> FResultExpression;
    // The tape of calculations and the other tools, in a window of their own.
    std::unique_ptr<TToolWindow> FTools;
};
