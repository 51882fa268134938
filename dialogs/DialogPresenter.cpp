/*
 * Keeps one process-wide pointer to the presenter that dialogs use, starting at a built-in
 * presenter whose methods call Qt's modal services directly. CurrentPresenter reads the pointer,
 * and PresenterScope swaps it for its lifetime and then restores the one it found, so nested
 * scopes must end in reverse order of creation.
 */
#include "DialogPresenter.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace dialogs {
namespace {

// Returned by reference so that PresenterScope can reassign it.
DialogPresenter*& Installed()
{
    static DialogPresenter platform;
    static DialogPresenter* current = &platform;
    return current;
}

}  // namespace

int DialogPresenter::ExecModal(QDialog& dialog) { return dialog.exec(); }

void DialogPresenter::ShowMessageBox(QMessageBox::Icon icon, const QString& caption,
                                     const QString& text)
{
    // Parented to the active window; plain text keeps the message from being read as markup.
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool DialogPresenter::ExecSaveDialog(SaveFileDialog& dialog)
{
    QFileDialog fileDialog(QApplication::activeWindow());
    fileDialog.setAcceptMode(QFileDialog::AcceptSave);
    fileDialog.setOption(QFileDialog::DontConfirmOverwrite);
    fileDialog.setNameFilters(dialog.Filters);
    // value() gives an empty string for an index outside Filters instead of failing.
    fileDialog.selectNameFilter(dialog.Filters.value(dialog.FilterIndex));
    if (!dialog.FileName.isEmpty())
        fileDialog.selectFile(dialog.FileName);
    if (fileDialog.exec() != QDialog::Accepted || fileDialog.selectedFiles().isEmpty())
        return false;
    dialog.FileName = fileDialog.selectedFiles().constFirst();
    // Becomes -1 when the chosen filter is not one of Filters.
    dialog.FilterIndex = static_cast<int>(dialog.Filters.indexOf(fileDialog.selectedNameFilter()));
    return true;
}

QStringList DialogPresenter::PrinterNames() { return QPrinterInfo::availablePrinterNames(); }

std::unique_ptr<QPrinter> DialogPresenter::CurrentPrinter() { return std::make_unique<QPrinter>(); }

DialogPresenter& CurrentPresenter() { return *Installed(); }

PresenterScope::PresenterScope(DialogPresenter& presenter) : FPrevious(Installed())
{
    Installed() = &presenter;
}

PresenterScope::~PresenterScope() { Installed() = FPrevious; }

}  // namespace dialogs
