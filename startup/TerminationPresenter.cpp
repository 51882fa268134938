/*
 * Wraps the presenter that was current at construction. Once the application is terminated, modal
 * dialogs come back rejected, save dialogs refused and message boxes unshown, while printer
 * queries always pass through.
 */
#include "startup/TerminationPresenter.h"

#include "startup/Application.h"

#include <QDialog>
#include <QPrinter>

// Members start in declaration order, so FPrevious is read before FScope is built from this
// object.
TerminationPresenter::TerminationPresenter(const TApplication& application)
    : FApplication(application), FPrevious(dialogs::CurrentPresenter())
{
}

int TerminationPresenter::ExecModal(QDialog& dialog)
{
    if (FApplication.Terminated())
        return QDialog::Rejected;
    return FPrevious.ExecModal(dialog);
}

void TerminationPresenter::ShowMessageBox(QMessageBox::Icon icon, const QString& caption,
                                          const QString& text)
{
    if (!FApplication.Terminated())
        FPrevious.ShowMessageBox(icon, caption, text);
}

bool TerminationPresenter::ExecSaveDialog(dialogs::SaveFileDialog& dialog)
{
    return !FApplication.Terminated() && FPrevious.ExecSaveDialog(dialog);
}

QStringList TerminationPresenter::PrinterNames() { return FPrevious.PrinterNames(); }

std::unique_ptr<QPrinter> TerminationPresenter::CurrentPrinter()
{
    return FPrevious.CurrentPrinter();
}
