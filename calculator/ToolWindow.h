#pragma once
// The calculator's tool window beside the main window, which it leaves as it is: the tape of
// calculations, the check of an uppercase amount and the uppercase date of a bill in its
// pages, and the forms the amounts are copied in. It opens from the expression
// box's popup menu or by F9, and reopens at start when it was open at the end of the last run.
#include <QString>
#include <QWidget>

class QCheckBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QTabWidget;
class TTapePanel;

class TToolWindow : public QWidget {
    Q_OBJECT

public:
    // A tool window of the main window, putting expressions back into its box and checking
    // uppercase amounts against its result.
    TToolWindow(QWidget& mainWindow, QPlainTextEdit& expressionBox, const QLineEdit& result);

    // Keeps a successful calculation on the tape.
    void Record(const QString& expression, const QString& result, const QString& upCase);
    // Appends a separator and an item per page, each opening the window at its page.
    void AddMenuItems(QMenu& menu);

    // The amounts as the copy buttons copy them: in the forms chosen here, plain by default.
    QString ResultCopy(const QString& result) const;
    QString UpCaseCopy(const QString& upCase) const;

    // Shows the window at the page, beside the main window, and remembers it open.
    void Open(int page);
    // Opens the window, or closes it when it is open.
    void Toggle();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QWidget* CopyFormOptions();
    void PlaceBesideMainWindow();
    void RememberOpen(bool open);
    void PutBack(const QString& expression);
    static void Copy(const QString& text);

    QWidget& FMainWindow;
    QPlainTextEdit& FExpressionBox;
    QTabWidget* FPages;
    TTapePanel* FTape;
    QCheckBox* FWithRenminbi;
    QCheckBox* FWithYuanSign;
    bool FPlaced = false;
    bool FMainWindowPainted = false;
};
