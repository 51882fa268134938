#include "FixedSizeGuard.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

namespace dialogs {
namespace {

class TFixedSizeGuard : public QObject {
public:
    explicit TFixedSizeGuard(QWidget& window)
        : QObject(&window), FWindow(window), FFixedSize(window.maximumSize())
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWindow* handle = FWindow.windowHandle();
        if (watched == &FWindow && event->type() == QEvent::Show)
            Watch(*handle);
        else if (watched == handle && event->type() == QEvent::WindowStateChange)
            Configured(*handle);
        return false;
    }

private:
    // The window system's window exists once the window is shown; it stays when the window
    // is hidden, so watching it again changes nothing.
    void Watch(QWindow& handle)
    {
        handle.installEventFilter(this);
        connect(&handle, &QWindow::windowStateChanged, this, &TFixedSizeGuard::StateRequested,
                Qt::UniqueConnection);
    }

    // Reported as soon as the window asks, before the compositor answers: the answer is then
    // taken at the size it gives.
    void StateRequested(Qt::WindowState state)
    {
        if (state == Qt::WindowMaximized)
            TakeAnySize();
    }

    // Reported once the compositor's configuration is applied, before the window draws in it.
    // A fullscreen surface may be smaller than the screen, which the compositor centres.
    void Configured(QWindow& handle)
    {
        const Qt::WindowStates states = handle.windowStates();
        if (states.testFlag(Qt::WindowMaximized)) {
            if (handle.size() == FFixedSize)
                MapAnewInNormalState(handle);
        } else if (!states.testFlag(Qt::WindowFullScreen)) {
            FWindow.setMaximumSize(FFixedSize);
        }
    }

    // Maximized unasked, the window has kept its fixed size, and the compositor would end the
    // connection at its next frame. A new surface starts in the normal state; should the
    // compositor maximize that one too, it takes the size given, so that the window never keeps
    // mapping itself anew.
    void MapAnewInNormalState(QWindow& handle)
    {
        TakeAnySize();
        handle.setWindowStates(handle.windowStates() & ~Qt::WindowMaximized);
        handle.hide();
        handle.show();
    }

    void TakeAnySize() { FWindow.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX); }

    QWidget& FWindow;
    const QSize FFixedSize;
};

}  // namespace

void GuardFixedSize(QWidget& window)
{
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        new TFixedSizeGuard(window);  // owned by the window
}

}  // namespace dialogs
