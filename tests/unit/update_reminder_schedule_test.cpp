// When the update reminder comes: the setting's forms, the stored date, and the
// update server that switches checking off.
#include <gtest/gtest.h>

#include "config/config_node.h"
#include "update/reminder_schedule.h"

namespace selk {
namespace {

CalendarTime day(int year, int month, int dayOfMonth) {
    CalendarTime t;
    t.year = year;
    t.month = month;
    t.day = dayOfMonth;
    return t;
}

struct Settings {
    const char* reminder;
    const char* lastUpdate;
    const char* host = "update.selk.example.org";
};

void apply(ConfigTree& tree, const Settings& s) {
    tree.clear();
    tree.at("options.updatereminder").setValue(s.reminder);
    tree.at("action.lastupdate").setValue(s.lastUpdate);
    tree.at("options.updatehost").setValue(s.host);
}

TEST(UpdateReminderSchedule, DueWhenTheIntervalHasPassedSinceTheLastCheck) {
    const CalendarTime today = day(2026, 5, 20);
    struct Case {
        const char* description;
        Settings settings;
        bool due;
        const char* storedInterval;
    } cases[] = {
        {"no: never", {"no", ""}, false, "no"},
        {"NO in any case", {"No", "2000-01-01"}, false, "No"},
        {"never checked: due at once", {"yes", ""}, true, "14"},
        {"yes is 14 days: 13 days on", {"yes", "2026-05-07"}, false, "14"},
        {"yes is 14 days: 14 days on", {"yes", "2026-05-06"}, true, "14"},
        {"30 days: 29 days on", {"30", "2026-04-21"}, false, "30"},
        {"30 days: 30 days on", {"30", "2026-04-20"}, true, "30"},
        {"months count 30 days", {"30", "2026-04-31"}, false, "30"},
        {"years count 365 days", {"400", "2025-04-15"}, true, "400"},
        {"empty is 14", {"", "2026-05-06"}, true, "14"},
        {"0 is 14", {"0", "2026-05-07"}, false, "14"},
        {"negative is 14", {"-3", "2026-05-06"}, true, "14"},
        {"leading blanks and a sign", {" +5 days", "2026-05-15"}, true, "5"},
        {"a date without its day", {"14", "2026-05"}, true, "14"},
        {"a damaged date counts what it holds", {"14", "garbage"}, true, "14"},
        {"a date in the future waits", {"1", "2030-01-01"}, false, "1"},
        {"no update server: checking is off", {"yes", "", ""}, false, "yes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        ConfigTree tree;
        apply(tree, c.settings);
        EXPECT_EQ(updateReminderDue(tree, today), c.due);
        EXPECT_EQ(tree.value("options.updatereminder"), c.storedInterval);
    }
}

TEST(UpdateReminderSchedule, ACheckOrAPostponementWaitsAWholeIntervalFromToday) {
    ConfigTree tree;
    apply(tree, {"yes", ""});
    const CalendarTime today = day(2026, 1, 9);
    ASSERT_TRUE(updateReminderDue(tree, today));
    recordUpdateCheck(tree, today);
    EXPECT_EQ(tree.value("action.lastupdate"), "2026-01-09");
    EXPECT_FALSE(updateReminderDue(tree, today));
    EXPECT_FALSE(updateReminderDue(tree, day(2026, 1, 22)));
    EXPECT_TRUE(updateReminderDue(tree, day(2026, 1, 23)));
}

TEST(UpdateReminderSchedule, TheCheckBoxShowsAndStoresTheChoice) {
    ConfigTree tree;
    for (const char* value : {"no", "NO"}) {
        tree.at("options.updatereminder").setValue(value);
        EXPECT_FALSE(reminderChecked(tree)) << value;
    }
    for (const char* value : {"yes", "14", "", "never"}) {
        tree.at("options.updatereminder").setValue(value);
        EXPECT_TRUE(reminderChecked(tree)) << value;
    }
    storeReminderChoice(tree, false);
    EXPECT_EQ(tree.value("options.updatereminder"), "no");
    storeReminderChoice(tree, true);
    EXPECT_EQ(tree.value("options.updatereminder"), "yes");
}

}  // namespace
}  // namespace selk
