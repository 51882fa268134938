#pragma once
// The page of the tool window that writes a date in uppercase as the banks' rules for bills
// ask, today's unless another is chosen, ready to copy.
#include <QWidget>

class QDateEdit;
class QLineEdit;
class QPushButton;

class TChequeDatePanel : public QWidget {
    Q_OBJECT

public:
    explicit TChequeDatePanel(QWidget* parent = nullptr);

private:
    void ShowUpCase();
    void CopyUpCase();

    QDateEdit* FDate;
    QLineEdit* FUpCase;
    QPushButton* FToday;
    QPushButton* FCopy;
};
