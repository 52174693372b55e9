#pragma once
// Small text helpers shared by several parts of the program.
#include <string>

#include "platform/clock.h"

namespace selk {

// "YYYY-MM-DD" ("%04i-%02i-%02i") from a calendar time, as action.lastupdate stores it.
std::string formatDate(const CalendarTime& time);

}  // namespace selk
