/*
 * Shows the uppercase form of the date edit's value and keeps it current. Every change of the
 * date, whether typed, picked in the calendar popup or set by 今天, reaches ShowUpCase through
 * dateChanged, and 复制 copies the whole uppercase text to the clipboard.
 */
#include "calculator/ChequeDatePanel.h"

#include "calculator/ChequeDate.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {

QPushButton* Button(const char* name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

}  // namespace

TChequeDatePanel::TChequeDatePanel(QWidget* parent)
    : QWidget(parent), FDate(new QDateEdit(QDate::currentDate(), this)),
      FUpCase(new QLineEdit(this)), FToday(Button("DateToday", QStringLiteral("今天"), this)),
      FCopy(Button("DateCopy", QStringLiteral("复制"), this))
{
    FDate->setObjectName(QStringLiteral("ChequeDate"));
    FDate->setAccessibleName(QStringLiteral("出票日期"));
    FDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    FDate->setCalendarPopup(true);
    // Focus given to the panel goes on to the date edit.
    setFocusProxy(FDate);
    // The earliest date the edit can hold, and the latest year of four digits.
    FDate->setDateRange(QDate(100, 1, 1), QDate(9999, 12, 31));
    FUpCase->setObjectName(QStringLiteral("ChequeDateUpCase"));
    FUpCase->setAccessibleName(QStringLiteral("大写日期"));
    FUpCase->setReadOnly(true);

    auto* dateRow = new QHBoxLayout;
    dateRow->addWidget(FDate);
    dateRow->addWidget(FToday);
    dateRow->addStretch();
    auto* upCaseRow = new QHBoxLayout;
    upCaseRow->addWidget(FUpCase);
    upCaseRow->addWidget(FCopy);
    auto* layout = new QFormLayout(this);
    layout->addRow(QStringLiteral("日期："), dateRow);
    layout->addRow(QStringLiteral("大写："), upCaseRow);

    connect(FDate, &QDateEdit::dateChanged, this, &TChequeDatePanel::ShowUpCase);
    connect(FToday, &QPushButton::clicked, this, [this] { FDate->setDate(QDate::currentDate()); });
    connect(FCopy, &QPushButton::clicked, this, &TChequeDatePanel::CopyUpCase);
    // The date was set in the initializer, before dateChanged was connected, so the first text
    // needs this call.
    ShowUpCase();
}

// The edit holds only dates that exist, which the rules can all write.
void TChequeDatePanel::ShowUpCase()
{
    const QDate date = FDate->date();
    try {
        FUpCase->setText(QString::fromStdString(calculator::ChequeDateText(
            date.year(), static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()))));
    } catch (const calculator::EChequeDateError& error) {
        // Should the rules refuse a date, the box shows the error's message instead, and the error
        // does not leave the slot.
        FUpCase->setText(QString::fromStdString(error.what()));
    }
}

void TChequeDatePanel::CopyUpCase()
{
    // copy() takes only the selected text, so the whole text is selected first; the selection
    // stays visible afterwards.
    FUpCase->selectAll();
    FUpCase->copy();
}
