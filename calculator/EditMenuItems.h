#pragma once
// The usual edit commands of a text box as items of its popup menu, after the menu's own.
#include <QAction>
#include <QMenu>
#include <QPlainTextEdit>

#include <array>

class TEditMenuItems {
public:
    // Appends a separator and 剪切, 复制, 粘贴, 删除 and 全选, with their shortcuts, acting on
    // the box; the menu owns the items.
    TEditMenuItems(QPlainTextEdit& box, QMenu& menu);

    // Enables each item exactly when it has something to act on.
    void UpdateStates();

private:
    QPlainTextEdit& FBox;
    QAction* const FSeparator;  // before the items, so made first
    QAction* const FCut;
    QAction* const FCopy;
    QAction* const FPaste;
    QAction* const FDelete;
    QAction* const FSelectAll;
};
