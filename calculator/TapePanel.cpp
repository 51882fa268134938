/*
 * Lists the tape in a QTreeWidget and acts on its entries. FStore is the open tape or none, and
 * FEntries holds the entries last read, in the order of the list's rows. Every store call goes
 * through OnTape, which shows a failure in the status label and replaces a damaged tape. Every
 * change is followed by Reload, which reads the entries again and rebuilds the rows and the
 * buttons' states. Requests for the window, putting an expression back or copying an amount, leave
 * through signals.
 */
#include "calculator/TapePanel.h"

#include "calculator/TapeCsv.h"
#include "calculator/TapeFile.h"
#include "calculator/TapePrinting.h"
#include "dialogs/DetailsFile.h"
#include "dialogs/DialogEx.h"
#include "dialogs/DialogPresenter.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <chrono>
#include <utility>

using calculator::ETapeError;
using calculator::TTapeEntry;
using calculator::TTapeStore;

namespace {

QString Text(const std::string& text) { return QString::fromStdString(text); }

// A line of the list shows the expression on one line.
QString OnOneLine(const std::string& expression)
{
    // The tooltip set in Reload keeps the line breaks.
    return Text(expression).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

}  // namespace

TTapePanel::TTapePanel(std::filesystem::path file, std::size_t limit, QWidget* parent)
    : QWidget(parent), FFile(std::move(file)), FLimit(limit), FStatus(new QLabel(this)),
      FList(new QTreeWidget(this)),
      FPutBack(AddButton("TapePutBack", QStringLiteral("放回表达式"))),
      FCopyResult(AddButton("TapeCopyResult", QStringLiteral("复制小写"))),
      FCopyUpCase(AddButton("TapeCopyUpCase", QStringLiteral("复制大写"))),
      FDelete(AddButton("TapeDelete", QStringLiteral("删除"))),
      FClear(AddButton("TapeClear", QStringLiteral("清空…"))),
      FPrint(AddButton("TapePrint", QStringLiteral("打印…"))),
      FExport(AddButton("TapeExport", QStringLiteral("导出 CSV…")))
{
    // LayOut hides the status label, so it must run before ShowProblem shows a problem from
    // opening.
    LayOut();
    calculator::TTapeOpening opening =
        calculator::OpenTape(FFile, FLimit, std::chrono::system_clock::now());
    FStore = std::move(opening.Store);
    if (!opening.Problem.empty())
        ShowProblem(Text(opening.Problem));
    Reload();

    connect(FList, &QTreeWidget::itemSelectionChanged, this, &TTapePanel::UpdateButtons);
    // Activating an item makes it current first, since PutBackClick acts on the current entry, not
    // on the activated one.
    connect(FList, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        FList->setCurrentItem(item);
        PutBackClick();
    });
    connect(FPutBack, &QPushButton::clicked, this, &TTapePanel::PutBackClick);
    connect(FCopyResult, &QPushButton::clicked, this, [this] {
        if (const auto entry = CurrentEntry())
            emit CopyResult(Text(entry->Result));
    });
    connect(FCopyUpCase, &QPushButton::clicked, this, [this] {
        if (const auto entry = CurrentEntry())
            emit CopyUpCase(Text(entry->UpCase));
    });
    connect(FDelete, &QPushButton::clicked, this, &TTapePanel::DeleteClick);
    connect(FClear, &QPushButton::clicked, this, &TTapePanel::ClearClick);
    connect(FPrint, &QPushButton::clicked, this, &TTapePanel::PrintClick);
    connect(FExport, &QPushButton::clicked, this, &TTapePanel::ExportClick);
}

TTapePanel::~TTapePanel() = default;

QPushButton* TTapePanel::AddButton(const char* name, const QString& caption)
{
    auto* button = new QPushButton(caption, this);
    button->setObjectName(QString::fromLatin1(name));
    button->setAutoDefault(false);
    return button;
}

void TTapePanel::LayOut()
{
    FStatus->setObjectName(QStringLiteral("TapeStatus"));
    FStatus->setWordWrap(true);
    FStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    FStatus->hide();
    FList->setObjectName(QStringLiteral("TapeList"));
    FList->setAccessibleName(QStringLiteral("计算记录"));
    FList->setHeaderLabels({QStringLiteral("时间"), QStringLiteral("表达式"),
                            QStringLiteral("小写金额"), QStringLiteral("大写金额")});
    FList->setRootIsDecorated(false);
    FList->setUniformRowHeights(true);
    // Several rows can be selected for DeleteClick, while the other per-entry buttons act only on
    // the current row.
    FList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    FList->header()->setStretchLastSection(true);
    setFocusProxy(FList);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : {FPutBack, FCopyResult, FCopyUpCase, FDelete})
        buttons->addWidget(button);
    buttons->addStretch();
    for (QPushButton* button : {FClear, FPrint, FExport})
        buttons->addWidget(button);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FStatus);
    layout->addWidget(FList);
    layout->addLayout(buttons);
}

// A tape found damaged while in use is set aside as at the start, and a new one begins; any
// other failure leaves the tape as it is, for the next entry to try again.
template <class Action>
bool TTapePanel::OnTape(const QString& failing, Action action)
{
    // Without a store the action is skipped and reported as failed, with nothing shown.
    if (!FStore)
        return false;
    try {
        action(*FStore);
        return true;
    } catch (const ETapeError& error) {
        QString problem = failing + Text(error.what());
        if (error.Fault == calculator::TTapeFault::Damaged) {
            // The old store is destroyed before OpenTape renames its file and opens a new store on
            // the same path.
            FStore.reset();
            calculator::TTapeOpening opening =
                calculator::OpenTape(FFile, FLimit, std::chrono::system_clock::now());
            FStore = std::move(opening.Store);
            if (!opening.Problem.empty())
                problem += QLatin1Char('\n') + Text(opening.Problem);
        }
        ShowProblem(problem);
        return false;
    }
}

// The last problem stays in view for the rest of the run: the user may open the page long
// after it happened.
void TTapePanel::ShowProblem(const QString& problem)
{
    FStatus->setText(problem);
    FStatus->show();
}

void TTapePanel::Record(const QString& expression, const QString& result, const QString& upCase)
{
    const TTapeEntry entry{0, calculator::LocalTimeText(std::chrono::system_clock::now()),
                           expression.toStdString(), result.toStdString(), upCase.toStdString()};
    OnTape(QStringLiteral("这次计算没有记入计算记录："),
           [&entry](TTapeStore& store) { store.Append(entry); });
    // Reload runs even when the append failed, so the list shows what the tape holds.
    Reload();
    // The calculation just made is the one most likely wanted next.
    if (FList->topLevelItemCount() > 0)
        FList->setCurrentItem(FList->topLevelItem(0));
}

std::vector<TTapeEntry> TTapePanel::EntriesOrNone()
{
    std::vector<TTapeEntry> entries;
    // A failed read leaves the list empty, which also disables every button in UpdateButtons.
    OnTape(QStringLiteral("无法读取计算记录："),
           [&entries](TTapeStore& store) { entries = store.Entries(); });
    return entries;
}

// The entry that was current stays current where it is still listed.
void TTapePanel::Reload()
{
    // The current entry is taken from the old FEntries before they are replaced, then found again
    // by Id, since its row may have moved.
    const auto current = CurrentEntry();
    FEntries = EntriesOrNone();
    FList->clear();
    QList<QTreeWidgetItem*> items;
    QTreeWidgetItem* currentItem = nullptr;
    for (const TTapeEntry& entry : FEntries) {
        auto* item = new QTreeWidgetItem({Text(entry.When), OnOneLine(entry.Expression),
                                          Text(entry.Result), Text(entry.UpCase)});
        item->setToolTip(1, Text(entry.Expression));
        items.append(item);
        if (current && current->Id == entry.Id)
            currentItem = item;
    }
    FList->addTopLevelItems(items);
    // Where the former current entry is gone, or none was current, the first row becomes current.
    if (!items.isEmpty())
        FList->setCurrentItem(currentItem ? currentItem : items.first());
    // The last column is left out: it stretches to the remaining width.
    for (int column = 0; column < FList->columnCount() - 1; ++column)
        FList->resizeColumnToContents(column);
    UpdateButtons();
}

std::optional<TTapeEntry> TTapePanel::CurrentEntry() const
{
    // indexOfTopLevelItem gives -1 when no item is current, and the row is checked against
    // FEntries before indexing it.
    const int row = FList->indexOfTopLevelItem(FList->currentItem());
    if (row < 0 || row >= static_cast<int>(FEntries.size()))
        return std::nullopt;
    return FEntries[static_cast<std::size_t>(row)];
}

void TTapePanel::UpdateButtons()
{
    const bool current = CurrentEntry().has_value();
    for (QPushButton* button : {FPutBack, FCopyResult, FCopyUpCase, FDelete})
        button->setEnabled(current);
    for (QPushButton* button : {FClear, FPrint, FExport})
        button->setEnabled(!FEntries.empty());
}

void TTapePanel::PutBackClick()
{
    if (const auto entry = CurrentEntry())
        emit PutBack(Text(entry->Expression));
}

// Every selected entry goes; the entry after them becomes current.
void TTapePanel::DeleteClick()
{
    std::vector<std::int64_t> ids;
    // Ids are collected from FEntries before anything is deleted, since the rows index the entries
    // as last read.
    for (QTreeWidgetItem* item : FList->selectedItems())
        ids.push_back(FEntries[static_cast<std::size_t>(FList->indexOfTopLevelItem(item))].Id);
    // A failure inside the loop ends it and OnTape reports it; Reload then shows whatever the tape
    // still holds.
    OnTape(QStringLiteral("无法删除计算记录："), [&ids](TTapeStore& store) {
        for (const std::int64_t id : ids)
            store.Delete(id);
    });
    // The current row number is kept and clamped after Reload: with current row 4 of 5 and one
    // entry deleted, row min(4, 3) = 3 becomes current.
    const int next = FList->indexOfTopLevelItem(FList->currentItem());
    Reload();
    if (FList->topLevelItemCount() > 0)
        FList->setCurrentItem(FList->topLevelItem(std::min(next, FList->topLevelItemCount() - 1)));
}

void TTapePanel::ClearClick()
{
    // The count shown is that of the entries as last read.
    const int answer = dialogs::ShowMessageForm(
        QStringLiteral("清空全部 %1 条计算记录？清空后不能恢复。").arg(FEntries.size()), QString(),
        dialogs::dkConfirmation, {dialogs::dbYes, dialogs::dbNo});
    if (answer != dialogs::DialogButtonResult(dialogs::dbYes))
        return;
    OnTape(QStringLiteral("无法清空计算记录："), [](TTapeStore& store) { store.Clear(); });
    Reload();
}

void TTapePanel::PrintClick()
{
    // Without any printer, no printing is tried and the user is told to install one.
    if (dialogs::CurrentPresenter().PrinterNames().isEmpty()) {
        dialogs::ErrorBox(QStringLiteral("检测不到打印机，请先安装打印机再打印。"));
        return;
    }
    const auto printer = dialogs::CurrentPresenter().CurrentPrinter();
    // The entries as last read are printed, in the list's font.
    if (!calculator::PrintTape(*printer, FList->font(), FEntries))
        dialogs::ErrorBox(QStringLiteral("打印失败，计算记录没有打印出来。"));
}

void TTapePanel::ExportClick()
{
    dialogs::SaveFileDialog dialog;
    dialog.Filters = {QStringLiteral("CSV 文件(*.csv)"), QStringLiteral("所有文件(*.*)")};
    dialog.FileName = QStringLiteral("计算记录.csv");
    if (!dialogs::CurrentPresenter().ExecSaveDialog(dialog))
        return;
    // The .csv suffix is added only under the CSV filter and only where the name has no dot, so a
    // name the user gave an extension keeps it.
    if (dialog.FilterIndex == 0 && !QFileInfo(dialog.FileName).fileName().contains(u'.'))
        dialog.FileName += QStringLiteral(".csv");
    // TapeCsv gives UTF-8 bytes after a byte-order mark, and they are written unchanged.
    const QByteArray csv = QByteArray::fromStdString(calculator::TapeCsv(FEntries));
    // WriteFileBytes gives a reason only on failure; it is shown with the path in native
    // separators.
    if (const auto reason = dialogs::WriteFileBytes(dialog.FileName, csv))
        dialogs::ErrorBox(QStringLiteral("无法导出文件“%1”：%2")
                              .arg(QDir::toNativeSeparators(dialog.FileName), *reason));
}
