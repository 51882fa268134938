/*
 * Both boxes take their captions from the dialog kind table and go through whichever presenter is
 * installed, so a test presenter receives them instead of a real box.
 */
#include "MessageBoxes.h"

#include "DialogPresenter.h"
#include "DialogTypes.h"

namespace dialogs {

void ErrorBox(const QString& text)
{
    CurrentPresenter().ShowMessageBox(QMessageBox::Critical, DialogKindCaption(dkError), text);
}

void HintBox(const QString& text)
{
    CurrentPresenter().ShowMessageBox(QMessageBox::Information, DialogKindCaption(dkInformation),
                                      text);
}

}  // namespace dialogs
