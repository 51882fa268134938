/*
 * Builds and shows message dialogs. It measures the button captions, the message wrapped at half
 * the screen width, the average character size and the window frame, and passes these to
 * LayoutMessageForm. It then places the icon, the message label, the details panel and the buttons
 * at the rectangles the layout returns. Caption widths are kept across dialogs in
 * CaptionWidthCache, where zero means not yet measured. The form is built completely before it is
 * run modally through the current presenter.
 */
#include "DialogEx.h"

#include "DialogTranslations.h"
#include "FixedSizeGuard.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <array>

namespace dialogs {

// Shared by every dialog, and an entry is never measured again once set. A caption's width
// therefore comes from the font of the first form that measured it.
CaptionWidthTable CaptionWidthCache{};

namespace {

// The stock icons of the kinds that have one, in kind order.
constexpr std::array<QStyle::StandardPixmap, 4> KindIcons{
    QStyle::SP_MessageBoxWarning,
    QStyle::SP_MessageBoxCritical,
    QStyle::SP_MessageBoxInformation,
    QStyle::SP_MessageBoxQuestion,
};

void MeasureCaptions(const QFontMetrics& surface, TDialogButtons buttons)
{
    for (int n = 0; n < DialogButtonCount; ++n) {
        const auto button = static_cast<TDialogButton>(n);
        // Only buttons present in this dialog whose width is still zero are measured; 8 pixels are
        // added to each text width.
        if (!buttons.Contains(button) || CaptionWidthCache[n] != 0)
            continue;
        const QRect caption =
            surface.boundingRect(QRect(), Qt::AlignLeft | Qt::TextSingleLine | Qt::TextShowMnemonic,
                                 DialogButtonCaption(button));
        CaptionWidthCache[n] = caption.width() + 8;
    }
}

// The size the message needs when wrapped at the given width.
QSize MeasureMessage(const QFontMetrics& surface, const QString& message, int width)
{
    const QRect text = surface.boundingRect(
        QRect(0, 0, width, 0), Qt::AlignLeft | Qt::TextWordWrap | Qt::TextExpandTabs, message);
    // The right and bottom edges are used instead of width and height, so any offset of the
    // bounding rectangle from the origin is counted too.
    return {text.x() + text.width(), text.y() + text.height()};
}

void AddIcon(TMessageForm& form, TDialogKind kind, const QRect& bounds)
{
    auto* image = new QLabel(&form);
    image->setObjectName(QStringLiteral("Image"));
    // at throws for a kind outside the four that have icons, so the layout must give an icon
    // rectangle only for those kinds.
    image->setPixmap(form.style()->standardIcon(KindIcons.at(kind)).pixmap(IconSize, IconSize));
    image->setGeometry(bounds);
}

void AddMessage(TMessageForm& form, const QString& message, const QRect& bounds)
{
    auto* label = new QLabel(&form);
    label->setObjectName(QStringLiteral("Message"));
    // Plain text, so characters in a message are never taken as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setText(message);
    label->setGeometry(bounds);
}

void AddButtons(TMessageForm& form, TDialogButtons buttons, const MessageLayout& layout)
{
    for (int n = 0; n < DialogButtonCount; ++n) {
        const auto member = static_cast<TDialogButton>(n);
        if (!buttons.Contains(member))
            continue;
        auto* button = new QPushButton(DialogButtonCaption(member), &form);
        button->setObjectName(QString::fromLatin1(DialogButtonName(member)));
        // Dereferenced without a check: the layout must give a rectangle for every button in
        // buttons.
        button->setGeometry(*layout.Buttons[n]);
        if (layout.DefaultButton == member) {
            button->setDefault(true);
            button->setFocus();
        }
        if (layout.CancelButton == member)
            form.SetCancelButton(button);
        // Help and Details call the form and leave it open; every other button ends the modal run
        // with its own result.
        if (member == dbHelp)
            QObject::connect(button, &QPushButton::clicked, &form, [&form] { form.HelpClick(); });
        else if (member == dbDetails)
            QObject::connect(button, &QPushButton::clicked, &form,
                             [&form, button] { form.DetailsClick(button); });
        else
            QObject::connect(button, &QPushButton::clicked, &form,
                             [&form, result = DialogButtonResult(member)] { form.done(result); });
    }
}

// The frame and title bar the window manager puts around a window, as it put them around a
// window already shown: the dialog's own are known only once it is shown itself.
QMargins FrameMargins()
{
    // The first visible top-level window with non-null margins is used; when there is none, the
    // margins are empty.
    for (const QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && !window->frameMargins().isNull())
            return window->frameMargins();
    return {};
}

QRect ScreenArea()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a primary screen the area is empty, so the layout works against a zero size.
    return screen ? screen->geometry() : QRect();
}

}  // namespace

QSize AverageCharSize(const QFontMetrics& surface)
{
    static const QString letters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The advance of the 52 letters, divided by 52 in integer arithmetic: for example, 364 pixels
    // gives 7.
    return {surface.horizontalAdvance(letters) / 52, surface.height()};
}

std::unique_ptr<TMessageForm> BuildMessageForm(const QString& message, const QString& details,
                                               TDialogKind kind, TDialogButtons buttons)
{
    auto form = std::make_unique<TMessageForm>();
    // The form's own font, so the measurements match what its labels and buttons will draw.
    const QFontMetrics surface(form->font());
    const QRect screen = ScreenArea();
    MeasureCaptions(surface, buttons);
    const MessageLayout layout = LayoutMessageForm({
        .CharSize = AverageCharSize(surface),
        .TextSize = MeasureMessage(surface, message, screen.width() / 2),
        .ScreenSize = screen.size(),
        .FrameMargins = FrameMargins(),
        .Kind = kind,
        .Buttons = buttons,
        .CaptionWidths = CaptionWidthCache,
        .RightToLeft = form->isRightToLeft(),
    });

    form->setWindowTitle(DialogKindCaption(kind));
    form->setFixedSize(layout.ClientSize);
    GuardFixedSize(*form);
    // The layout's position is relative to the screen, so the screen's top-left corner is added
    // for a primary screen that is not at the origin.
    form->move(screen.topLeft() + layout.Position);
    if (layout.Icon)
        AddIcon(*form, kind, *layout.Icon);
    AddMessage(*form, message, layout.Message);
    // The details text is set whether or not the buttons include Details.
    form->DetailsMemo->setPlainText(details);
    form->DetailsPanel->setGeometry(layout.DetailsPanel);
    AddButtons(*form, buttons, layout);
    return form;
}

int ShowMessageForm(const QString& message, const QString& details, TDialogKind kind,
                    TDialogButtons buttons)
{
    // Built centred on the screen; the form is freed however showing it ends.
    const auto form = BuildMessageForm(message, details, kind, buttons);
    return CurrentPresenter().ExecModal(*form);
}

void ShowErrorDetails(const QString& message, const QString& details)
{
    ShowMessageForm(message, details, dkError, {dbOK, dbDetails});
}

void ShowWarning(const QString& message) { ShowMessageForm(message, QString(), dkWarning, {dbOK}); }

}  // namespace dialogs

// Bitmaps and translations are ready as soon as the application exists; the program's own
// captions are installed last, so they win over Qt's. At file scope, because
// Q_INIT_RESOURCE may not stand in a namespace.
static void LoadDialogResources()
{
    Q_INIT_RESOURCE(dialogs);
    dialogs::InstallQtTranslations();
    dialogs::InstallCaptionTranslations();
}
// Qt runs LoadDialogResources as soon as the core application object is constructed.
Q_COREAPP_STARTUP_FUNCTION(LoadDialogResources)
