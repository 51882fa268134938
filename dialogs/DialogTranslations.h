#pragma once
// The texts the user reads in dialogs: Qt's own (message box buttons, the file dialog, the
// edit boxes' menus, system error texts) and the localisable captions of the message dialogs.

namespace dialogs {

// Installs Qt's own Chinese translation from the distribution's Qt translations folder, so
// that Qt's texts read in the same language as the program's. Missing files leave them as
// they are.
void InstallQtTranslations();

// Installs the caption translation of the user's language when the program carries one.
// The captions' own texts are the Chinese ones, so without a translation they still show.
void InstallCaptionTranslations();

}  // namespace dialogs
