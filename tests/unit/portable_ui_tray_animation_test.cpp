// The tray icon's frame selection, the flash that ends attention, and the hot
// key setting's letter and modifier digit.
#include <gtest/gtest.h>

#include <array>

#include "portable_ui/frame/tray_animation.h"
#include "portable_ui/input/hot_key_setting.h"
#include "skin/tray_frames.h"

namespace selk {
namespace {

TEST(HotKeySetting, LetterAndModifierDigit) {
    struct Case {
        const char* value;
        HotKeyChoice::Kind kind;
        char letter;
        bool control, shift, alt;
    } cases[] = {
        {"d3", HotKeyChoice::key, 'D', true, true, false},
        {"k5", HotKeyChoice::key, 'K', true, false, true},
        {"Q", HotKeyChoice::key, 'Q', true, true, false},
        {"q0", HotKeyChoice::key, 'Q', true, true, false},
        {"a8", HotKeyChoice::key, 'A', true, true, false},
        {"zx", HotKeyChoice::key, 'Z', true, true, false},
        {"m2", HotKeyChoice::key, 'M', false, true, false},
        {"m7", HotKeyChoice::key, 'M', true, true, true},
        {"1a", HotKeyChoice::invalid, 0, false, false, false},
        {"\xD0\xB4" "3", HotKeyChoice::invalid, 0, false, false, false},
        {"", HotKeyChoice::none, 0, false, false, false},
    };
    for (const Case& c : cases) {
        const HotKeyChoice choice = parseHotKey(c.value);
        EXPECT_EQ(choice.kind, c.kind) << c.value;
        if (c.kind != HotKeyChoice::key) continue;
        EXPECT_EQ(choice.letter, c.letter) << c.value;
        EXPECT_EQ(choice.control, c.control) << c.value;
        EXPECT_EQ(choice.shift, c.shift) << c.value;
        EXPECT_EQ(choice.alt, c.alt) << c.value;
    }
}

TEST(TrayAnimation, DisconnectedWinsOverAttention) {
    EXPECT_EQ(trayListFor(false, true), kTrayDisconnected);
    EXPECT_EQ(trayListFor(true, true), kTrayAttention);
    EXPECT_EQ(trayListFor(true, false), kTrayNormal);
}

TEST(TrayAnimation, TwoFramesAlternateOneStandsStill) {
    const std::array<size_t, 3> sizes{1, 2, 2};   // the default "32", "34,32", "36,32"
    TrayCursor cursor;
    std::vector<int> shown;
    for (int tick = 0; tick < 4; ++tick) {
        EXPECT_TRUE(advanceTray(cursor, kTrayDisconnected, sizes));
        shown.push_back(cursor.frame);
    }
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 0, 1}));
    // A new list starts at its first frame; a single frame does not change again.
    EXPECT_TRUE(advanceTray(cursor, kTrayNormal, sizes));
    EXPECT_EQ(cursor, (TrayCursor{kTrayNormal, 0}));
    EXPECT_FALSE(advanceTray(cursor, kTrayNormal, sizes));
    EXPECT_TRUE(trayHasFrame(cursor, sizes));
}

TEST(TrayAnimation, AListWithoutFramesKeepsTheCursor) {
    const std::array<size_t, 3> sizes{1, 0, 2};
    TrayCursor cursor{kTrayNormal, 0};
    EXPECT_FALSE(advanceTray(cursor, kTrayAttention, sizes));
    EXPECT_EQ(cursor, (TrayCursor{kTrayNormal, 0}));
    EXPECT_FALSE(trayHasFrame({kTrayAttention, 0}, sizes));
    EXPECT_FALSE(trayHasFrame({kTrayNormal, 1}, sizes));
    // After a skin change shrank a list the frame starts over.
    TrayCursor past{kTrayDisconnected, 5};
    EXPECT_TRUE(advanceTray(past, kTrayDisconnected, sizes));
    EXPECT_EQ(past.frame, 0);
}

}  // namespace
}  // namespace selk
