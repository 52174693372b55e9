// The skinned frame's arithmetic: hit test codes, caption placement, the dialog
// resize, title button layout, cells and the pointer rules.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "portable_ui/frame/frame_caption.h"
#include "portable_ui/frame/frame_dialog_resize.h"
#include "portable_ui/frame/frame_hit_test.h"
#include "portable_ui/frame/title_buttons.h"

namespace selk {
namespace {

TEST(FrameHitTest, EdgesCornersButtonsAndTheDragArea) {
    struct Case {
        const char* description;
        int x, y;
        bool onButton;
        int expected;
    } cases[] = {
        {"2 from the left, 10 from the top", 2, 10, false, kHitTopLeft},
        {"2 from the left, halfway down", 2, 150, false, kHitLeft},
        {"10 from the left, halfway down", 10, 150, false, kHitCaption},
        {"top edge inside the left corner zone", 15, 1, false, kHitTopLeft},
        {"top edge in the middle", 200, 3, false, kHitTop},
        {"top edge, right corner zone", 385, 0, false, kHitTopRight},
        {"right edge, halfway", 397, 150, false, kHitRight},
        {"right edge, near the bottom", 399, 285, false, kHitBottomRight},
        {"bottom edge, left zone", 19, 299, false, kHitBottomLeft},
        {"bottom edge, middle", 200, 296, false, kHitBottom},
        {"4 from the left is no edge", 4, 150, false, kHitCaption},
        {"4 from the bottom is no edge", 200, 295, false, kHitCaption},
        {"a title button", 200, 10, true, kHitTitleButton},
        {"a title button on the border is the border", 200, 2, true, kHitTop},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameHitTest(c.x, c.y, 400, 300, c.onButton), c.expected) << c.description;
}

TEST(FrameCaption, OffsetsNegativeYAndExactAlignment) {
    struct Case {
        const char* align;
        const char* y;
        int x, expectedY;
    } cases[] = {
        {"left", "7", 32, 7},
        {"right", "7", 32 + 400 - 50, 7},
        {"Left", "7", 32 + (400 - 50) / 2, 7},   // compared exactly: centred
        {"", "-20", 32 + 175, 280},
    };
    for (const Case& c : cases) {
        ConfigTree tree;
        tree.at("skin.main.x").setValue("32");
        tree.at("skin.main.y").setValue(c.y);
        tree.at("skin.main.align").setValue(c.align);
        const CaptionPlace place = captionPlace(tree, "skin.main", 400, 300, 50);
        EXPECT_EQ(place.x, c.x) << c.align;
        EXPECT_EQ(place.y, c.expectedY) << c.align;
    }
    // Centring rounds toward zero, also for a text wider than the window.
    ConfigTree tree;
    EXPECT_EQ(captionPlace(tree, "skin.dialog", 101, 50, 200).x, -49);
}

TEST(FrameDialogResize, TheClientAreaStaysWhereTheSystemFramePutIt) {
    const FramePlacement current{100, 200, 300, 150};
    const FrameMargins skin{5, 28, 5, 5};
    const SystemDialogFrame system{3, 3, 19};
    const FramePlacement placed = skinnedDialogPlacement(current, skin, system);
    EXPECT_EQ(placed, (FramePlacement{98, 194, 304, 158}));
    // The client rectangle is the same before and after.
    EXPECT_EQ(current.x + system.frameWidth, placed.x + skin.left);
    EXPECT_EQ(current.y + system.frameHeight + system.captionHeight, placed.y + skin.top);
    EXPECT_EQ(current.width - 2 * system.frameWidth, placed.width - skin.left - skin.right);
    EXPECT_EQ(current.height - 2 * system.frameHeight - system.captionHeight,
              placed.height - skin.top - skin.bottom);
}

class TitleButtonsTest : public ::testing::Test, public TitleButtonActions {
protected:
    void SetUp() override {
        for (int i = 0; i < kTitleButtonSlots; ++i) elements[i].width = elements[i].height = 0;
        elements[0].width = elements[0].height = 16;
        elements[1].width = 20;
        elements[1].height = 10;
        elements[2].width = elements[2].height = 16;
        tree.at("skin.main.Button.0.x").setValue("-16");
        tree.at("skin.main.Button.0.y").setValue("4");
        tree.at("skin.main.Button.0.action").setValue("WICL");
        tree.at("skin.main.Button.1.x").setValue("5");
        tree.at("skin.main.Button.1.y").setValue("-10");
        tree.at("skin.main.Button.1.action").setValue("COAT and more than fifteen");
        tree.at("skin.main.Button.2.x").setValue("40");
        tree.at("skin.main.Button.2.action").setValue("WIZO");
        layout(400, 300);
    }
    void layout(int width, int height) {
        layoutTitleButtons(bar, tree, width, height, [this](std::string_view name) -> const SkinElement* {
            const int index = std::stoi(std::string(name.substr(name.rfind('.') + 1)));
            return &elements[index];
        });
    }

    void captureMouse() override { calls.push_back("capture"); }
    void releaseMouse() override { calls.push_back("release"); }
    void redraw(int index) override { calls.push_back("redraw " + std::to_string(index)); }
    void runCommand(int index) override { calls.push_back("run " + bar.buttons[index].action); }

    ConfigTree tree;
    SkinElement elements[kTitleButtonSlots];
    TitleButtonBar bar;
    std::vector<std::string> calls;
};

using Calls = std::vector<std::string>;

TEST_F(TitleButtonsTest, PositionsFromTheRightAndBottomFollowTheWindowSize) {
    EXPECT_EQ(bar.buttons[0].rect, (SkinRect{384, 4, 400, 20}));
    EXPECT_EQ(bar.buttons[1].rect, (SkinRect{5, 290, 25, 300}));
    EXPECT_EQ(bar.buttons[1].action, "COAT and more t");   // cut to 15 characters
    layout(600, 100);
    EXPECT_EQ(bar.buttons[0].rect, (SkinRect{584, 4, 600, 20}));
    EXPECT_EQ(bar.buttons[1].rect, (SkinRect{5, 90, 25, 100}));
    EXPECT_EQ(bar.buttons[3].element, nullptr);   // no x key: no button
}

// At 150% the keys' offsets are scaled like the elements, which the skin made for
// that DPI already: a button counted from the right still ends at the edge.
TEST_F(TitleButtonsTest, OffsetsArePlacedAtTheSkinsDpi) {
    elements[0].width = elements[0].height = 24;   // the 16 x 16 button at 144 DPI
    elements[1].width = 30;
    elements[1].height = 15;
    layoutTitleButtons(
        bar, tree, 600, 450,
        [this](std::string_view name) -> const SkinElement* {
            return &elements[std::stoi(std::string(name.substr(name.rfind('.') + 1)))];
        },
        144);
    EXPECT_EQ(bar.buttons[0].rect, (SkinRect{576, 6, 600, 30}));
    EXPECT_EQ(bar.buttons[1].rect, (SkinRect{8, 435, 38, 450}));   // 7.5 rounds up, -15 from the bottom
    ConfigTree caption;
    caption.at("skin.main.x").setValue("32");
    caption.at("skin.main.y").setValue("-20");
    caption.at("skin.main.align").setValue("left");
    const CaptionPlace place = captionPlace(caption, "skin.main", 600, 450, 75, 144);
    EXPECT_EQ(place.x, 48);
    EXPECT_EQ(place.y, 420);
}

TEST_F(TitleButtonsTest, ButtonsAreFoundOnlyUpToTheFirstEmptySlot) {
    EXPECT_EQ(titleButtonAt(bar, 384, 4), 0);
    EXPECT_EQ(titleButtonAt(bar, 399, 19), 0);
    EXPECT_EQ(titleButtonAt(bar, 400, 19), -1);   // right and bottom exclusive
    EXPECT_EQ(titleButtonAt(bar, 40, 0), 2);
    tree.at("skin.main.Button.4.x").setValue("100");
    elements[4].width = elements[4].height = 16;
    layout(400, 300);
    EXPECT_EQ(titleButtonAt(bar, 105, 5), -1);    // slot 3 is empty

    // A button without bitmap keeps its slot but can never be hit.
    elements[0].width = elements[0].height = 0;
    layout(400, 300);
    EXPECT_EQ(titleButtonAt(bar, 384, 4), -1);
    EXPECT_EQ(titleButtonAt(bar, 40, 0), 2);
}

TEST_F(TitleButtonsTest, CellsByStateRowAndToggledColumn) {
    bar.buttons[2].state = kTitlePressed;
    EXPECT_EQ(titleButtonCell(bar.buttons[2], true, false, false), (SkinPoint{0, 32}));
    EXPECT_EQ(titleButtonCell(bar.buttons[2], true, true, true), (SkinPoint{16, 32}));   // WIZO
    EXPECT_EQ(titleButtonCell(bar.buttons[2], false, false, false), (SkinPoint{0, 48}));
    EXPECT_EQ(titleButtonCell(bar.buttons[1], true, true, false), (SkinPoint{20, 0}));   // COAT
    EXPECT_EQ(titleButtonCell(bar.buttons[1], true, false, true), (SkinPoint{0, 0}));
    EXPECT_EQ(titleButtonCell(bar.buttons[0], true, true, true), (SkinPoint{0, 0}));
}

TEST_F(TitleButtonsTest, PressAndReleaseOnTheSameButtonRunsItsCommand) {
    hoverTitleButton(bar, 0, *this);
    pressTitleButton(bar, 0, *this);
    EXPECT_EQ(bar.buttons[0].state, kTitlePressed);
    releaseTitleButton(bar, 0, *this);
    EXPECT_EQ(calls, (Calls{"capture", "redraw 0", "redraw 0", "release", "redraw 0", "run WICL"}));
    EXPECT_EQ(bar.hotButton, -1);
    EXPECT_FALSE(bar.buttonDown);
}

TEST_F(TitleButtonsTest, MovingOffBeforeTheReleaseRunsNothingMovingBackRunsIt) {
    hoverTitleButton(bar, 0, *this);
    pressTitleButton(bar, 0, *this);
    hoverTitleButton(bar, -1, *this);   // pressed and off: the capture stays
    EXPECT_EQ(bar.buttons[0].state, kTitleNormal);
    releaseTitleButton(bar, -1, *this);
    EXPECT_EQ(calls, (Calls{"capture", "redraw 0", "redraw 0", "redraw 0", "release"}));

    calls.clear();
    bar = {};
    layout(400, 300);
    hoverTitleButton(bar, 0, *this);
    pressTitleButton(bar, 0, *this);
    hoverTitleButton(bar, -1, *this);
    hoverTitleButton(bar, 0, *this);
    EXPECT_EQ(bar.buttons[0].state, kTitlePressed);   // pressed look again
    releaseTitleButton(bar, 0, *this);
    EXPECT_EQ(calls.back(), "run WICL");
}

TEST_F(TitleButtonsTest, ReleasingOnAnotherButtonRunsNeither) {
    hoverTitleButton(bar, 0, *this);
    pressTitleButton(bar, 0, *this);
    hoverTitleButton(bar, 2, *this);
    EXPECT_EQ(bar.buttons[2].state, kTitlePressed);
    releaseTitleButton(bar, 1, *this);
    for (const std::string& call : calls) EXPECT_NE(call.rfind("run", 0), 0u) << call;
    EXPECT_EQ(bar.hotButton, -1);
}

TEST_F(TitleButtonsTest, LeavingWithoutPressingReleasesTheCapture) {
    hoverTitleButton(bar, 2, *this);
    hoverTitleButton(bar, 2, *this);   // no change: nothing
    hoverTitleButton(bar, -1, *this);
    EXPECT_EQ(calls, (Calls{"capture", "redraw 2", "redraw 2", "release"}));
    pressTitleButton(bar, -1, *this);   // nothing under the pointer: nothing
    EXPECT_EQ(calls.size(), 4u);
}

}  // namespace
}  // namespace selk
