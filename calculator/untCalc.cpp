#include "calculator/untCalc.h"

#include "ui_untCalc.h"

#include "calculator/Calculate.h"
#include "calculator/EditMenuItems.h"
#include "calculator/ToolWindow.h"
#include "dialogs/DialogEx.h"
#include "dialogs/FixedSizeGuard.h"
#include "dialogs/Legibility.h"
#include "engine/CStyleParser.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProcess>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QWindow>

#include <string>
#include <utility>

namespace {

// 宋体 at a 12-pixel character height; where it is not installed, fontconfig picks the
// substitute that covers the Chinese glyphs.
QFont WindowFont()
{
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    return font;
}

// The desktop's colours, with the window's background in its button-face colour, so that the
// window reads as its dialogs do under a light or a dark theme.
QPalette WindowPalette()
{
    QPalette palette = QApplication::palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Window, palette.color(group, QPalette::Button));
    return palette;
}

// The gap that the styles put between a push button's glyph and its caption.
constexpr int GlyphSpacing = 4;
// Below this, Chinese characters no longer read.
constexpr int SmallestCaptionSize = 8;

// The layout fixes each button's size, its glyph and the 12-pixel caption, and 清除表达式 does
// not fit beside its glyph at that size: a caption that does not fit steps down in pixel size
// until glyph, gap and caption stand inside the button's frame with a pixel to spare.
void FitCaption(QPushButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    const int room =
        button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width() - 2;
    const int glyph = button->icon().isNull() ? 0 : button->iconSize().width() + GlyphSpacing;
    QFont font = button->font();
    auto fits = [&] {
        return glyph + QFontMetrics(font).horizontalAdvance(button->text()) <= room;
    };
    if (fits())
        return;
    while (!fits() && font.pixelSize() > SmallestCaptionSize)
        font.setPixelSize(font.pixelSize() - 1);
    button->setFont(font);
}

void ShowOnTooltipBackground(QLineEdit* field)
{
    QPalette palette = field->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::ToolTipBase));
        palette.setColor(group, QPalette::Text, palette.color(group, QPalette::ToolTipText));
    }
    field->setPalette(palette);
}

const QString StaleResultTip = QStringLiteral("此结果已过期：表达式已更改或计算失败，请重新计算。");
const QString StaleCopyTip =
    QStringLiteral("将复制已过期的结果：表达式已更改或计算失败，请重新计算。");

QColor Halfway(const QColor& from, const QColor& to)
{
    return QColor((from.red() + to.red()) / 2, (from.green() + to.green()) / 2,
                  (from.blue() + to.blue()) / 2);
}

// A stale result keeps its text, drawn halfway between the fresh text colour and the
// field's background: apart from both, under a light palette as under a dark one.
void ShowAsStale(QLineEdit* field, const QPalette& window, bool stale)
{
    QPalette palette = field->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive}) {
        const QColor text = window.color(group, QPalette::ToolTipText);
        const QColor background = palette.color(group, QPalette::Base);
        palette.setColor(group, QPalette::Text, stale ? Halfway(text, background) : text);
    }
    field->setPalette(palette);
}

void ShowReport(const calculator::TCalculation& calculation)
{
    const QString message = QString::fromStdString(calculation.Message);
    switch (calculation.Report) {
    case calculator::TReportKind::None:
        break;
    case calculator::TReportKind::Warning:
        dialogs::ShowWarning(message);
        break;
    case calculator::TReportKind::Error:
        dialogs::ShowErrorDetails(message, QString::fromStdString(calculation.Details));
        break;
    }
}

bool IsEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

}  // namespace

TfrmCalc::TfrmCalc(QString programFolder)
    : ui(std::make_unique<Ui::TfrmCalc>()), PopupMenu1(this),
      FProgramFolder(std::move(programFolder))
{
    ui->setupUi(this);
    ApplyWindowSettings();
    FormCreate();
    ConnectEvents();
}

TfrmCalc::~TfrmCalc() { FormDestroy(); }

QString TfrmCalc::ProgramFolder()
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/');
}

void TfrmCalc::ApplyWindowSettings()
{
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    dialogs::GuardFixedSize(*this);
    setWindowIcon(QIcon(QStringLiteral(":/icons/moneycalc.svg")));
    setFont(WindowFont());
    setPalette(WindowPalette());
    QPalette prompt = ui->Label1->palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive})
        prompt.setColor(group, QPalette::WindowText,
                        dialogs::LegibleOn(prompt.color(group, QPalette::WindowText),
                                           palette().color(group, QPalette::Window)));
    ui->Label1->setPalette(prompt);
    ShowOnTooltipBackground(ui->ResultEdit);
    ShowOnTooltipBackground(ui->ResultEditUpCase);
    for (QPushButton* button : findChildren<QPushButton*>())
        FitCaption(button);
    // Enter breaks the line, as the box is for long expressions: the keys are told where a
    // newcomer looks.
    ui->ExpressionEdit->setPlaceholderText(QStringLiteral("Enter 换行，Ctrl+Enter 计算"));
    ui->SpTBXButton3->setToolTip(QStringLiteral("计算（Ctrl+Enter）"));
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen()->geometry()));
}

void TfrmCalc::ConnectEvents()
{
    connect(ui->ExpressionEdit, &QPlainTextEdit::textChanged, this,
            &TfrmCalc::ExpressionEditChange);
    // The document reports every change of the text, the history's restores included, which
    // the box's own signal leaves out.
    connect(ui->ExpressionEdit->document(), &QTextDocument::contentsChanged, this,
            &TfrmCalc::ShowResultFreshness);
    ui->ExpressionEdit->installEventFilter(this);
    for (QPushButton* button : findChildren<QPushButton*>())
        button->installEventFilter(this);
    // The pane's own menu would offer its built-in undo; ours offers the history instead.
    connect(ui->ExpressionEdit, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) {
                PopupMenu1.popup(ui->ExpressionEdit->viewport()->mapToGlobal(at));
            });

    PopupMenu1.setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1.addActions({ui->Undo1, ui->Redo1});
    FEditItems = std::make_unique<TEditMenuItems>(*ui->ExpressionEdit, PopupMenu1);
    connect(&PopupMenu1, &QMenu::aboutToShow, this, &TfrmCalc::PopupMenu1Popup);
    connect(ui->Undo1, &QAction::triggered, this, &TfrmCalc::Undo1Click);
    connect(ui->Redo1, &QAction::triggered, this, &TfrmCalc::Redo1Click);

    connect(ui->SpTBXButton1, &QPushButton::clicked, this, &TfrmCalc::SpTBXButton1Click);
    connect(ui->SpTBXButton2, &QPushButton::clicked, this, &TfrmCalc::SpTBXButton2Click);
    connect(ui->SpTBXButton3, &QPushButton::clicked, this, &TfrmCalc::SpTBXButton3Click);
    connect(ui->SpTBXButton4, &QPushButton::clicked, this, &TfrmCalc::SpTBXButton4Click);
    connect(ui->SpTBXButton5, &QPushButton::clicked, this, &TfrmCalc::SpTBXButton5Click);
    connect(ui->SpTBXButton6, &QPushButton::clicked, this, &TfrmCalc::SpTBXButton6Click);

    FTools = std::make_unique<TToolWindow>(*this, *ui->ExpressionEdit, *ui->ResultEdit);
    FTools->AddMenuItems(PopupMenu1);
}

// A new parser speaks the C-like dialect and folds constants; the window calculates in the
// standard dialect and compiles every text unfolded.
void TfrmCalc::FormCreate()
{
    FEditHistory = {};
    FParser = TCustomExpressionParser::Create<TCStyleParser>();
    FParser->SetCStyle(false);
    FParser->FoldConstants = false;
}

void TfrmCalc::FormDestroy() { FParser.reset(); }

void TfrmCalc::ExpressionEditChange() { RecordHistory(); }

void TfrmCalc::RecordHistory() { FEditHistory.RecordHistory(ui->ExpressionEdit->toPlainText()); }

// Shows an entry of the history without recording it.
void TfrmCalc::RestoreHistory(const std::optional<QString>& entry)
{
    if (!entry)
        return;
    const QSignalBlocker unrecorded(ui->ExpressionEdit);
    ui->ExpressionEdit->setPlainText(*entry);
    ui->ExpressionEdit->moveCursor(QTextCursor::End);
}

void TfrmCalc::Undo1Click() { RestoreHistory(FEditHistory.Undo()); }

void TfrmCalc::Redo1Click() { RestoreHistory(FEditHistory.Redo()); }

void TfrmCalc::PopupMenu1Popup()
{
    ui->Undo1->setEnabled(FEditHistory.UndoAvailable());
    ui->Redo1->setEnabled(FEditHistory.RedoAvailable());
    FEditItems->UpdateStates();
}

bool TfrmCalc::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->ExpressionEdit &&
        (HandleHistoryKey(event) || HandleMenuKey(event) || HandleCalculateKey(event)))
        return true;
    if (auto* button = qobject_cast<QPushButton*>(watched); button && HandleEnterKey(button, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

// Enter there still breaks the line; Ctrl+Enter calculates.
bool TfrmCalc::HandleCalculateKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (!IsEnter(key) || !key->modifiers().testFlag(Qt::ControlModifier))
        return false;
    ui->SpTBXButton3->click();
    return true;
}

// None of the buttons is a default button, yet Enter presses the focused one, as Space does.
bool TfrmCalc::HandleEnterKey(QPushButton* button, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !IsEnter(static_cast<QKeyEvent*>(event)))
        return false;
    button->animateClick();
    return true;
}

// The menu key and Shift+F10 open the popup at the caret, as a right-click does at the pointer.
bool TfrmCalc::HandleMenuKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const QKeyCombination key = static_cast<QKeyEvent*>(event)->keyCombination();
    if (key != QKeyCombination(Qt::Key_Menu) &&
        key != QKeyCombination(Qt::ShiftModifier, Qt::Key_F10))
        return false;
    QPlainTextEdit* box = ui->ExpressionEdit;
    PopupMenu1.popup(box->viewport()->mapToGlobal(box->cursorRect().bottomLeft()));
    return true;
}

// The box's undo and redo keys belong to the history, and are consumed even when there is
// nothing to undo or redo, so that no other shortcut answers them.
bool TfrmCalc::HandleHistoryKey(QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
    const bool undo = key == ui->Undo1->shortcut();
    if (!undo && key != ui->Redo1->shortcut())
        return false;
    if (event->type() == QEvent::KeyPress)
        undo ? Undo1Click() : Redo1Click();
    event->accept();
    return true;
}

// Presses that a child control left unhandled reach the window too: only a press on a free
// spot of the client area is the window's own.
void TfrmCalc::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (childAt(at))
        return;
    FormMouseDown(event->button(), at.x(), at.y());
}

void TfrmCalc::mouseMoveEvent(QMouseEvent* event)
{
    if (!FFollowingPointer)
        return;
    const QPoint at = event->position().toPoint();
    FormMouseMove(event->buttons(), at.x(), at.y());
}

void TfrmCalc::mouseReleaseEvent(QMouseEvent*) { FFollowingPointer = false; }

// The window system moves the window with the pointer where it can; FormMouseMove
// follows the pointer where it cannot. A window manager's move follows the left button
// until its release: started for any other button, it would find no release to end it.
void TfrmCalc::FormMouseDown(Qt::MouseButton Button, int X, int Y)
{
    FDownX = X;
    FDownY = Y;
    FFollowingPointer = false;
    if (Button != Qt::LeftButton)
        return;
    QWindow* window = windowHandle();
    FFollowingPointer = !window || !window->startSystemMove();
}

void TfrmCalc::FormMouseMove(Qt::MouseButtons Shift, int X, int Y)
{
    if (Shift.testFlag(Qt::LeftButton))
        move(x() + X - FDownX, y() + Y - FDownY);
}

void TfrmCalc::SpTBXButton1Click()
{
    CopyField(ui->ResultEdit, FTools->ResultCopy(ui->ResultEdit->text()));
}

void TfrmCalc::SpTBXButton2Click()
{
    CopyField(ui->ResultEditUpCase, FTools->UpCaseCopy(ui->ResultEditUpCase->text()));
}

// The field is selected as ever; the clipboard gets the text in the form the tool window
// chose.
void TfrmCalc::CopyField(QLineEdit* field, const QString& copied)
{
    field->selectAll();
    if (copied == field->text())
        field->copy();
    else
        QGuiApplication::clipboard()->setText(copied);
}

// A failed calculation leaves both earlier results. Once the new two-decimal value shows,
// the uppercase field shows its amount or nothing, never the earlier amount beside it.
void TfrmCalc::SpTBXButton3Click()
{
    const QString text = ui->ExpressionEdit->toPlainText();
    const calculator::TCalculation calculation =
        calculator::Calculate(*FParser, text.toStdString());
    if (calculation.ResultText) {
        ui->ResultEdit->setText(QString::fromStdString(*calculation.ResultText));
        ui->ResultEditUpCase->setText(
            QString::fromStdString(calculation.UpCaseText.value_or(std::string())));
    }
    FResultExpression =
        calculation.Report == calculator::TReportKind::None ? std::optional(text) : std::nullopt;
    ShowResultFreshness();
    if (FResultExpression)
        FTools->Record(text, ui->ResultEdit->text(), ui->ResultEditUpCase->text());
    ShowReport(calculation);
}

void TfrmCalc::SpTBXButton4Click()
{
    // Emptying an empty box is no change, and must not reset the redo mark.
    if (!ui->ExpressionEdit->toPlainText().isEmpty())
        ui->ExpressionEdit->clear();
    ui->ResultEdit->clear();
    ui->ResultEditUpCase->clear();
    ShowResultFreshness();
    ui->ExpressionEdit->setFocus(Qt::OtherFocusReason);
}

// The results belong to the box's text exactly while it is the text of the last 计算 and that
// 计算 succeeded: every other text, whether typed, pasted, cleared or restored by the history,
// shows them as stale, and the copy buttons warn before copying them. A return to that very
// text shows them as its own again. An empty field has nothing to mark.
void TfrmCalc::ShowResultFreshness()
{
    const bool belongs = FResultExpression == ui->ExpressionEdit->toPlainText();
    const std::pair<QLineEdit*, QPushButton*> results[] = {
        {ui->ResultEdit, ui->SpTBXButton1}, {ui->ResultEditUpCase, ui->SpTBXButton2}};
    for (const auto& [field, copyButton] : results) {
        const bool stale = !belongs && !field->text().isEmpty();
        ShowAsStale(field, palette(), stale);
        field->setToolTip(stale ? StaleResultTip : QString());
        copyButton->setToolTip(stale ? StaleCopyTip : QString());
    }
}

// Whatever lies at calc.exe in the program folder is started; a missing or failing one
// shows nothing.
void TfrmCalc::SpTBXButton5Click()
{
    QProcess::startDetached(FProgramFolder + QStringLiteral("calc.exe"));
}

void TfrmCalc::SpTBXButton6Click() { close(); }
