/*
 * Computes every rectangle of the message form from the character size, the text size, the buttons
 * and the screen, without touching any widget. Spacings come first because every other size uses
 * them. The client size follows, then the centred position, the icon, the message and the details
 * pane. The buttons come last, centred on the finished client width.
 */
#include "MessageLayout.h"

#include "MulDiv.h"

#include <algorithm>

namespace dialogs {
namespace {

// Returns the first candidate present, so the list order is the priority; nullopt when none is.
std::optional<TDialogButton> FirstPresent(TDialogButtons buttons,
                                          std::initializer_list<TDialogButton> candidates)
{
    for (const TDialogButton candidate : candidates)
        if (buttons.Contains(candidate))
            return candidate;
    return std::nullopt;
}

void SetSpacings(MessageLayout& layout, const MessageLayoutInput& input)
{
    const int x = input.CharSize.width();
    const int y = input.CharSize.height();
    layout.HorzMargin = MulDiv(8, x, 4);
    layout.VertMargin = MulDiv(8, y, 8);
    layout.HorzSpacing = MulDiv(10, x, 4);
    layout.VertSpacing = MulDiv(10, y, 8);
    layout.ButtonWidth = MulDiv(50, x, 4);
    // All buttons share one width: the widest caption among the present buttons, or the minimum if
    // that is wider.
    for (int n = 0; n < DialogButtonCount; ++n)
        if (input.Buttons.Contains(static_cast<TDialogButton>(n)))
            layout.ButtonWidth = std::max(layout.ButtonWidth, input.CaptionWidths[n]);
    layout.ButtonHeight = MulDiv(14, y, 8);
    layout.ButtonSpacing = MulDiv(4, x, 4);
}

void PlaceButtons(MessageLayout& layout, const MessageLayoutInput& input, int groupWidth, int top)
{
    int left = (layout.ClientSize.width() - groupWidth) / 2;
    for (int n = 0; n < DialogButtonCount; ++n) {
        if (!input.Buttons.Contains(static_cast<TDialogButton>(n)))
            continue;
        layout.Buttons[n] = QRect(left, top, layout.ButtonWidth, layout.ButtonHeight);
        left += layout.ButtonWidth + layout.ButtonSpacing;
    }
    // A dialog with only OK gets OK as both its default and its cancel button.
    layout.DefaultButton = FirstPresent(input.Buttons, {dbOK, dbYes, dbRetry});
    layout.CancelButton = FirstPresent(input.Buttons, {dbCancel, dbNo, dbOK});
}

}  // namespace

MessageLayout LayoutMessageForm(const MessageLayoutInput& input)
{
    MessageLayout layout;
    SetSpacings(layout, input);

    const bool hasIcon = HasIcon(input.Kind);
    const int textWidth = input.TextSize.width();
    const int textHeight = input.TextSize.height();
    int iconTextWidth = textWidth;
    int iconTextHeight = textHeight;
    if (hasIcon) {
        iconTextWidth += IconSize + layout.HorzSpacing;
        iconTextHeight = std::max(iconTextHeight, IconSize);
    }

    const int count = input.Buttons.Count();
    // Three buttons 75 wide with spacing 6 give 3*75 + 2*6 = 237; with no buttons the group is 0
    // wide.
    const int groupWidth =
        count == 0 ? 0 : layout.ButtonWidth * count + layout.ButtonSpacing * (count - 1);
    layout.ClientSize =
        QSize(std::max(iconTextWidth, groupWidth) + 2 * layout.HorzMargin + 50,
              iconTextHeight + layout.ButtonHeight + layout.VertSpacing + 2 * layout.VertMargin);
    const QMargins& frame = input.FrameMargins;
    // Frame margins are included so the whole window, not just its client area, is centred: a
    // 400-pixel outer width on a 1920-pixel screen gives x = 960 - 200 = 760.
    const QSize outerSize = layout.ClientSize.grownBy(frame);
    layout.Position = QPoint(input.ScreenSize.width() / 2 - outerSize.width() / 2,
                             input.ScreenSize.height() / 2 - outerSize.height() / 2);

    if (hasIcon)
        layout.Icon = QRect(layout.HorzMargin, layout.VertMargin, IconSize, IconSize);

    int messageLeft = iconTextWidth - textWidth + layout.HorzMargin;
    // Right-to-left mirrors the message within the client width; the icon keeps its left position.
    if (input.RightToLeft)
        messageLeft = layout.ClientSize.width() - messageLeft - textWidth;
    // A message shorter than the icon is centred against it.
    const int messageOffset = hasIcon ? std::max((IconSize - textHeight) / 2, 0) : 0;
    layout.Message = QRect(messageLeft, layout.VertMargin + messageOffset, textWidth, textHeight);

    // Starts at the client area's bottom edge, so it lies outside the dialog until the dialog
    // grows, and reaches 10 pixels past the horizontal spacing on each side.
    layout.DetailsPanel =
        QRect(layout.HorzSpacing - 10, layout.ClientSize.height(),
              layout.ClientSize.width() - 2 * layout.HorzSpacing + 20, 162 - layout.VertSpacing);

    PlaceButtons(layout, input, groupWidth,
                 iconTextHeight + layout.VertMargin + layout.VertSpacing);
    return layout;
}

}  // namespace dialogs
