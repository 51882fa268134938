#include "calculator/ToolWindow.h"

#include "calculator/ChequeDatePanel.h"
#include "calculator/CopyForms.h"
#include "calculator/TapePanel.h"
#include "calculator/TapeStore.h"
#include "calculator/UpCaseCheckPanel.h"
#include "platform/LocaleSeparators.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace {

const QString OpenKey = QStringLiteral("ToolWindow/Open");
const QString RenminbiKey = QStringLiteral("CopyForms/UpCaseWithRenminbi");
const QString YuanSignKey = QStringLiteral("CopyForms/ResultWithYuanSign");
const QKeySequence ToggleKey(Qt::Key_F9);
// Between the main window's frame and the tool window's.
constexpr int Gap = 8;

struct Page {
    const char* Caption;
    const char* MenuItem;
};
constexpr Page Pages[] = {
    // The key is only shown: a shortcut of the item would clash with the window's own.
    {"计算记录", "&J计算记录\tF9"},
    {"核对大写", "&H核对大写"},
    {"票据日期", "&B票据日期"},
};

}  // namespace

TToolWindow::TToolWindow(QWidget& mainWindow, QPlainTextEdit& expressionBox,
                         const QLineEdit& result)
    : QWidget(&mainWindow, Qt::Tool), FMainWindow(mainWindow), FExpressionBox(expressionBox),
      FPages(new QTabWidget(this)),
      FTape(new TTapePanel(calculator::DefaultTapeFile(), calculator::TTapeStore::DefaultLimit)),
      FWithRenminbi(new QCheckBox(QStringLiteral("大写前加“人民币”"), this)),
      FWithYuanSign(new QCheckBox(QStringLiteral("小写加千位分隔符和 ¥（¥1,234.50）"), this))
{
    setObjectName(QStringLiteral("ToolWindow"));
    setWindowTitle(QStringLiteral("计算工具"));
    FPages->setObjectName(QStringLiteral("ToolPages"));
    FPages->addTab(FTape, QString::fromUtf8(Pages[0].Caption));
    FPages->addTab(new TUpCaseCheckPanel(result), QString::fromUtf8(Pages[1].Caption));
    FPages->addTab(new TChequeDatePanel, QString::fromUtf8(Pages[2].Caption));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FPages);
    layout->addWidget(CopyFormOptions());
    // A page chosen is ready for typing.
    connect(FPages, &QTabWidget::currentChanged, this,
            [this](int page) { FPages->widget(page)->setFocus(Qt::TabFocusReason); });
    resize(640, 400);

    connect(FTape, &TTapePanel::PutBack, this, &TToolWindow::PutBack);
    connect(FTape, &TTapePanel::CopyResult, this,
            [this](const QString& result) { Copy(ResultCopy(result)); });
    connect(FTape, &TTapePanel::CopyUpCase, this,
            [this](const QString& upCase) { Copy(UpCaseCopy(upCase)); });
    // A shortcut of the main window answers in its tool windows too.
    connect(new QShortcut(ToggleKey, &mainWindow), &QShortcut::activated, this,
            &TToolWindow::Toggle);

    mainWindow.installEventFilter(this);
}

// Each option is remembered as soon as it changes.
QWidget* TToolWindow::CopyFormOptions()
{
    auto* group = new QGroupBox(QStringLiteral("复制格式"), this);
    auto* layout = new QHBoxLayout(group);
    const std::pair<QCheckBox*, QString> options[] = {{FWithRenminbi, RenminbiKey},
                                                      {FWithYuanSign, YuanSignKey}};
    for (const auto& [option, key] : options) {
        option->setObjectName(key.section(u'/', 1));
        option->setChecked(QSettings().value(key, false).toBool());
        connect(option, &QCheckBox::toggled, this,
                [setting = key](bool checked) { QSettings().setValue(setting, checked); });
        layout->addWidget(option);
    }
    layout->addStretch();
    return group;
}

QString TToolWindow::ResultCopy(const QString& result) const
{
    if (!FWithYuanSign->isChecked())
        return result;
    return QString::fromStdString(
        calculator::WithYuanSign(result.toStdString(), platform::DecimalSeparator()));
}

QString TToolWindow::UpCaseCopy(const QString& upCase) const
{
    if (!FWithRenminbi->isChecked())
        return upCase;
    return QString::fromStdString(calculator::WithRenminbi(upCase.toStdString()));
}

void TToolWindow::Record(const QString& expression, const QString& result, const QString& upCase)
{
    FTape->Record(expression, result, upCase);
}

void TToolWindow::AddMenuItems(QMenu& menu)
{
    menu.addSeparator();
    for (int page = 0; page < FPages->count(); ++page) {
        QAction* item = menu.addAction(QString::fromUtf8(Pages[page].MenuItem));
        connect(item, &QAction::triggered, this, [this, page] { Open(page); });
    }
}

void TToolWindow::Open(int page)
{
    FPages->setCurrentIndex(page);
    if (!FPlaced)
        PlaceBesideMainWindow();
    FPlaced = true;
    show();
    raise();
    activateWindow();
    RememberOpen(true);
}

void TToolWindow::Toggle()
{
    if (isVisible())
        close();
    else
        Open(FPages->currentIndex());
}

// The main window's first painting reopens the tool window that was open at the end of the
// last run: by then the window manager has framed the main window, so the tool window finds
// its place beside the frame. The main window's closing hides the tool window without
// forgetting that it was open.
bool TToolWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &FMainWindow && event->type() == QEvent::Paint && !FMainWindowPainted) {
        FMainWindowPainted = true;
        if (QSettings().value(OpenKey, false).toBool())
            QTimer::singleShot(0, this, [this] { Open(FPages->currentIndex()); });
    } else if (watched == &FMainWindow && event->type() == QEvent::Close) {
        hide();
    }
    return QWidget::eventFilter(watched, event);
}

// Closed by the user: it stays closed at the next start.
void TToolWindow::closeEvent(QCloseEvent* event)
{
    RememberOpen(false);
    QWidget::closeEvent(event);
}

// Other windows may have appended to the tape meanwhile.
void TToolWindow::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        FTape->Reload();
    QWidget::changeEvent(event);
}

// The first side of the main window (right, left, below, above) with room for the window at
// least at its smallest takes it, at as much of its usual size as the room allows; where no
// side has room, it stands right of the main window, inside the screen.
void TToolWindow::PlaceBesideMainWindow()
{
    const QRect main = FMainWindow.frameGeometry();
    const QRect inner = FMainWindow.geometry();
    const QRect screen = FMainWindow.screen()->availableGeometry();
    // The window manager frames this window as it framed the main window.
    const QMargins frame(inner.left() - main.left(), inner.top() - main.top(),
                         main.right() - inner.right(), main.bottom() - inner.bottom());
    const QSize smallest = minimumSizeHint().grownBy(frame);
    struct Side {
        QRect Room;
        QPoint Corner;  // the frame's top left, moved into the room as far as it must
    };
    const QRect right(QPoint(main.right() + 1 + Gap, screen.top()), screen.bottomRight());
    const QRect left(screen.topLeft(), QPoint(main.left() - 1 - Gap, screen.bottom()));
    const QRect below(QPoint(screen.left(), main.bottom() + 1 + Gap), screen.bottomRight());
    const QRect above(screen.topLeft(), QPoint(screen.right(), main.top() - 1 - Gap));
    const Side sides[] = {
        {right, {right.left(), main.top()}},
        {left, {left.right(), main.top()}},
        {below, {main.left(), below.top()}},
        {above, {main.left(), above.bottom()}},
    };
    for (const Side& side : sides) {
        if (side.Room.width() < smallest.width() || side.Room.height() < smallest.height())
            continue;
        const QSize fitted = size().grownBy(frame).boundedTo(side.Room.size());
        resize(fitted.shrunkBy(frame));
        move(
            std::clamp(side.Corner.x(), side.Room.left(), side.Room.right() + 1 - fitted.width()),
            std::clamp(side.Corner.y(), side.Room.top(), side.Room.bottom() + 1 - fitted.height()));
        return;
    }
    const QSize framed = size().grownBy(frame);
    move(std::clamp(main.right() + 1 + Gap, screen.left(),
                    std::max(screen.left(), screen.right() + 1 - framed.width())),
         std::clamp(main.top(), screen.top(),
                    std::max(screen.top(), screen.bottom() + 1 - framed.height())));
}

void TToolWindow::RememberOpen(bool open) { QSettings().setValue(OpenKey, open); }

// The box takes the expression as if typed, so the history can undo it, and has the focus
// for 计算.
void TToolWindow::PutBack(const QString& expression)
{
    FExpressionBox.setPlainText(expression);
    FExpressionBox.moveCursor(QTextCursor::End);
    FMainWindow.activateWindow();
    FExpressionBox.setFocus(Qt::OtherFocusReason);
}

void TToolWindow::Copy(const QString& text) { QGuiApplication::clipboard()->setText(text); }
