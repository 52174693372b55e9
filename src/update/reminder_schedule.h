#pragma once
// When the update reminder comes, and what the update dialog stores about it.
//
//   options.updatereminder  "no": never; a positive number: every that many days;
//                           anything else ("yes", empty, 0, -3): every 14 days
//   action.lastupdate       the UTC date of the last check or postponement, "YYYY-MM-DD"
//   options.updatehost      the update server; empty switches checking off
//
// Days are counted coarsely, year × 365 + month × 30 + day, as the stored dates
// have always been compared.
#include "config/config_node.h"
#include "platform/clock.h"

namespace selk {

inline constexpr int kDefaultReminderDays = 14;

// True when the reminder is due on that day. Stores the interval it used back in
// options.updatereminder as a number, so "yes" reads "14" from then on.
bool updateReminderDue(ConfigTree& tree, const CalendarTime& today);

// Checking is off when no update server is set.
bool updateCheckingOff(const ConfigTree& tree);

// The dialog's check box: checked unless the reminder is "no"; stored as "yes" or "no".
bool reminderChecked(const ConfigTree& tree);
void storeReminderChoice(ConfigTree& tree, bool checked);

// action.lastupdate becomes that day: the reminder waits a whole interval again.
void recordUpdateCheck(ConfigTree& tree, const CalendarTime& today);

}  // namespace selk
