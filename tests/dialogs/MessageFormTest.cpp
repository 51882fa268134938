/*
 * Checks the built message form against LayoutMessageForm and exercises its buttons, details pane,
 * keyboard paths and the two show helpers. Each test builds a form with BuildMessageForm and finds
 * its children by object name ("Message", "Image" and the button names), so the form must keep
 * those names. The caption width cache is global state shared by every build; the fixture clears
 * it before each test and restores it after. ShowErrorDetails and ShowWarning are run through a
 * RecordingPresenter, whose OnModal hook receives the dialog, checks it and decides how its modal
 * loop ends.
 */
#include "dialogs/DialogEx.h"
#include "dialogs/MulDiv.h"

#include "QtValuePrinters.h"
#include "RecordingPresenter.h"

#include <QApplication>
#include <QClipboard>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace dialogs;

// A one-line message; the first test relies on it not wrapping in the form's font.
const QString ErrorMessage = QStringLiteral("计算错误，请仔细检查表达式输入是否正确。");
// The details text; the copy test expects exactly this text on the clipboard.
const QString ErrorDetails = QStringLiteral("Error in math expression: missing \")\"");

// The form's position matches LayoutMessageForm fed with this primary screen size, which the first
// test checks.
QSize ScreenSize() { return QGuiApplication::primaryScreen()->geometry().size(); }

// Finds a label by object name anywhere under the form, or returns null, as it does for the Image
// of a custom-kind form.
QLabel* Child(const TMessageForm& form, const char* name) { return form.findChild<QLabel*>(name); }

// Takes any QWidget so presenter callbacks, which get a plain QDialog, can look buttons up too.
QPushButton* Button(const QWidget& form, const char* name)
{
    return form.findChild<QPushButton*>(name);
}

// The style's stock icon at 32 x 32, compared pixel by pixel with the Image label's pixmap, so the
// form must draw its icon at that size from the same style.
QImage StockIcon(QStyle::StandardPixmap icon)
{
    return QApplication::style()->standardIcon(icon).pixmap(32, 32).toImage();
}

// Each test starts from an empty caption cache and leaves the program's cache as it was.
class MessageFormTest : public testing::Test {
protected:
    void SetUp() override { CaptionWidthCache = {}; }
    void TearDown() override { CaptionWidthCache = FSavedCache; }

private:
    // Copied when the fixture is constructed, which happens before SetUp clears the global cache.
    CaptionWidthTable FSavedCache = CaptionWidthCache;
};

TEST_F(MessageFormTest, PartsStandWhereTheLayoutPutsThem)
{
    const auto form = BuildMessageForm(ErrorMessage, ErrorDetails, dkError, {dbOK, dbDetails});
    const QFontMetrics surface(form->font());
    const QLabel* message = Child(*form, "Message");
    ASSERT_NE(message, nullptr);
    // Giving the layout the form's own font metrics, the label's final size and the same cache
    // lets every geometry below be compared exactly.
    const MessageLayout expected = LayoutMessageForm({
        .CharSize = AverageCharSize(surface),
        .TextSize = message->size(),
        .ScreenSize = ScreenSize(),
        .Kind = dkError,
        .Buttons = {dbOK, dbDetails},
        .CaptionWidths = CaptionWidthCache,
    });

    // Less than two line heights means the label holds a single line.
    EXPECT_LT(message->height(), 2 * surface.height()) << "a short message is one line";
    // The label fits the text: its width is the text's advance within one pixel.
    EXPECT_NEAR(message->width(), surface.horizontalAdvance(ErrorMessage), 1);
    EXPECT_EQ(form->size(), expected.ClientSize);
    EXPECT_EQ(form->pos(), expected.Position);
    EXPECT_EQ(Child(*form, "Image")->geometry(), *expected.Icon);
    EXPECT_EQ(message->geometry(), expected.Message);
    EXPECT_EQ(Button(*form, "OK")->geometry(), *expected.Buttons[dbOK]);
    EXPECT_EQ(Button(*form, "Details")->geometry(), *expected.Buttons[dbDetails]);
    // The pane has its layout geometry even while collapsed.
    EXPECT_EQ(form->DetailsPanel->geometry(), expected.DetailsPanel);
    EXPECT_EQ(form->DetailsMemo->toPlainText(), ErrorDetails);
    EXPECT_EQ(message->text(), ErrorMessage);
}

TEST_F(MessageFormTest, LongMessageWrapsAtHalfTheScreenAndPushesTheButtonsDown)
{
    // 420 characters, seven per repeat, so the label has to wrap.
    const QString longMessage = QStringLiteral("金额计算错误，").repeated(60);
    const auto form = BuildMessageForm(longMessage, QString(), dkError, {dbOK});
    const QFontMetrics surface(form->font());
    const QSize charSize = AverageCharSize(surface);
    const QRect message = Child(*form, "Message")->geometry();

    // Wrapping caps the label at half the screen width.
    EXPECT_LE(message.width(), ScreenSize().width() / 2);
    EXPECT_GE(message.height(), 3 * surface.height());
    // Taller than the icon, the message starts at the vertical margin, MulDiv(8, height, 8),
    // instead of being centred on the icon.
    EXPECT_EQ(message.top(), MulDiv(8, charSize.height(), 8));
    // QRect::bottom is the label's last row, so +1 is the row under it; the buttons sit one
    // vertical spacing, MulDiv(10, height, 8), lower.
    EXPECT_EQ(Button(*form, "OK")->y(), message.bottom() + 1 + MulDiv(10, charSize.height(), 8));
}

TEST_F(MessageFormTest, CaptionIsMeasuredOnceForTheWholeRun)
{
    // Building measures the captions of the buttons in the set and stores them in the cache.
    BuildMessageForm(ErrorMessage, QString(), dkError, {dbOK});
    const int measured = CaptionWidthCache[dbOK];
    EXPECT_GT(measured, 8);
    // A caption that was never measured reads 0.
    EXPECT_EQ(CaptionWidthCache[dbCancel], 0);

    // The second build runs with the QMessageBox class font at 48 points, and the first font is
    // put back right after it.
    const QFont messageFont = QApplication::font("QMessageBox");
    QFont large = messageFont;
    large.setPointSize(48);
    QApplication::setFont(large, "QMessageBox");
    BuildMessageForm(ErrorMessage, QString(), dkError, {dbOK, dbCancel});
    QApplication::setFont(messageFont, "QMessageBox");

    // OK was already cached, so the large font does not remeasure it.
    EXPECT_EQ(CaptionWidthCache[dbOK], measured);
    EXPECT_GT(CaptionWidthCache[dbCancel], measured) << "取消 was first measured in the large font";
}

TEST_F(MessageFormTest, WideCachedCaptionWidensEveryLaterDialogWithThatButton)
{
    // The widest cached caption among the buttons present sets the width of every button in the
    // dialog.
    CaptionWidthCache[dbDetails] = 300;
    // Two builds show the cached 300 persists rather than being replaced by a fresh measurement.
    for (int dialog = 0; dialog < 2; ++dialog) {
        const auto form = BuildMessageForm(ErrorMessage, ErrorDetails, dkError, {dbOK, dbDetails});
        EXPECT_EQ(Button(*form, "OK")->width(), 300);
        EXPECT_EQ(Button(*form, "Details")->width(), 300);
    }
    // Without Details in the set, its cached width no longer counts.
    const auto withoutDetails = BuildMessageForm(ErrorMessage, QString(), dkError, {dbOK});
    EXPECT_LT(Button(*withoutDetails, "OK")->width(), 300);
}

// One dialog kind with the window caption and stock icon it must show.
struct KindCase {
    TDialogKind Kind;
    const char* Caption;
    QStyle::StandardPixmap Icon;
};

// Names each parameter by its caption in gtest output.
void PrintTo(const KindCase& c, std::ostream* out) { *out << c.Caption; }

// Derives from MessageFormTest so each kind also starts from an empty caption cache.
class DialogKinds : public MessageFormTest, public testing::WithParamInterface<KindCase> {};

TEST_P(DialogKinds, ShowTheirCaptionAndStockIcon)
{
    const auto form = BuildMessageForm(ErrorMessage, QString(), GetParam().Kind, {dbOK});
    // Captions are UTF-8 literals, hence fromUtf8.
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(GetParam().Caption));
    const QLabel* image = Child(*form, "Image");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->pixmap().toImage(), StockIcon(GetParam().Icon));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DialogKinds,
    testing::Values(KindCase{dkWarning, "警告!", QStyle::SP_MessageBoxWarning},
                    KindCase{dkError, "错误!", QStyle::SP_MessageBoxCritical},
                    KindCase{dkInformation, "提示!", QStyle::SP_MessageBoxInformation},
                    KindCase{dkConfirmation, "确认?", QStyle::SP_MessageBoxQuestion}));

TEST_F(MessageFormTest, CustomKindWithoutButtonsShowsTheApplicationTitleAndTheTextAlone)
{
    // The title is read while the form is built, so the display name can be restored immediately
    // after.
    const QString savedTitle = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("大写金额计算器"));
    const auto form = BuildMessageForm(ErrorMessage, QString(), dkCustom, {});
    QGuiApplication::setApplicationDisplayName(savedTitle);

    EXPECT_EQ(form->windowTitle(), QStringLiteral("大写金额计算器"));
    EXPECT_EQ(Child(*form, "Image"), nullptr);
    // With an empty set no push button is a direct child of the form.
    EXPECT_TRUE(form->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly).isEmpty());
    const QSize charSize = AverageCharSize(QFontMetrics(form->font()));
    const QRect message = Child(*form, "Message")->geometry();
    // Without an icon the message starts at both margins, MulDiv(8, width, 4) across and MulDiv(8,
    // height, 8) down.
    EXPECT_EQ(message.topLeft(),
              QPoint(MulDiv(8, charSize.width(), 4), MulDiv(8, charSize.height(), 8)));
    // The form is the message plus a margin on each side plus 50 pixels.
    EXPECT_EQ(form->width(), message.width() + 2 * message.left() + 50);
}

// A button's expected object name, caption and dialog result; the table order is also the
// left-to-right order the row must have.
struct ButtonCase {
    TDialogButton Button;
    const char* Name;
    const char* Caption;
    int Result;  // 0: the dialog stays open
};

TEST_F(MessageFormTest, EveryButtonHasItsNameCaptionAndResult)
{
    const ButtonCase cases[] = {
        {dbYes, "Yes", "是(&Y)", 6},
        {dbNo, "No", "否(&N)", 7},
        {dbOK, "OK", "确定", 1},
        {dbCancel, "Cancel", "取消", 2},
        {dbAbort, "Abort", "终止(&A)", 3},
        {dbRetry, "Retry", "重试(&R)", 4},
        {dbIgnore, "Ignore", "忽略(&I)", 5},
        {dbAll, "All", "全部(&A)", 8},
        {dbNoToAll, "NoToAll", "全否(&o)", 9},
        {dbYesToAll, "YesToAll", "全是(&A)", 10},
        {dbHelp, "Help", "帮助(&H)", 0},
        {dbDetails, "Details", "详细信息>>", 0},
    };
    // Every button at once, so one form checks all names, captions, results and their order.
    const TDialogButtons all{dbYes,    dbNo,  dbOK,      dbCancel,   dbAbort, dbRetry,
                             dbIgnore, dbAll, dbNoToAll, dbYesToAll, dbHelp,  dbDetails};
    const auto form = BuildMessageForm(ErrorMessage, ErrorDetails, dkConfirmation, all);
    // Shown so that a button that ends the dialog can be seen to hide it.
    form->show();

    int previousRight = 0;
    for (const ButtonCase& c : cases) {
        QPushButton* button = Button(*form, c.Name);
        ASSERT_NE(button, nullptr) << c.Name;
        EXPECT_EQ(button->text(), QString::fromUtf8(c.Caption)) << c.Name;
        // previousRight starts at 0, so even the first button must start right of the form's left
        // edge.
        EXPECT_GT(button->x(), previousRight) << c.Name << " follows the buttons before it";
        previousRight = button->geometry().right();

        // Reset before each click: a closing button hides the form and sets its result, which must
        // not carry into the next case.
        form->setResult(0);
        form->show();
        button->click();
        EXPECT_EQ(form->result(), c.Result) << c.Name;
        // Only Help and Details, the buttons with result 0, leave the form open.
        EXPECT_EQ(form->isVisible(), c.Result == 0) << c.Name;
    }
}

TEST_F(MessageFormTest, DetailsOpensAndClosesThePaneBelowTheButtons)
{
    const auto form = BuildMessageForm(ErrorMessage, ErrorDetails, dkError, {dbOK, dbDetails});
    // Whole geometry, so the window must neither move nor resize sideways while toggling.
    const QRect collapsed = form->geometry();
    QPushButton* details = Button(*form, "Details");
    // While collapsed the pane sits just below the client area, out of sight.
    EXPECT_EQ(form->DetailsPanel->y(), collapsed.height())
        << "the pane starts below the client area";

    details->click();
    // Expanding adds exactly 150 pixels at the bottom and keeps the top-left fixed.
    EXPECT_EQ(form->geometry(), collapsed.adjusted(0, 0, 0, 150));
    EXPECT_EQ(details->text(), QStringLiteral("<<详细信息"));
    // The expanded window contains the whole pane.
    EXPECT_LE(form->DetailsPanel->geometry().bottom(), form->height());

    details->click();
    // A second click restores the collapsed geometry exactly.
    EXPECT_EQ(form->geometry(), collapsed);
    EXPECT_EQ(details->text(), QStringLiteral("详细信息>>"));
}

// The tool buttons Tab reaches, by the names they give a screen reader, within ten presses.
QStringList ToolButtonsReachedByTab()
{
    // Tool buttons reached again after focus wraps are dropped by removeDuplicates, which keeps
    // first-reached order.
    QStringList reached;
    for (int i = 0; i < 10; ++i) {
        // Each press starts from whichever widget holds the focus now.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        if (auto* tool = qobject_cast<QToolButton*>(QApplication::focusWidget()))
            reached << tool->accessibleName();
    }
    reached.removeDuplicates();
    return reached;
}

// Only the open pane's buttons take the focus, left to right; Enter presses the focused one.
TEST_F(MessageFormTest, TheToolButtonsAreReachableByTabAndNamed)
{
    const auto form = BuildMessageForm(ErrorMessage, ErrorDetails, dkError, {dbOK, dbDetails});
    form->show();
    form->activateWindow();
    // Tab presses move focus only inside the active window, so the test stops if the window never
    // activates.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    // Collapsed, the hidden pane's tool buttons must not take the focus.
    EXPECT_EQ(ToolButtonsReachedByTab().join(' '), "") << "collapsed";
    Button(*form, "Details")->click();
    // Expanded, the four pane buttons are reached in this order.
    EXPECT_EQ(ToolButtonsReachedByTab().join(' '), "复制 保存 打印 帮助");

    // Cleared so any text found later can only have come from this press.
    QApplication::clipboard()->clear();
    const QList<QToolButton*> tools = form->findChildren<QToolButton*>();
    // Tool buttons are found by their accessible name, the name the tests rely on.
    QToolButton* copy = *std::find_if(tools.begin(), tools.end(), [](const QToolButton* tool) {
        return tool->accessibleName() == "复制";
    });
    copy->setFocus(Qt::TabFocusReason);
    // Return on a focused tool button must press that button, not the dialog's default OK.
    QTest::keyClick(copy, Qt::Key_Return);
    EXPECT_EQ(QApplication::clipboard()->text(), ErrorDetails);
    EXPECT_TRUE(form->isVisible()) << "Enter pressed the default button instead";
}

// Closes the dialog by the action once its modal loop runs, and ends a dialog that the
// action left open with -1, so that the test fails rather than waits.
int RunAndClose(QDialog& dialog, const std::function<void(QDialog&)>& close)
{
    // Both timers fire in the order queued once exec runs its loop; &dialog as context drops them
    // if the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog, close] { close(dialog); });
    // Runs after the close action; ending a dialog it left open with -1 keeps exec from blocking
    // and makes the result check fail.
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (dialog.isVisible())
            dialog.done(-1);
    });
    // Returns whatever done or the closing button set.
    return dialog.exec();
}

// One way of closing the dialog, with the name used in the generated test name.
struct Closing {
    const char* Name;
    std::function<void(QDialog&)> Close;
};

void PrintTo(const Closing& c, std::ostream* out) { *out << c.Name; }

class ShowErrorDetailsTest : public MessageFormTest, public testing::WithParamInterface<Closing> {};

TEST_P(ShowErrorDetailsTest, IsAnErrorWithOkAndDetailsThatOkEndsWithResultOne)
{
    // ShowErrorDetails hands its dialog to presenter.ExecModal, which calls OnModal below.
    RecordingPresenter presenter;
    int result = 0;
    // The checks run while the dialog is still open, before the closing action.
    presenter.OnModal = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("错误!"));
        EXPECT_EQ(dialog.findChild<QLabel*>("Image")->pixmap().toImage(),
                  StockIcon(QStyle::SP_MessageBoxCritical));
        EXPECT_EQ(dialog.findChild<QLabel*>("Message")->text(), ErrorMessage);
        // Direct children only: OK and Details.
        EXPECT_EQ(dialog.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly).size(), 2);
        EXPECT_TRUE(Button(dialog, "OK")->isDefault());
        EXPECT_FALSE(Button(dialog, "Details")->isDefault());
        // Kept so the result can be checked after ShowErrorDetails returns.
        result = RunAndClose(dialog, GetParam().Close);
        return result;
    };
    ShowErrorDetails(ErrorMessage, ErrorDetails);
    // Every closing path, Escape and the close box included, ends with 1, because OK is both
    // default and cancel button when the set is OK and Details.
    EXPECT_EQ(result, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Closings, ShowErrorDetailsTest,
    testing::Values(Closing{"ClickOK", [](QDialog& d) { Button(d, "OK")->click(); }},
                    Closing{"Enter", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Return); }},
                    Closing{"Escape", [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
                    Closing{"CloseBox", [](QDialog& d) { d.close(); }},
                    Closing{"DetailsThenOK",
                            [](QDialog& d) {
                                // Details only toggles the pane; OK then ends the dialog.
                                Button(d, "Details")->click();
                                EXPECT_TRUE(d.isVisible()) << "Details never ends the dialog";
                                Button(d, "OK")->click();
                            }}),
    [](const testing::TestParamInfo<Closing>& info) { return info.param.Name; });

TEST_F(MessageFormTest, ShowWarningIsAWarningWithOneOkThatIsDefaultAndCancel)
{
    RecordingPresenter presenter;
    int result = 0;
    presenter.OnModal = [&](QDialog& dialog) {
        // The presenter gets a QDialog; ShowWarning's dialog is a TMessageForm, whose details
        // members are read below.
        auto& form = static_cast<TMessageForm&>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("警告!"));
        EXPECT_EQ(Child(form, "Image")->pixmap().toImage(),
                  StockIcon(QStyle::SP_MessageBoxWarning));
        const auto buttons = form.findChildren<QPushButton*>(Qt::FindDirectChildrenOnly);
        EXPECT_EQ(buttons.size(), 1);
        EXPECT_TRUE(Button(form, "OK")->isDefault());
        EXPECT_TRUE(form.DetailsMemo->toPlainText().isEmpty());
        // Without details text the memo stays empty and the pane stays at the form's bottom edge.
        EXPECT_EQ(form.DetailsPanel->y(), form.height()) << "the pane is never shown";
        // Escape gives 1 because the lone OK is also the cancel button.
        result = RunAndClose(dialog, [](QDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); });
        return result;
    };
    ShowWarning(QStringLiteral("请输入表达式。"));
    EXPECT_EQ(result, 1);
}

}  // namespace
