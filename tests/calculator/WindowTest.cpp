// The main window: its layout and settings, and the commands other than Calculate.
#include "WindowFixture.h"

#include "dialogs/Legibility.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QScreen>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using WindowTest = WindowFixture;

// One expected control: the object name it is looked up by, its geometry in the window's client
// coordinates, and the caption read from its text or plainText property, which is empty for the
// boxes that start blank.
struct Placement {
    const char* name;
    QRect geometry;
    const char* caption;
};

TEST_F(WindowTest, EveryControlStandsWhereTheLayoutPutsIt)
{
    // Rectangles are x, y, width and height as QWidget::geometry reports them; for example
    // ResultEdit starts at x 88, which is the copy buttons' x 8 plus their width 74 plus a 6-pixel
    // gap.
    const Placement layout[] = {
        {"Label1", {8, 8, 270, 12}, "请输入表达式，例如：(1000*3)-(100-3)*3/2"},
        {"ExpressionEdit", {8, 24, 489, 89}, ""},
        {"SpTBXButton1", {8, 121, 74, 22}, "复制小写"},
        {"SpTBXButton2", {8, 153, 74, 22}, "复制大写"},
        {"ResultEdit", {88, 123, 409, 20}, ""},
        {"ResultEditUpCase", {88, 155, 409, 20}, ""},
        {"SpTBXButton3", {8, 187, 74, 22}, "计算"},
        {"SpTBXButton4", {88, 187, 74, 22}, "清除表达式"},
        {"SpTBXButton5", {168, 187, 74, 22}, "标准计算器"},
        {"SpTBXButton6", {424, 187, 74, 22}, "关闭"},
    };
    for (const Placement& control : layout) {
        // The loop body is shared by every control, so the trace tags each failure with the
        // control's name.
        SCOPED_TRACE(control.name);
        // Find already reports a missing name; the ASSERT then stops the test before the null
        // widget is used, while a wrong geometry or caption is only reported and the loop goes on.
        const auto* widget = Find<QWidget>(QString::fromLatin1(control.name));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), control.geometry);
        const QVariant text = widget->property("text");
        // QPushButton, QLabel and QLineEdit answer "text", but QPlainTextEdit has no such
        // property, so the invalid QVariant falls back to "plainText" for ExpressionEdit.
        const QVariant caption = text.isValid() ? text : widget->property("plainText");
        EXPECT_EQ(caption.toString(), QString::fromUtf8(control.caption));
    }
}

TEST_F(WindowTest, FixedCentredWindowWithMinimizeButNoMaximize)
{
    EXPECT_EQ(window.windowTitle(), "大写金额计算器");
    EXPECT_EQ(window.size(), QSize(506, 222));
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowSystemMenuHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Centred means the window's centre is within 2 pixels, by Manhattan distance, of its own
    // screen's centre, which leaves a little slack for integer rounding.
    const QPoint offCentre = window.geometry().center() - window.screen()->geometry().center();
    EXPECT_LE(offCentre.manhattanLength(), 2);
}

// The desk calculator of the program's icon, in its green, at the sizes window managers ask.
TEST_F(WindowTest, CarriesTheProgramsIcon)
{
    // Each size is sampled at the same relative spot: size*12/64 and size*28/64 give (3, 7) at 16,
    // (6, 14) at 32 and (12, 28) at 64, and the corner (0, 0) must be fully transparent.
    for (const int size : {16, 32, 64}) {
        SCOPED_TRACE(size);
        const QImage icon = window.windowIcon().pixmap(size, size).toImage();
        // A pixmap can come back smaller than asked, so the size is asserted before any pixel is
        // read at the scaled coordinates.
        ASSERT_EQ(icon.size(), QSize(size, size));
        EXPECT_EQ(icon.pixelColor(size * 12 / 64, size * 28 / 64), QColor(0x2e, 0x5e, 0x4e));
        EXPECT_EQ(icon.pixelColor(0, 0).alpha(), 0);
    }
}

TEST_F(WindowTest, FontAndColours)
{
    EXPECT_EQ(window.font().family(), "宋体");
    EXPECT_EQ(window.font().pixelSize(), 12);
    const QPalette palette = window.palette();
    // The window's background must be the same colour as the button faces of its own palette.
    EXPECT_EQ(palette.color(QPalette::Window), palette.color(QPalette::Button));
    EXPECT_EQ(palette.color(QPalette::WindowText), QColor(Qt::black));

    const auto* label = Find<QLabel>(QStringLiteral("Label1"));
    // The prompt label alone is navy and bold, unlike the black text of the rest of the window.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 128));
    EXPECT_TRUE(label->font().bold());
    EXPECT_EQ(label->font().pixelSize(), 12);

    for (const QLineEdit* field : {result, resultUpCase}) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_TRUE(field->isReadOnly());
        EXPECT_TRUE(field->alignment().testFlag(Qt::AlignRight));
        // A read-only result field takes its palette's ToolTipBase as its background, so under the
        // dark desktop below it follows that theme's dark tooltip colour.
        EXPECT_EQ(field->palette().color(QPalette::Base),
                  field->palette().color(QPalette::ToolTipBase));
    }
}

// The contrast of a control's text against its background, as a screenshot shows them: the
// pixels that its text changes, against the colour they have under ideographic spaces of the
// text's width (so that a glyph beside the text keeps its place).
double TextContrast(QWidget* control)
{
    // Every control measured here answers either "text" or "plainText", and only QPlainTextEdit
    // needs the second.
    const char* property = control->property("text").isValid() ? "text" : "plainText";
    const QVariant text = control->property(property);
    const QImage withText = control->grab().toImage();
    // Each character becomes U+3000, so the text keeps its length and the background under it is
    // painted as before while no glyph pixels remain; for example "计算" becomes two ideographic
    // spaces.
    control->setProperty(property, QString(text.toString().size(), QChar(0x3000)));
    const QImage withoutText = control->grab().toImage();
    // The saved QVariant is put back at once, so the control shows its own text again once this
    // function returns.
    control->setProperty(property, text);
    // Starting at 1 means that a control whose two grabs are identical reports 1, which is below
    // every threshold these tests use.
    double strongest = 1;
    // Only pixels that the text changed are compared, each against the colour under it, and the
    // strongest pair wins, so faint anti-aliased edges do not pull the result down.
    for (int y = 0; y < withText.height(); ++y)
        for (int x = 0; x < withText.width(); ++x)
            if (withText.pixel(x, y) != withoutText.pixel(x, y))
                strongest = std::max(strongest, dialogs::Contrast(QColor(withText.pixel(x, y)),
                                                                  QColor(withoutText.pixel(x, y))));
    return strongest;
}

// A dark desktop theme, in force from before the window is made until after it is gone: light
// text on dark faces, dark tooltips.
class DarkDesktop {
public:
    DarkDesktop()
    {
        // A QPalette built from one colour derives its other roles from it, which gives light text
        // on the dark faces; only the tooltip roles are set by hand.
        QPalette dark(QColor(53, 53, 53));
        dark.setColor(QPalette::ToolTipBase, QColor(53, 53, 53));
        dark.setColor(QPalette::ToolTipText, Qt::white);
        QApplication::setPalette(dark);
    }
    // Puts back the palette that was in force when this object was built.
    ~DarkDesktop() { QApplication::setPalette(Original); }
    // Copying is deleted, so no second object can restore the palette twice or out of order.
    DarkDesktop(const DarkDesktop&) = delete;
    DarkDesktop& operator=(const DarkDesktop&) = delete;

private:
    // Member initialisers run before the constructor body, so this captures the palette from
    // before the dark one replaces it.
    const QPalette Original = QApplication::palette();
};

// Bases are built in declaration order, so the dark palette is installed before WindowFixture
// builds the window and is removed only after the window is destroyed; swapping the bases would
// build the window under the normal palette.
class DarkWindowTest : private DarkDesktop, public WindowFixture {};

TEST_F(DarkWindowTest, TheWindowFollowsTheDesktopAndEveryTextReads)
{
    // The window takes the desktop's button face as its own background, not a fixed colour.
    EXPECT_EQ(window.palette().color(QPalette::Window),
              QApplication::palette().color(QPalette::Button));
    expression->setPlainText(QStringLiteral("(1000*3)-(100-3)*3/2"));
    // Calculating first fills both result fields; an empty field would change no pixels, and
    // TextContrast would report only 1 for it.
    Button(3)->click();
    for (const char* name :
         {"Label1", "ExpressionEdit", "SpTBXButton1", "SpTBXButton2", "ResultEdit",
          "ResultEditUpCase", "SpTBXButton3", "SpTBXButton4", "SpTBXButton5", "SpTBXButton6"}) {
        // findChild is called directly here, so that a missing control fails through the ASSERT
        // with its name.
        auto* control = window.findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(control, nullptr) << name;
        EXPECT_GE(TextContrast(control), 4.5) << name;
    }
}

// A stale result is greyed: apart from the fresh text colour and still legible on its
// background.
void ExpectStaleResultsGreyedLegibly(QPlainTextEdit* expression, QPushButton* calculate,
                                     std::initializer_list<QLineEdit*> results)
{
    // Clearing first keeps earlier text from joining the new input; "12" is then calculated, so
    // both fields hold fresh results.
    expression->clear();
    QTest::keyClicks(expression, QStringLiteral("12"));
    calculate->click();
    // The colours are stored in the order of results, so the second loop's k finds each field's
    // own fresh colour.
    std::vector<QColor> fresh;
    for (const QLineEdit* field : results)
        fresh.push_back(field->palette().color(QPalette::Text));
    // Typing "3" makes the box read "123", so the shown results no longer match it although
    // nothing was calculated again.
    QTest::keyClicks(expression, QStringLiteral("3"));
    std::size_t k = 0;
    for (const QLineEdit* field : results) {
        SCOPED_TRACE(field->objectName().toStdString());
        const QColor background = field->palette().color(QPalette::Base);
        const QColor stale = field->palette().color(QPalette::Text);
        EXPECT_GE(dialogs::Contrast(fresh[k++], background), 4.5) << "fresh";
        EXPECT_GE(dialogs::Contrast(stale, background), 3.0) << "legible";
        // k was already incremented on the line above, so k - 1 is this field's own fresh colour.
        EXPECT_GE(dialogs::Contrast(stale, fresh[k - 1]), 2.0)
            << "visibly apart from the fresh text";
    }
}

TEST_F(WindowTest, AStaleResultIsGreyedLegibly)
{
    // The same checks run under the normal palette here and under the dark desktop below.
    ExpectStaleResultsGreyedLegibly(expression, Button(3), {result, resultUpCase});
}

TEST_F(DarkWindowTest, AStaleResultIsGreyedLegibly)
{
    ExpectStaleResultsGreyedLegibly(expression, Button(3), {result, resultUpCase});
}

TEST_F(WindowTest, GlyphsOnCalculateClearAndClose)
{
    struct Glyph {
        int button;
        int hue;  // of the square, in degrees; -1 for no glyph
    };
    // Buttons 3 and 4 both carry a green square (hue 120), button 5 carries no glyph, and button 6
    // carries a red one (hue 0).
    for (const Glyph glyph : {Glyph{3, 120}, Glyph{4, 120}, Glyph{5, -1}, Glyph{6, 0}}) {
        SCOPED_TRACE(glyph.button);
        const QIcon icon = Button(glyph.button)->icon();
        // A null icon is allowed exactly where the hue is -1; any other mismatch stops the test
        // before pixels are read.
        ASSERT_EQ(icon.isNull(), glyph.hue < 0);
        if (glyph.hue < 0)
            continue;
        EXPECT_EQ(Button(glyph.button)->iconSize(), QSize(16, 16));
        const QImage image = icon.pixmap(16, 16).toImage();
        // Pixel (2, 2) is read as lying inside the square, and a tolerance of 10 degrees absorbs
        // shading.
        EXPECT_NEAR(image.pixelColor(2, 2).hue(), glyph.hue, 10);
    }
    // Buttons 3 and 4 share a hue, so only a direct image comparison tells their glyphs apart.
    EXPECT_NE(Button(3)->icon().pixmap(16, 16).toImage(),
              Button(4)->icon().pixmap(16, 16).toImage());
}

// Glyph and caption stay inside the frame: the outer two columns and rows of each button look
// as those of a bare button of the same size.
TEST_F(WindowTest, EverythingOnEveryButtonFitsInsideIt)
{
    // For a 74 by 22 button the strips are 2 by 22 at the left and right and 74 by 2 at the top
    // and bottom.
    auto edges = [](const QImage& image) {
        const int w = image.width();
        const int h = image.height();
        return QList<QImage>{image.copy(0, 0, 2, h), image.copy(w - 2, 0, 2, h),
                             image.copy(0, 0, w, 2), image.copy(0, h - 2, w, 2)};
    };
    for (int number = 1; number <= 6; ++number) {
        SCOPED_TRACE(number);
        QPushButton* button = Button(number);
        // The bare button is parented to the window so that it shares the window's style, palette
        // and font, and takes the same geometry as the real button.
        QPushButton bare(&window);
        bare.setGeometry(button->geometry());
        // autoDefault is off to match the window's own buttons, which the next test checks; a
        // button that can be default may be drawn with a different frame.
        bare.setAutoDefault(false);
        bare.show();
        // The QList comparison matches the strips pairwise, so any glyph or caption pixel that
        // spills into a border strip fails.
        EXPECT_EQ(edges(button->grab().toImage()), edges(bare.grab().toImage()));
        // The font may shrink for the caption to fit, but not below 10 pixels.
        EXPECT_GE(button->font().pixelSize(), 10) << "the caption still reads";
    }
}

TEST_F(WindowTest, NoDefaultButtonAndEnterBreaksTheLine)
{
    // With no default button in the window, nothing takes Return away from the box.
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        EXPECT_FALSE(button->isDefault());
        EXPECT_FALSE(button->autoDefault());
    }
    expression->setFocus();
    QTest::keyClicks(expression, QStringLiteral("1"));
    // Return in a QPlainTextEdit starts a new paragraph, which toPlainText reports as "\n".
    QTest::keyClick(expression, Qt::Key_Return);
    QTest::keyClicks(expression, QStringLiteral("2"));
    EXPECT_EQ(expression->toPlainText(), "1\n2");
}

TEST_F(WindowTest, EnterOrSpacePressesTheFocusedButton)
{
    // Each round types "1" again, so the box is empty only because of that round's press on 清除表达式.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(key);
        QTest::keyClicks(expression, QStringLiteral("1"));
        Button(4)->setFocus();
        QTest::keyClick(Button(4), key);
        // qWaitFor keeps processing events for up to 2 seconds, so a click that is handled after
        // the key release still counts.
        EXPECT_TRUE(QTest::qWaitFor([&] { return expression->toPlainText().isEmpty(); }, 2000))
            << "清除表达式 was pressed";
    }
}

TEST_F(WindowTest, CtrlEnterInTheBoxCalculates)
{
    expression->setFocus();
    QTest::keyClicks(expression, QStringLiteral("1+2"));
    QTest::keyClick(expression, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(result->text(), "3.00");
    EXPECT_EQ(resultUpCase->text(), "叁元整");
    // The box still reading "1+2" shows that Ctrl+Return was consumed by the calculation rather
    // than inserted.
    EXPECT_EQ(expression->toPlainText(), "1+2") << "no line break";
}

TEST_F(WindowTest, TheTextFieldsHaveAccessibleNames)
{
    EXPECT_EQ(expression->accessibleName(), "表达式");
    EXPECT_EQ(result->accessibleName(), "小写金额");
    EXPECT_EQ(resultUpCase->accessibleName(), "大写金额");
}

TEST_F(WindowTest, TabWalksTheControlsInOrder)
{
    expression->setFocus();
    // Nine Tab presses over ten controls end back on ExpressionEdit, which shows that the cycle
    // closes; the first press moves focus only if the box does not insert a tab character, as
    // QPlainTextEdit does by default.
    QStringList visited{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 9; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(visited.join(' '),
              "ExpressionEdit SpTBXButton1 SpTBXButton2 ResultEdit ResultEditUpCase "
              "SpTBXButton3 SpTBXButton4 SpTBXButton5 SpTBXButton6 ExpressionEdit");
}

TEST_F(WindowTest, CopyButtonsSelectTheirWholeFieldAndCopyIt)
{
    struct Copy {
        int button;
        QLineEdit* field;
        QString text;
    };
    for (const Copy& copy : {Copy{1, result, QStringLiteral("2854.50")},
                             Copy{2, resultUpCase, QStringLiteral("贰仟捌佰伍拾肆元伍角")}}) {
        SCOPED_TRACE(copy.button);
        copy.field->setText(copy.text);
        // Deselecting first means that any selection afterwards comes from the button's click.
        copy.field->deselect();
        Button(copy.button)->click();
        EXPECT_EQ(copy.field->selectedText(), copy.text);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), copy.text);
    }
}

TEST_F(WindowTest, ClearEmptiesAllThreeFieldsAndFocusesTheBox)
{
    QTest::keyClicks(expression, QStringLiteral("1+2"));
    result->setText(QStringLiteral("3.00"));
    resultUpCase->setText(QStringLiteral("叁元整"));
    // Focus is moved off the box before clearing, so the final check shows that 清除表达式 moved it
    // back there.
    Button(5)->setFocus();
    Button(4)->click();
    EXPECT_EQ(expression->toPlainText(), "");
    EXPECT_EQ(result->text(), "");
    EXPECT_EQ(resultUpCase->text(), "");
    EXPECT_TRUE(expression->hasFocus());
}

TEST_F(WindowTest, CloseButtonClosesTheWindow)
{
    Button(6)->click();
    EXPECT_FALSE(window.isVisible());
}

// A press on a free spot of the client area drags the window; where the window system
// cannot move it, the window follows the pointer while the left button is held.
TEST_F(WindowTest, DraggingByAFreeSpotFollowsThePointer)
{
    const QPoint start = window.pos();
    // (300, 10) lies right of Label1, which ends at x 278, and above ExpressionEdit, which starts
    // at y 24, so nothing but the window is under it.
    const QPoint freeSpot(300, 10);
    QTest::mousePress(&window, Qt::LeftButton, {}, freeSpot);
    // The move reports Qt::LeftButton as held and no button as changed, which is how a drag looks
    // after the press.
    QMouseEvent drag(QEvent::MouseMove, freeSpot + QPoint(30, 20),
                     window.mapToGlobal(freeSpot + QPoint(30, 20)), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(&window, &drag);
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));

    // With no button held this move is only hover, so the window must stay where the drag left it.
    QMouseEvent hover(QEvent::MouseMove, freeSpot, window.mapToGlobal(freeSpot), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &hover);
    EXPECT_EQ(window.pos(), start + QPoint(30, 20));
}

// A press that a child control leaves unhandled (a right or middle press on a button, any
// press on the caption) reaches the window too, and must not drag it.
TEST_F(WindowTest, PressesOnChildControlsNeverDragTheWindow)
{
    const QPoint start = window.pos();
    for (const char* name : {"Label1", "ExpressionEdit", "SpTBXButton1", "SpTBXButton4",
                             "ResultEdit", "SpTBXButton6"}) {
        for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
            SCOPED_TRACE(std::string(name) + " button " + std::to_string(button));
            auto* control = Find<QWidget>(QString::fromLatin1(name));
            QWidget* target = control;
            // A QPlainTextEdit receives its mouse events on its viewport, so the press goes there,
            // as a real click would.
            if (auto* box = qobject_cast<QPlainTextEdit*>(control))
                target = box->viewport();
            QTest::mousePress(target, button, {}, QPoint(5, 5));
            // Every round, whichever button was pressed, moves 40 by 20 pixels with the left
            // button reported held, then releases at the end point.
            QMouseEvent drag(QEvent::MouseMove, QPoint(45, 25), target->mapToGlobal(QPoint(45, 25)),
                             Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(target, &drag);
            QTest::mouseRelease(target, button, {}, QPoint(45, 25));
            EXPECT_EQ(window.pos(), start);
        }
    }
}

// Only a left press on a free spot drags: the other buttons have no release to end a move.
TEST_F(WindowTest, OnlyTheLeftButtonDragsAndTheReleaseEndsIt)
{
    const QPoint start = window.pos();
    const QPoint freeSpot(300, 10);
    auto dragTo = [&](QPoint to) {
        QMouseEvent drag(QEvent::MouseMove, to, window.mapToGlobal(to), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&window, &drag);
    };
    // A right press followed by a move that reports the left button held still must not drag.
    QTest::mousePress(&window, Qt::RightButton, {}, freeSpot);
    dragTo(freeSpot + QPoint(30, 20));
    QTest::mouseRelease(&window, Qt::RightButton, {}, freeSpot);
    EXPECT_EQ(window.pos(), start);

    QTest::mousePress(&window, Qt::LeftButton, {}, freeSpot);
    // After a left press and its release, the same move must not drag either, because the release
    // has ended the drag.
    QTest::mouseRelease(&window, Qt::LeftButton, {}, freeSpot);
    dragTo(freeSpot + QPoint(30, 20));
    EXPECT_EQ(window.pos(), start);
}

// Right-click, the menu key and Shift+F10 open the box's own popup with the history items.
TEST_F(WindowTest, PopupOpensByRightClickMenuKeyAndShiftF10)
{
    auto* popup = window.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(popup, nullptr);
    expression->setFocus();
    QTest::keyClicks(expression, QStringLiteral("12"));
    // The three ways to open the popup are tried in turn, and each is closed again before the
    // next.
    const auto openers = std::vector<std::function<void()>>{
        [&] {
            QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10),
                                    expression->viewport()->mapToGlobal(QPoint(10, 10)));
            QApplication::sendEvent(expression->viewport(), &click);
        },
        [&] { QTest::keyClick(expression, Qt::Key_Menu); },
        [&] { QTest::keyClick(expression, Qt::Key_F10, Qt::ShiftModifier); },
    };
    for (std::size_t i = 0; i < openers.size(); ++i) {
        SCOPED_TRACE(i);
        openers[i]();
        ASSERT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
        EXPECT_EQ(popup->actions().size(), 12);
        // Typing "12" gives the box something to undo, so the first item is enabled and the second
        // is not.
        EXPECT_TRUE(popup->actions().at(0)->isEnabled()) << "撤销 after typing";
        EXPECT_FALSE(popup->actions().at(1)->isEnabled()) << "恢复 with nothing undone";
        popup->close();
        // The text still reading "12" shows that the Menu key and Shift+F10 opened the popup
        // without typing into the box.
        EXPECT_EQ(expression->toPlainText(), "12") << "the keys type nothing";
    }
}

// After the history's items, the box's usual edit commands, each enabled when it has
// something to act on and doing what its caption says.
TEST_F(WindowTest, PopupOffersTheUsualEditCommandsAfterTheHistory)
{
    auto* popup = window.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    ASSERT_NE(popup, nullptr);
    const QList<QAction*> items = popup->actions();
    ASSERT_EQ(items.size(), 12);
    // The history's two items come first, then a separator at index 2, and the edit commands at
    // indices 3 to 7.
    EXPECT_TRUE(items[2]->isSeparator());
    const std::pair<QString, QKeySequence> expected[] = {
        {"&T剪切", QKeySequence::Cut},       {"&C复制", QKeySequence::Copy},
        {"&P粘贴", QKeySequence::Paste},     {"&D删除", QKeySequence::Delete},
        {"&A全选", QKeySequence::SelectAll},
    };
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(items[3 + k]->text(), expected[k].first);
        EXPECT_EQ(items[3 + k]->shortcut(), expected[k].second);
    }
    // The enabled states are read while the popup is open, in the order cut, copy, paste, delete,
    // select all.
    const auto open = [&] {
        QContextMenuEvent click(QContextMenuEvent::Mouse, QPoint(10, 10),
                                expression->viewport()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(expression->viewport(), &click);
        EXPECT_TRUE(QTest::qWaitFor([&] { return popup->isVisible(); }, 2000));
        std::vector<bool> enabled;
        for (int k = 3; k < 8; ++k)
            enabled.push_back(items[k]->isEnabled());
        popup->close();
        return enabled;
    };
    // The clipboard holds "7" so that paste has something to offer even in the empty box.
    QApplication::clipboard()->setText(QStringLiteral("7"));
    EXPECT_EQ(open(), (std::vector<bool>{false, false, true, false, false})) << "empty box";
    QTest::keyClicks(expression, QStringLiteral("12+3"));
    // With text but no selection, only paste and select all can act.
    EXPECT_EQ(open(), (std::vector<bool>{false, false, true, false, true})) << "no selection";
    items[7]->trigger();  // 全选
    EXPECT_EQ(open(), (std::vector<bool>{true, true, true, true, true})) << "all selected";
    // Cutting after select all empties the box and leaves all of its text on the clipboard.
    items[3]->trigger();  // 剪切
    EXPECT_EQ(expression->toPlainText(), "");
    EXPECT_EQ(QApplication::clipboard()->text(), "12+3");
    items[5]->trigger();  // 粘贴
    EXPECT_EQ(expression->toPlainText(), "12+3");
    items[7]->trigger();
    // Select all followed by delete empties the box without touching the clipboard.
    items[6]->trigger();  // 删除
    EXPECT_EQ(expression->toPlainText(), "");
}

// Enter breaks the line and Ctrl+Enter calculates: the empty box and the 计算 button say so.
TEST_F(WindowTest, TheKeysOfTheBoxAreToldWhereANewcomerLooks)
{
    // The placeholder shows only while the box is empty, and the tooltip belongs to the 计算 button.
    EXPECT_TRUE(expression->placeholderText().contains("Ctrl+Enter"));
    EXPECT_TRUE(Button(3)->toolTip().contains("Ctrl+Enter"));
    QTest::keyClicks(expression, QStringLiteral("1+1"));
    QTest::keyClick(expression, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(result->text(), "2.00");
    EXPECT_EQ(expression->toPlainText(), "1+1");
}

// The standard calculator is calc.exe in the program folder, whatever it is.
TEST(StandardCalculatorTest, StartsCalcExeInTheProgramFolder)
{
    QTemporaryDir programFolder;
    ASSERT_TRUE(programFolder.isValid());
    const QString marker = programFolder.filePath(QStringLiteral("started"));
    // A shell script named calc.exe writes a file called "started" into its own folder, so the
    // test can tell that it ran.
    QFile standIn(programFolder.filePath(QStringLiteral("calc.exe")));
    ASSERT_TRUE(standIn.open(QIODevice::WriteOnly));
    standIn.write("#!/bin/sh\necho started > \"$(dirname \"$0\")/started\"\n");
    standIn.close();
    // Without the owner's execute bit the script could not be started as a program.
    standIn.setPermissions(standIn.permissions() | QFile::ExeOwner);

    // The program folder is passed with a trailing slash.
    TfrmCalc window(programFolder.path() + QLatin1Char('/'));
    window.findChild<QPushButton*>(QStringLiteral("SpTBXButton5"))->click();
    // The started process runs on its own, so the test waits up to 10 seconds for its file to
    // appear.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 10000));
}

TEST(StandardCalculatorTest, MissingCalcExeShowsNothing)
{
    QTemporaryDir emptyFolder;
    // This folder holds no calc.exe.
    TfrmCalc window(emptyFolder.path() + QLatin1Char('/'));
    window.show();
    const auto windowsBefore = QApplication::topLevelWidgets().size();
    window.findChild<QPushButton*>(QStringLiteral("SpTBXButton5"))->click();
    // An unchanged count of top-level windows and no modal widget mean that no message box was
    // opened for the missing program.
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

}  // namespace
