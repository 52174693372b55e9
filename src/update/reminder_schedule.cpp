#include "update/reminder_schedule.h"

#include <string_view>

#include "config/config_number.h"
#include "text/calendar_date.h"

namespace selk {
namespace {

constexpr std::string_view kReminderKey = "options.updatereminder";
constexpr std::string_view kLastCheckKey = "action.lastupdate";
constexpr std::string_view kHostKey = "options.updatehost";

long long dayNumber(long long year, long long month, long long day) { return year * 365 + month * 30 + day; }

// "YYYY-MM-DD" read part by part; a missing part counts 0.
long long storedDayNumber(std::string_view date) {
    long long parts[3] = {0, 0, 0};
    for (long long& part : parts) {
        if (date.empty()) break;
        size_t dash = date.find('-');
        part = readDecimal(date.substr(0, dash));
        date = dash == std::string_view::npos ? std::string_view() : date.substr(dash + 1);
    }
    return dayNumber(parts[0], parts[1], parts[2]);
}

}  // namespace

bool updateCheckingOff(const ConfigTree& tree) { return tree.value(kHostKey).empty(); }

bool updateReminderDue(ConfigTree& tree, const CalendarTime& today) {
    if (updateCheckingOff(tree)) return false;
    ConfigNode& reminder = tree.at(kReminderKey);
    if (equalsNoCase(reminder.value(), "no")) return false;
    int interval = readDecimal(reminder.value());
    if (interval <= 0) interval = kDefaultReminderDays;
    reminder.setInt(interval);
    const long long now = dayNumber(today.year, today.month, today.day);
    return now >= storedDayNumber(tree.value(kLastCheckKey)) + interval;
}

bool reminderChecked(const ConfigTree& tree) { return !equalsNoCase(tree.value(kReminderKey), "no"); }

void storeReminderChoice(ConfigTree& tree, bool checked) { tree.at(kReminderKey).setValue(checked ? "yes" : "no"); }

void recordUpdateCheck(ConfigTree& tree, const CalendarTime& today) {
    tree.at(kLastCheckKey).setValue(formatDate(today));
}

}  // namespace selk
