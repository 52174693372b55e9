// Find in a message view: letter case ignored (Cyrillic too), next goes up to older
// lines and back goes down, each search starting next to the last match, once
// around the ends and saying so.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "portable_ui/message_view/view_find.h"
#include "support/view_fixture.h"
#include "text/utf8.h"

namespace selk {
namespace {

class ViewFindTest : public ::testing::Test {
protected:
    ViewFindTest() {
        parts.rows.setWidth(1000);
        parts.add({
            "<alice> Привет всем",            // 0
            "<bob> привет, Алиса",            // 1
            "<carol> hello HELLO hello",      // 2
            "<dmitry> ёлка и ЁЛКА",           // 3
            "<elena> nothing here",           // 4
        });
    }
    std::optional<FindMatch> find(std::string_view text, FindDirection direction, FindStart start) {
        return findText(parts.rows, utf8ToUtf16(text), direction, start);
    }

    testing::ViewParts parts;
};

TEST_F(ViewFindTest, MatchesIgnoreLetterCase) {
    struct Case {
        const char* description;
        const char* text;
        std::optional<FindMatch> match;
    } cases[] = {
        {"Cyrillic capitals find small letters", "ПРИВЕТ", FindMatch{1, 6, 12, false}},
        {"small letters find capitals", "алиса", FindMatch{1, 14, 19, false}},
        {"Ё and ё are one letter", "ёлка", FindMatch{3, 16, 20, false}},
        {"Latin", "Hello", FindMatch{2, 20, 25, false}},
        {"the nick brackets too", "<BOB>", FindMatch{1, 0, 5, false}},
        {"a text that is nowhere", "goodbye", std::nullopt},
        {"an empty text finds nothing", "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(find(c.text, FindDirection::kUp, FindStart::beyondEnd(4)), c.match);
    }
}

TEST_F(ViewFindTest, NextGoesUpAndAroundBackGoesDown) {
    struct Step {
        const char* description;
        FindDirection direction;
        FindMatch match;
    } steps[] = {
        {"the newest match first", FindDirection::kUp, {2, 20, 25, false}},
        {"then the one before it in the line", FindDirection::kUp, {2, 14, 19, false}},
        {"and the first in the line", FindDirection::kUp, {2, 8, 13, false}},
        {"around from the bottom", FindDirection::kUp, {2, 20, 25, true}},
        {"back goes down, around from the top", FindDirection::kDown, {2, 8, 13, true}},
        {"and on to the right", FindDirection::kDown, {2, 14, 19, false}},
    };
    std::optional<FindMatch> last;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.description);
        FindStart start = last ? FindStart::at(*last) : FindStart::beyondEnd(4);
        last = find("hello", step.direction, start);
        ASSERT_TRUE(last);
        EXPECT_EQ(*last, step.match);
    }
}

TEST_F(ViewFindTest, TheOnlyMatchIsFoundAgainAfterGoingAround) {
    FindMatch only{4, 8, 15, false};
    EXPECT_EQ(find("NOTHING", FindDirection::kUp, FindStart::beyondEnd(4)), only);
    only.wrapped = true;
    EXPECT_EQ(find("nothing", FindDirection::kUp, FindStart::at(only)), only);
    EXPECT_EQ(find("nothing", FindDirection::kDown, FindStart::at(only)), only);
}

TEST_F(ViewFindTest, SearchesStartWhereTheViewIs) {
    // From the top of the view going down; from its bottom going up.
    EXPECT_EQ(find("привет", FindDirection::kDown, FindStart::beforeStart(1)), (FindMatch{1, 6, 12, false}));
    EXPECT_EQ(find("привет", FindDirection::kUp, FindStart::beyondEnd(0)), (FindMatch{0, 8, 14, false}));
    EXPECT_EQ(find("ёлка", FindDirection::kUp, FindStart::beyondEnd(1)), (FindMatch{3, 16, 20, true}));
}

TEST_F(ViewFindTest, TimestampsAreSearchedAsShownAndLinesThatLeftAreNot) {
    ViewPresentation stamped = parts.builder.presentation();
    stamped.timestamp = true;
    stamped.timestampFormat = "[%H:%M]";
    parts.builder.setPresentation(stamped);
    parts.rows.relayout();
    EXPECT_EQ(find("[09:05] <bob>", FindDirection::kUp, FindStart::beyondEnd(4)), (FindMatch{1, 0, 13, false}));
    parts.store.setLimit(2);
    parts.rows.sync();
    EXPECT_EQ(find("привет", FindDirection::kUp, FindStart::beyondEnd(4)), std::nullopt);
    // A start in a line that left counts as the top of what is kept.
    EXPECT_EQ(find("ЁЛКА", FindDirection::kDown, FindStart::at({1, 6, 12, false})), (FindMatch{3, 17, 21, false}));
}

}  // namespace
}  // namespace selk
