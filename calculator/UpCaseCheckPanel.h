#pragma once
// The page of the tool window that checks an uppercase amount, pasted or typed: the amount it
// says, or its first offending character with the reason, as the command line's --read
// reports it, and whether it says the result the main window shows.
#include <QWidget>

class QLabel;
class QLineEdit;

class TUpCaseCheckPanel : public QWidget {
    Q_OBJECT

public:
    // Checks against the result field's text, again whenever it changes.
    explicit TUpCaseCheckPanel(const QLineEdit& result, QWidget* parent = nullptr);

private:
    void Check();

    const QLineEdit& FResult;
    QLineEdit* FText;
    QLabel* FAmount;
    QLabel* FMatch;
};
