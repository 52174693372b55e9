// Colour texts of a skin and the fallback chain of the control colour table.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "skin/skin_color.h"

namespace selk {
namespace {

// Red lands in the lowest byte and blue in the third, so "#123456" gives 0x563412. The text needs
// a leading # and six characters after it; what follows those is ignored. Black is also the
// failure value, so a caller cannot tell "#000000" from a bad text.
TEST(ParseColor, ReadsRedGreenBlueAndGivesBlackForAnythingElse) {
    struct Case {
        const char* text;
        Color expected;
    } cases[] = {
        {"#FF0000", 0x0000FF},       {"#00ff00", 0x00FF00},     {"#0000FF", 0xFF0000},
        {"#123456", 0x563412},       {"#C0C0C0 and more", 0xC0C0C0},
        {"#12345", 0},               {"", 0},                   {"123456#", 0},
        {"C0C0C0C", 0},              {"#GG0000", 0},
        // Each pair is read as "%x" reads it: digits up to the first other character.
        {"#1G0000", 0x000001},       {"#00 0FF", 0xFF0000},     {"#+F0000", 0x00000F},
        // A negative field wraps to its low byte and stays in its own channel.
        {"#-10000", 0x0000FF},       {"#0x0000", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(parseColor(c.text), c.expected) << c.text;
}

// Uses sscanf itself as the reference and tries pairs of characters in the red field, which is the
// low byte of the result. This covers signs, leading white space, an "0x" prefix and digits
// followed by something else.
TEST(ParseColor, EachFieldReadsAsTheCLibraryReadsPercentX) {
    for (int a = 9; a < 127; ++a)
        for (int b = 9; b < 127; ++b) {
            // Leaves out the control characters 14 to 31 but keeps 9 to 13, which "%x" skips as
            // white space.
            if ((a > 13 && a < 32) || (b > 13 && b < 32)) continue;
            const char pair[3] = {static_cast<char>(a), static_cast<char>(b), 0};
            // Must start at 0, because sscanf leaves it untouched when the pair holds no number,
            // and parseColor gives 0 there too.
            unsigned expected = 0;
            std::sscanf(pair, "%x", &expected);
            // The zeros fill green and blue. They also expose a read that runs past its pair: "12"
            // would become 0x120000, whose low byte is 0.
            const std::string text = std::string("#") + pair + "0000";
            // The mask matches the wrap of negative fields: "-1" reads as 0xFFFFFFFF and leaves
            // 0xFF.
            ASSERT_EQ(parseColor(text), expected & 0xFF) << '"' << pair << '"';
        }
}

// GoogleTest builds a new fixture for each test, so keys set in one test are absent in the next.
class SkinColorTest : public ::testing::Test {
protected:
    ConfigTree tree;
    SkinColorTable table;
    void SetUp() override {
        // Text comes first, then background. All four colours differ, so a result shows both which
        // entry and which half of it was used.
        table[kColorBase] = {rgbColor(1, 2, 3), rgbColor(4, 5, 6)};
        table[kColorListbox] = {rgbColor(7, 8, 9), rgbColor(10, 11, 12)};
    }
};

// Presence of the key decides, not whether its value parses. "red" has no #, so it gives black and
// not the base text colour (1, 2, 3).
TEST_F(SkinColorTest, PresentKeyWinsEvenWhenItIsNoColour) {
    tree.at("skin.edit.color.background").setValue("#102030");
    tree.at("skin.edit.color.text").setValue("red");
    EXPECT_EQ(skinColor(tree, table, "skin.edit.color.background", kColorBase), rgbColor(16, 32, 48));
    EXPECT_EQ(skinColor(tree, table, "skin.edit.color.text", kColorBase), 0u);
}

// The last part of the key picks the half of the fallback entry. An ending other than text or
// background gives black even with a valid group, and so does a group outside 0 to
// kSkinColorGroups - 1.
TEST_F(SkinColorTest, AbsentKeyTakesTheFallbackEntryByItsEnding) {
    EXPECT_EQ(skinColor(tree, table, "skin.edit.color.background", kColorBase), rgbColor(4, 5, 6));
    EXPECT_EQ(skinColor(tree, table, "skin.edit.color.text", kColorListbox), rgbColor(7, 8, 9));
    EXPECT_EQ(skinColor(tree, table, "skin.edit.color.other", kColorBase), 0u);
    EXPECT_EQ(skinColor(tree, table, "skin.edit.color.text", -1), 0u);
    EXPECT_EQ(skinColor(tree, table, "skin.edit.color.text", kSkinColorGroups), 0u);
}

// With no keys, the two system colours, text before background, pass down the chain to every
// group. They also replace the entries that SetUp put in the table.
TEST_F(SkinColorTest, EmptySkinTakesTheSystemColoursEverywhere) {
    fillSkinColorTable(tree, table, rgbColor(0, 0, 1), rgbColor(0, 0, 2));
    for (int i = 0; i < kSkinColorGroups; ++i) {
        EXPECT_EQ(table[i].text, rgbColor(0, 0, 1)) << i;
        EXPECT_EQ(table[i].background, rgbColor(0, 0, 2)) << i;
    }
}

// A group may only fall back to an entry already filled in the same call, so the order of filling
// matters. Each key has its own number, which makes the source of a result visible: the input
// group shows 4 and 2, the edit entry's text and background, while the edit background itself came
// from base.
TEST_F(SkinColorTest, EachGroupFallsBackToTheEntryFilledBeforeIt) {
    tree.at("skin.base.color.text").setValue("#000001");
    tree.at("skin.base.color.background").setValue("#000002");
    tree.at("skin.dialog.color.background").setValue("#000003");
    tree.at("skin.edit.color.text").setValue("#000004");
    tree.at("skin.listbox.color.background").setValue("#000005");
    // Neither system colour appears in an expected value, because base has both of its keys and
    // passes those on instead.
    fillSkinColorTable(tree, table, 0xAAAAAA, 0xBBBBBB);
    // Builds the colour that "#00000b" parses to, since the last pair of digits is blue.
    auto blue = [](int b) { return rgbColor(0, 0, b); };
    struct Case {
        int group;
        Color text, background;
    } cases[] = {
        {kColorBase, blue(1), blue(2)},
        {kColorDialog, blue(1), blue(3)},
        // No static keys and no dialog text: the base text through the dialog entry.
        {kColorStatic, blue(1), blue(3)},
        {kColorEdit, blue(4), blue(2)},
        {kColorListbox, blue(1), blue(5)},
        {kColorSwnd, blue(1), blue(2)},
        {kColorCwnd, blue(1), blue(2)},
        {kColorInput, blue(4), blue(2)},
        {kColorPwnd, blue(1), blue(5)},
        {kColorLwnd, blue(1), blue(5)},
        {kColorChannellist, blue(1), blue(5)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(table[c.group].text, c.text) << c.group;
        EXPECT_EQ(table[c.group].background, c.background) << c.group;
    }
}

}  // namespace
}  // namespace selk
