/*
 * Pins LayoutMessageForm, which turns character size, text size, screen size, dialog kind, button
 * set and cached caption widths into every rectangle of the message form, with numbers worked by
 * hand. Most tests start from WorkedExample and change one input, so each expectation can be
 * traced from that baseline. Spacings scale with the character size through MulDiv, the form is
 * centred on the screen, buttons are centred in a row under the taller of icon and text, and the
 * default and cancel buttons come from the set present.
 */
#include "dialogs/MessageLayout.h"

#include "QtValuePrinters.h"

#include <gtest/gtest.h>

namespace {

using namespace dialogs;

// Character size 6 x 12, a one-line message of 240 x 12, an error with OK and Details whose
// captions both measure below the starting button width of 75.
MessageLayoutInput WorkedExample()
{
    // FrameMargins is left at its default, which the Position check treats as no frame.
    MessageLayoutInput input{
        .CharSize = {6, 12},
        .TextSize = {240, 12},
        .ScreenSize = {1280, 800},
        .Kind = dkError,
        .Buttons = {dbOK, dbDetails},
    };
    // Both below 75, so the button width stays at its scaled starting value.
    input.CaptionWidths[dbOK] = 40;
    input.CaptionWidths[dbDetails] = 70;
    return input;
}

TEST(MessageLayout, WorkedExample)
{
    const MessageLayout layout = LayoutMessageForm(WorkedExample());

    // The 6-pixel width is scaled by 1/4 and the 12-pixel height by 1/8: margin 8 units gives 12
    // and 12, spacing 10 units gives 15 and 15.
    EXPECT_EQ(layout.HorzMargin, 12);
    EXPECT_EQ(layout.VertMargin, 12);
    EXPECT_EQ(layout.HorzSpacing, 15);
    EXPECT_EQ(layout.VertSpacing, 15);
    // These agree with MulDiv(50, 6, 4) = 75, MulDiv(14, 12, 8) = 21 and MulDiv(4, 6, 4) = 6.
    EXPECT_EQ(layout.ButtonWidth, 75);
    EXPECT_EQ(layout.ButtonHeight, 21);
    EXPECT_EQ(layout.ButtonSpacing, 6);
    // Width 12 + 32 + 15 + 240 + 12 = 311, plus 50; height 12 + max(32, 12) + 15 + 21 + 12 = 92.
    EXPECT_EQ(layout.ClientSize, QSize(361, 92));
    // Half the screen minus half the size in integer halves: 361 / 2 = 180 and 92 / 2 = 46.
    EXPECT_EQ(layout.Position, QPoint(640 - 180, 400 - 46));
    EXPECT_EQ(layout.Icon, QRect(12, 12, 32, 32));
    // Left is margin + icon + spacing = 59; top 22 centres the 12-pixel text on the 32-pixel icon,
    // 12 + (32 - 12) / 2.
    EXPECT_EQ(layout.Message, QRect(59, 22, 240, 12));
    // The 156-pixel row, 75 + 6 + 75, centred in 361: (361 - 156) / 2 = 102; y = 12 + 32 + 15 =
    // 59.
    EXPECT_EQ(layout.Buttons[dbOK], QRect(102, 59, 75, 21));
    EXPECT_EQ(layout.Buttons[dbDetails], QRect(183, 59, 75, 21));
    // The pane starts at the client height, 92, and is 10 narrower than the client area, 351.
    EXPECT_EQ(layout.DetailsPanel, QRect(5, 92, 351, 147));
    EXPECT_EQ(layout.DefaultButton, dbOK);
    // No Cancel is present, so OK is also the cancel button.
    EXPECT_EQ(layout.CancelButton, dbOK);
    for (const TDialogButton absent : {dbYes, dbNo, dbCancel, dbHelp})
        EXPECT_FALSE(layout.Buttons[absent].has_value()) << int(absent);
}

// Centred by its outer size: a 22-pixel title bar and 4-pixel borders make 369 x 118.
TEST(MessageLayout, CentresTheFrameNotTheClientArea)
{
    MessageLayoutInput input = WorkedExample();
    input.FrameMargins = QMargins(4, 22, 4, 4);
    const MessageLayout layout = LayoutMessageForm(input);
    EXPECT_EQ(layout.ClientSize, QSize(361, 92));
    // The outer 369 x 118 halves to 184 and 59; the client size itself does not change.
    EXPECT_EQ(layout.Position, QPoint(640 - 184, 400 - 59));
}

TEST(MessageLayout, RoundsHalfSpacingsUp)
{
    MessageLayoutInput input = WorkedExample();
    input.CharSize = {7, 13};
    const MessageLayout layout = LayoutMessageForm(input);

    // With 7 x 13: 8 * 7 / 4 = 14, 10 * 7 / 4 = 17.5 to 18, 10 * 13 / 8 = 16.25 to 16, 50 * 7 / 4
    // = 87.5 to 88, 14 * 13 / 8 = 22.75 to 23.
    EXPECT_EQ(layout.HorzMargin, 14);
    EXPECT_EQ(layout.VertMargin, 13);
    EXPECT_EQ(layout.HorzSpacing, 18);
    EXPECT_EQ(layout.VertSpacing, 16);
    EXPECT_EQ(layout.ButtonWidth, 88);
    EXPECT_EQ(layout.ButtonHeight, 23);
    EXPECT_EQ(layout.ButtonSpacing, 7);
}

TEST(MessageLayout, WidestCachedCaptionOfTheButtonsPresentSetsEveryButtonWidth)
{
    MessageLayoutInput input = WorkedExample();
    input.CaptionWidths[dbDetails] = 150;
    input.CaptionWidths[dbCancel] = 500;  // not in the set
    const MessageLayout layout = LayoutMessageForm(input);

    // Details' 150 beats the starting 75; Cancel's 500 is ignored because Cancel is absent.
    EXPECT_EQ(layout.ButtonWidth, 150);
    // Two 150 buttons and a gap, 306, exceed the 287 of icon, spacing and text, so the row sets
    // the width.
    EXPECT_EQ(layout.ClientSize, QSize(306 + 24 + 50, 92));
    // Centred: (380 - 306) / 2 = 37; Details starts at 37 + 150 + 6 = 193.
    EXPECT_EQ(layout.Buttons[dbOK], QRect(37, 59, 150, 21));
    EXPECT_EQ(layout.Buttons[dbDetails], QRect(193, 59, 150, 21));
}

TEST(MessageLayout, CustomKindHasNoIconAndNoOffset)
{
    MessageLayoutInput input = WorkedExample();
    input.Kind = dkCustom;
    const MessageLayout layout = LayoutMessageForm(input);

    EXPECT_FALSE(layout.Icon.has_value());
    // Without an icon the message sits at the margins, neither offset nor centred.
    EXPECT_EQ(layout.Message, QRect(12, 12, 240, 12));
    // Width 240 + 24 + 50 = 314; height margin, text, spacing, button, margin = 72.
    EXPECT_EQ(layout.ClientSize, QSize(240 + 24 + 50, 12 + 21 + 15 + 24));
    // (314 - 156) / 2 = 79 and y = 12 + 12 + 15 = 39.
    EXPECT_EQ(layout.Buttons[dbOK], QRect(79, 39, 75, 21));
}

TEST(MessageLayout, EmptyButtonSetFollowsTheTextAlone)
{
    MessageLayoutInput input = WorkedExample();
    input.Buttons = {};
    const MessageLayout layout = LayoutMessageForm(input);

    // The width falls back to the content; the height still reserves the button row, 92.
    EXPECT_EQ(layout.ClientSize, QSize(287 + 24 + 50, 92));
    for (const auto& button : layout.Buttons)
        EXPECT_FALSE(button.has_value());
    EXPECT_FALSE(layout.DefaultButton.has_value());
    EXPECT_FALSE(layout.CancelButton.has_value());
}

TEST(MessageLayout, MessageTallerThanTheIconStartsAtTheMarginAndPushesTheButtonsDown)
{
    MessageLayoutInput input = WorkedExample();
    input.TextSize = {240, 60};
    const MessageLayout layout = LayoutMessageForm(input);

    // The 60-pixel text, taller than the icon, starts at the margin; buttons at 12 + 60 + 15 = 87,
    // height 87 + 21 + 12 = 120.
    EXPECT_EQ(layout.Message, QRect(59, 12, 240, 60));
    EXPECT_EQ(layout.Buttons[dbOK], QRect(102, 87, 75, 21));
    EXPECT_EQ(layout.ClientSize, QSize(361, 120));
    EXPECT_EQ(layout.DetailsPanel.top(), 120);
}

TEST(MessageLayout, RightToLeftMirrorsTheMessageOnly)
{
    MessageLayoutInput input = WorkedExample();
    input.RightToLeft = true;
    const MessageLayout layout = LayoutMessageForm(input);

    // Only the message moves: its 59-pixel offset is measured from the right edge, 361 - 59 - 240
    // = 62.
    EXPECT_EQ(layout.Message, QRect(361 - 59 - 240, 22, 240, 12));
    EXPECT_EQ(layout.Icon, QRect(12, 12, 32, 32));
    EXPECT_EQ(layout.Buttons[dbOK], QRect(102, 59, 75, 21));
}

// A button set with the default and cancel button it must yield; nullopt means none.
struct ChoiceCase {
    TDialogButtons Buttons;
    std::optional<TDialogButton> Default;
    std::optional<TDialogButton> Cancel;
};

// Prints the set by its bit value, as the failure messages do.
void PrintTo(const ChoiceCase& c, std::ostream* out) { *out << "set " << c.Buttons.Bits(); }

class DefaultAndCancelButtons : public testing::TestWithParam<ChoiceCase> {};

TEST_P(DefaultAndCancelButtons, FollowThePreferenceOrder)
{
    MessageLayoutInput input = WorkedExample();
    input.Buttons = GetParam().Buttons;
    const MessageLayout layout = LayoutMessageForm(input);
    EXPECT_EQ(layout.DefaultButton, GetParam().Default) << "set " << input.Buttons.Bits();
    EXPECT_EQ(layout.CancelButton, GetParam().Cancel) << "set " << input.Buttons.Bits();
}

// Cancel takes the cancel role over No or OK when present; Abort, Retry and Ignore have Retry as
// default but no cancel; All with Help, and the empty set, have neither.
INSTANTIATE_TEST_SUITE_P(Sets, DefaultAndCancelButtons,
                         testing::Values(ChoiceCase{{dbOK, dbDetails}, dbOK, dbOK},
                                         ChoiceCase{{dbOK, dbCancel}, dbOK, dbCancel},
                                         ChoiceCase{{dbYes, dbNo}, dbYes, dbNo},
                                         ChoiceCase{{dbYes, dbNo, dbCancel}, dbYes, dbCancel},
                                         ChoiceCase{
                                             {dbAbort, dbRetry, dbIgnore}, dbRetry, std::nullopt},
                                         ChoiceCase{{dbAll, dbHelp}, std::nullopt, std::nullopt},
                                         ChoiceCase{{}, std::nullopt, std::nullopt}));

TEST(DialogButtons, SetsOfTheProgramHaveTheirBitValues)
{
    // OK alone is 0x0004, and Details adds 0x0800.
    EXPECT_EQ(TDialogButtons({dbOK, dbDetails}).Bits(), 0x0804);
    EXPECT_EQ(TDialogButtons({dbOK}).Bits(), 0x0004);
    EXPECT_EQ(TDialogButtons({dbOK, dbDetails}).Count(), 2);
}

}  // namespace
