// The main window and the message dialog on a Wayland compositor: WaylandTest.sh runs this
// program against a headless one. Both are of fixed size, and the compositor ends the
// connection, and with it this program, at the first surface that does not have the size of
// the maximized state it configured.
#include "WindowFixture.h"

#include "../dialogs/RecordingPresenter.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QMenu>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>

#include <functional>
#include <iostream>

namespace {

constexpr int ConfigureTimeout = 5000;

// The compositor answers with a configure, the window with a commit: a few round trips, after
// which the compositor has either taken the window's surface or ended the connection.
void SettleWithCompositor() { QTest::qWait(500); }

bool IsMaximized(const QWidget& window)
{
    return window.windowHandle()->windowStates().testFlag(Qt::WindowMaximized);
}

struct StateRequest {
    const char* name;
    std::function<void(QWidget&)> ask;
    Qt::WindowState shown;  // the state the window is in once the compositor has answered
};

// The title bar's maximize button asks through the window system's window, as the first does.
// A compositor may also maximize a window unasked (weston has a key for it): the window learns
// of it only from the compositor's configure, as it does when its own request goes unnoticed.
const StateRequest StateRequests[] = {
    {"maximize button", [](QWidget& w) { w.windowHandle()->setWindowStates(Qt::WindowMaximized); },
     Qt::WindowMaximized},
    {"showMaximized", [](QWidget& w) { w.showMaximized(); }, Qt::WindowMaximized},
    {"maximized unasked",
     [](QWidget& w) {
         const QSignalBlocker unnoticed(w.windowHandle());
         w.windowHandle()->setWindowStates(Qt::WindowMaximized);
     },
     Qt::WindowNoState},
    {"fullscreen window state",
     [](QWidget& w) { w.windowHandle()->setWindowStates(Qt::WindowFullScreen); },
     Qt::WindowFullScreen},
    {"showFullScreen", [](QWidget& w) { w.showFullScreen(); }, Qt::WindowFullScreen},
};

// Maximized, the window fills the size the compositor gave; elsewhere it keeps its own.
void ExpectSizeOfState(const QWidget& window, const QSize& fixedSize)
{
    if (IsMaximized(window))
        EXPECT_GT(window.width(), fixedSize.width());
    else
        EXPECT_EQ(window.size(), fixedSize);
}

// Asks for each state in turn, back to the normal state after each; `expectUnchanged` checks
// what the window shows.
void LiveThroughStateRequests(QWidget& window, const std::function<void()>& expectUnchanged)
{
    const QSize fixedSize = window.size();
    for (const StateRequest& request : StateRequests) {
        SCOPED_TRACE(request.name);
        request.ask(window);
        SettleWithCompositor();
        // It draws in the state it was given, as a blinking caret would have it do.
        window.repaint();
        SettleWithCompositor();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, ConfigureTimeout));
        EXPECT_EQ(window.windowHandle()->windowStates() & ~Qt::WindowActive, request.shown);
        ExpectSizeOfState(window, fixedSize);
        expectUnchanged();
        window.windowHandle()->setWindowStates(Qt::WindowNoState);
        SettleWithCompositor();
        EXPECT_EQ(window.size(), fixedSize);
    }
}

class WaylandWindowTest : public WindowFixture {
protected:
    // Which window is active is the compositor's choice; shown is enough.
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, ConfigureTimeout));
    }

    void Calculate(const QString& text)
    {
        QTest::keyClick(expression, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(expression, text);
        QTest::mouseClick(Button(3), Qt::LeftButton);
    }

    RecordingPresenter presenter;
};

TEST_F(WaylandWindowTest, CalculatesAndCopiesOnTheWaylandPlatform)
{
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("wayland"));
    Calculate(QStringLiteral("(1000*3)-(100-3)*3/2"));
    EXPECT_EQ(result->text(), QStringLiteral("2854.50"));
    EXPECT_EQ(resultUpCase->text(), QStringLiteral("贰仟捌佰伍拾肆元伍角"));
    QTest::mouseClick(Button(2), Qt::LeftButton);
    QTest::mouseClick(Button(1), Qt::LeftButton);
    SettleWithCompositor();
    EXPECT_TRUE(window.windowHandle()->isExposed());
}

TEST_F(WaylandWindowTest, OpensAndClosesThePopup)
{
    auto* popup = window.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(popup, nullptr);
    QTest::keyClicks(expression, QStringLiteral("1+2"));
    QTest::keyClick(expression, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, ConfigureTimeout));
    SettleWithCompositor();
    popup->close();
    SettleWithCompositor();
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(expression->toPlainText(), QStringLiteral("1+2"));
}

TEST_F(WaylandWindowTest, LivesThroughMaximizeAndFullscreen)
{
    const QString typed = QStringLiteral("(1000*3)-(100-3)*3/2");
    Calculate(typed);
    const QRect expressionPlace = expression->geometry();
    LiveThroughStateRequests(window, [&] {
        EXPECT_EQ(expression->toPlainText(), typed);
        EXPECT_EQ(expression->geometry(), expressionPlace);
        EXPECT_EQ(result->text(), QStringLiteral("2854.50"));
    });
}

// The dialog of a failed calculation, modal over the window, through the same requests; it
// stays open until its OK button closes it.
TEST_F(WaylandWindowTest, MessageDialogLivesThroughMaximizeAndFullscreen)
{
    bool shown = false;
    presenter.OnModal = [&](QDialog& dialog) {
        QTimer::singleShot(0, &dialog, [&] {
            shown = QTest::qWaitForWindowExposed(&dialog, ConfigureTimeout);
            if (shown)
                LiveThroughStateRequests(dialog, [&] { EXPECT_TRUE(dialog.isVisible()); });
            dialog.findChild<QPushButton*>(QStringLiteral("OK"))->click();
        });
        return dialog.exec();
    };
    Calculate(QStringLiteral("1+"));
    EXPECT_TRUE(shown);
    SettleWithCompositor();
    EXPECT_TRUE(window.windowHandle()->isExposed());
    EXPECT_EQ(expression->toPlainText(), QStringLiteral("1+"));
}

// What QT_QPA_PLATFORM=wayland loads; without it the application could not start at all.
bool WaylandPluginInstalled()
{
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                         QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("*qwayland*")}, QDir::Files).isEmpty();
}

}  // namespace

// Exits 77 (skipped) where Qt's Wayland platform plugin is not installed.
int main(int argc, char** argv)
{
    if (!WaylandPluginInstalled()) {
        std::cout << "SKIPPED: Qt's Wayland platform plugin is not installed (qt6-wayland)\n";
        return 77;
    }
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
