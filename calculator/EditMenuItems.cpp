/*
 * Adds five edit items to a box's popup menu and connects each to the matching action of the box.
 * The items' enabled states change only in UpdateStates, so it belongs before each showing of the
 * menu.
 */
#include "calculator/EditMenuItems.h"

#include <QKeySequence>
#include <QTextCursor>

namespace {

// An item whose shortcut is shown for reference: the box answers the key itself.
QAction* AddItem(QMenu& menu, const QString& caption, QKeySequence::StandardKey key)
{
    QAction* item = menu.addAction(caption);
    item->setShortcut(key);
    // Qt::WidgetShortcut ties the key to the focus of the action's parent, the menu, so the key
    // does not override the box's own handling of it.
    item->setShortcutContext(Qt::WidgetShortcut);
    return item;
}

}  // namespace

TEditMenuItems::TEditMenuItems(QPlainTextEdit& box, QMenu& menu)
    : FBox(box), FSeparator(menu.addSeparator()),
      FCut(AddItem(menu, QStringLiteral("&T剪切"), QKeySequence::Cut)),
      FCopy(AddItem(menu, QStringLiteral("&C复制"), QKeySequence::Copy)),
      FPaste(AddItem(menu, QStringLiteral("&P粘贴"), QKeySequence::Paste)),
      FDelete(AddItem(menu, QStringLiteral("&D删除"), QKeySequence::Delete)),
      FSelectAll(AddItem(menu, QStringLiteral("&A全选"), QKeySequence::SelectAll))
{
    QObject::connect(FCut, &QAction::triggered, &box, &QPlainTextEdit::cut);
    QObject::connect(FCopy, &QAction::triggered, &box, &QPlainTextEdit::copy);
    QObject::connect(FPaste, &QAction::triggered, &box, &QPlainTextEdit::paste);
    // The returned cursor is a copy, but it edits the box's document, so removing its selection
    // deletes the selected text in the box.
    QObject::connect(FDelete, &QAction::triggered, &box,
                     [&box] { box.textCursor().removeSelectedText(); });
    QObject::connect(FSelectAll, &QAction::triggered, &box, &QPlainTextEdit::selectAll);
}

void TEditMenuItems::UpdateStates()
{
    const bool selection = FBox.textCursor().hasSelection();
    FCut->setEnabled(selection);
    FCopy->setEnabled(selection);
    FDelete->setEnabled(selection);
    FPaste->setEnabled(FBox.canPaste());
    FSelectAll->setEnabled(!FBox.document()->isEmpty());
}
