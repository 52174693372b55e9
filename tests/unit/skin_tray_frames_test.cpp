// The tray icon's frame lists and period as the skin gives them.
#include <gtest/gtest.h>

#include "skin/tray_frames.h"

namespace selk {
namespace {

using List = std::vector<int>;

TEST(TrayFramePlan, AbsentKeysGiveTheDefaultFramesAndPeriod) {
    const TrayFramePlan plan = trayFramePlan(ConfigTree{});
    EXPECT_EQ(plan.periodMs, 250);
    // Just index 32 here, while the two lists below alternate an icon of their own with it.
    EXPECT_EQ(plan.lists[kTrayNormal], (List{32}));
    EXPECT_EQ(plan.lists[kTrayAttention], (List{34, 32}));
    EXPECT_EQ(plan.lists[kTrayDisconnected], (List{36, 32}));
}

// A key present but empty counts as missing, while a filled one replaces the whole default:
// "32,34" leaves no trace of 36.
TEST(TrayFramePlan, EmptyKeysAlsoGiveTheDefaults) {
    ConfigTree tree;
    tree.at("skin.icons.systray.normal").setValue("");
    tree.at("skin.icons.systray.disconnected").setValue("32,34");
    const TrayFramePlan plan = trayFramePlan(tree);
    EXPECT_EQ(plan.lists[kTrayNormal], (List{32}));
    EXPECT_EQ(plan.lists[kTrayDisconnected], (List{32, 34}));
}

// A missing key gives 250, but one that exists is raised to at least 100, so an empty value gives
// 100 and not the default.
TEST(TrayFramePlan, PeriodIsAtLeastOneHundredWhenTheKeyExists) {
    struct Case {
        const char* value;
        int period;
    } cases[] = {{"50", 100}, {"", 100}, {"100", 100}, {"300", 300}, {"-5", 100}};
    for (const Case& c : cases) {
        ConfigTree tree;
        tree.at("skin.icons.systray.time").setValue(c.value);
        EXPECT_EQ(trayFramePlan(tree).periodMs, c.period) << c.value;
    }
}

TEST(TrayFramePlan, ListsStopAfterNineteenIcons) {
    std::string text;
    for (int i = 0; i < 25; ++i) text += std::to_string(i) + ",";
    ConfigTree tree;
    tree.at("skin.icons.systray.normal").setValue(text);
    const List normal = trayFramePlan(tree).lists[kTrayNormal];
    // ASSERT ends the test on a wrong size, since front() and back() need a non-empty vector.
    ASSERT_EQ(normal.size(), 19u);
    EXPECT_EQ(normal.front(), 0);
    EXPECT_EQ(normal.back(), 18);
}

TEST(ParseIndexList, SkipsEmptyItemsAndReadsEachAsAnInteger) {
    EXPECT_EQ(parseIndexList("34,,32", 19), (List{34, 32}));
    // Reading an item passes over leading blanks and ends at the first non-digit, so " 7x" is 7.
    EXPECT_EQ(parseIndexList(" 5, 7x,", 19), (List{5, 7}));
    // An item without digits still takes a place, as 0; only empty items are dropped.
    EXPECT_EQ(parseIndexList("a,-1", 19), (List{0, -1}));
    EXPECT_EQ(parseIndexList(",,,", 19), List{});
}

}  // namespace
}  // namespace selk
