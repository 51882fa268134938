#pragma once
// The window system's message box under the caption of an error or of a hint, shown through
// the current presenter. Apart from the message form, which reports its own failures with
// them.
#include <QString>

namespace dialogs {

void ErrorBox(const QString& text);
void HintBox(const QString& text);

}  // namespace dialogs
