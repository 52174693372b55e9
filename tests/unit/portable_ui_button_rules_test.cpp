// Skinned buttons apart from drawing: the state row each look selects, the
// BM_SETCHECK / BM_SETSTATE values, the mouse sequences that click or not, and
// where the words of a static text go.
#include <gtest/gtest.h>

#include "portable_ui/frame/button_rules.h"
#include "portable_ui/frame/frame_word_wrap.h"

namespace selk {
namespace {

TEST(ButtonVisual, PushedWinsForPushButtonsDisabledWinsForCheckBoxes) {
    struct Case {
        const char* description;
        ButtonLook look;
        int pushButton;
        int checkBox;
    } cases[] = {
        {"plain", {}, 0, 0},
        {"hover", {.hover = true}, 1, 1},
        {"focus", {.focused = true}, 1, 1},
        {"pushed", {.hover = true, .pushed = true}, 2, 2},
        {"disabled", {.hover = true, .disabled = true}, 3, 3},
        {"disabled and pushed", {.disabled = true, .pushed = true}, 2, 3},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pushButtonVisual(c.look), c.pushButton) << c.description;
        EXPECT_EQ(checkBoxVisual(c.look), c.checkBox) << c.description;
    }
}

TEST(ButtonFlags, SetCheckTakesOnlyZeroAndOneSetStateOnlyFour) {
    unsigned flags = 0;
    EXPECT_TRUE(applySetCheck(flags, 1));
    EXPECT_FALSE(applySetCheck(flags, 1));
    EXPECT_FALSE(applySetCheck(flags, 2));   // BST_INDETERMINATE changes nothing
    EXPECT_EQ(flags, kButtonChecked);
    EXPECT_TRUE(applySetCheck(flags, 0));
    EXPECT_EQ(flags, 0u);

    EXPECT_TRUE(applySetState(flags, 4));
    EXPECT_EQ(flags, kButtonPushed);
    EXPECT_TRUE(applySetState(flags, 1));   // any value but 4 releases
    EXPECT_FALSE(applySetState(flags, 0));
    EXPECT_EQ(flags, 0u);
}

TEST(ButtonMouse, DraggingOffAndBackShowsPushedAgainAndOnlyAReleaseInsideClicks) {
    ButtonMouse mouse;
    EXPECT_EQ(buttonMoved(mouse, true).capture, CaptureChange::take);
    buttonPressed(mouse, true);
    EXPECT_EQ(mouse.flags, kButtonPushed);

    // Off the button: not pushed, and the capture stays while the button is down.
    ButtonMoveResult off = buttonMoved(mouse, false);
    EXPECT_TRUE(off.repaint);
    EXPECT_EQ(off.capture, CaptureChange::none);
    EXPECT_EQ(mouse.flags & kButtonPushed, 0u);
    EXPECT_FALSE(buttonMoved(mouse, false).repaint);   // no change, no repaint

    ButtonMoveResult back = buttonMoved(mouse, true);
    EXPECT_EQ(back.capture, CaptureChange::take);
    EXPECT_EQ(mouse.flags & kButtonPushed, kButtonPushed);

    ButtonUpResult up = buttonReleased(mouse, true, kPushButton);
    EXPECT_TRUE(up.click);
    EXPECT_FALSE(up.releaseCapture);
    EXPECT_EQ(mouse.flags, 0u);

    buttonPressed(mouse, true);
    buttonMoved(mouse, false);
    up = buttonReleased(mouse, false, kPushButton);
    EXPECT_FALSE(up.click);
    EXPECT_TRUE(up.releaseCapture);
    // Leaving without the button down gives the capture back.
    buttonMoved(mouse, true);
    EXPECT_EQ(buttonMoved(mouse, false).capture, CaptureChange::release);
}

TEST(ButtonMouse, OnlyAnAutomaticCheckBoxTogglesItself) {
    for (int kind : {kCheckBox, kAutoCheckBox, kPushButton}) {
        ButtonMouse mouse;
        buttonPressed(mouse, true);
        EXPECT_TRUE(buttonReleased(mouse, true, kind).click);
        EXPECT_EQ(mouse.flags & kButtonChecked, kind == kAutoCheckBox ? kButtonChecked : 0u) << kind;
    }
    // A release without a press here neither toggles nor clicks.
    ButtonMouse mouse;
    EXPECT_FALSE(buttonReleased(mouse, true, kAutoCheckBox).click);
    EXPECT_EQ(mouse.flags, 0u);
}

TEST(ButtonMouse, LosingTheFocusEndsAPressWithoutAClick) {
    ButtonMouse mouse;
    mouse.flags = kButtonFocused | kButtonChecked;
    buttonPressed(mouse, true);
    buttonLostFocus(mouse);
    EXPECT_EQ(mouse.flags, kButtonChecked);
    EXPECT_FALSE(buttonReleased(mouse, true, kPushButton).click);
}

// Every character is 10 wide, a space 5, a line 12 high.
std::vector<PlacedWord> place(std::u16string_view text, int width) {
    WordMetrics metrics;
    metrics.width = [](std::u16string_view word) { return static_cast<int>(word.size()) * 10; };
    metrics.spaceWidth = 5;
    metrics.lineHeight = 12;
    return placeWords(text, width, metrics);
}

struct Spot {
    int x, y;
    size_t length;
    friend bool operator==(const Spot&, const Spot&) = default;
};

std::vector<Spot> spots(const std::vector<PlacedWord>& words) {
    std::vector<Spot> out;
    for (const PlacedWord& w : words) out.push_back({w.x, w.y, w.length});
    return out;
}

TEST(StaticWordWrap, WordsBreakAtSpacesWhenTheyWouldPassTheRightEdge) {
    // "ab cd" fits in 45 exactly (20 + 5 + 20); "ef" starts the next line.
    EXPECT_EQ(spots(place(u"ab cd ef", 45)), (std::vector<Spot>{{0, 0, 2}, {25, 0, 2}, {0, 12, 2}}));
    EXPECT_EQ(spots(place(u"ab cd ef", 44)), (std::vector<Spot>{{0, 0, 2}, {0, 12, 2}, {0, 24, 2}}));
    EXPECT_EQ(spots(place(u"ab cd ef", 70)), (std::vector<Spot>{{0, 0, 2}, {25, 0, 2}, {50, 0, 2}}));
}

TEST(StaticWordWrap, AWordWiderThanTheAreaKeepsALineOfItsOwn) {
    EXPECT_EQ(spots(place(u"abcdefgh ij", 30)), (std::vector<Spot>{{0, 0, 8}, {0, 12, 2}}));
    EXPECT_EQ(spots(place(u"ab abcdefgh", 30)), (std::vector<Spot>{{0, 0, 2}, {0, 12, 8}}));
}

TEST(StaticWordWrap, DoubleSpacesLeaveAGapAndTheEmptyTextNoWords) {
    // Only single spaces separate: the empty word between two takes its gap.
    EXPECT_EQ(spots(place(u"ab  cd", 100)), (std::vector<Spot>{{0, 0, 2}, {30, 0, 2}}));
    EXPECT_TRUE(place(u"", 100).empty());
    EXPECT_TRUE(place(u"   ", 100).empty());
    const std::vector<PlacedWord> words = place(u"x yz", 100);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[1].start, 2u);
}

}  // namespace
}  // namespace selk
