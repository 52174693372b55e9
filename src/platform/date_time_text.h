#pragma once
// Dates and times written the way the user has chosen for the system
// (GetDateFormat / GetTimeFormat with the user's default locale).
#include <string>

#include "platform/clock.h"

namespace selk {

struct DateTimeText {
    virtual ~DateTimeText() = default;
    // The short date; empty when the system could not produce one.
    virtual std::string date(const CalendarTime& time) = 0;
    virtual std::string time(const CalendarTime& time) = 0;
};

}  // namespace selk
