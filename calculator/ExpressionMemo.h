#pragma once
// The expression box: a plain-text pane that ignores a paste of nothing. Under X a middle
// click pastes the primary selection, and when no program owns one Qt hands the pane data
// without a single format, which its own paste does not survive; Ctrl+V on an empty
// clipboard does the same.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>

class TExpressionMemo : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override
    {
        return HoldsData(source) && QPlainTextEdit::canInsertFromMimeData(source);
    }
    void insertFromMimeData(const QMimeData* source) override
    {
        if (HoldsData(source))
            QPlainTextEdit::insertFromMimeData(source);
    }
    // The middle button's paste does not go through insertFromMimeData.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::MiddleButton &&
            !HoldsData(QGuiApplication::clipboard()->mimeData(QClipboard::Selection))) {
            event->accept();
            return;
        }
        QPlainTextEdit::mouseReleaseEvent(event);
    }

private:
    static bool HoldsData(const QMimeData* source)
    {
        return source && !source->formats().isEmpty();
    }
};
