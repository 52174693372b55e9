#pragma once
// Dates and times written the way the user has chosen for the system
// (GetDateFormatEx / GetTimeFormatEx with the user's default locale).
#include <string>

#include "platform/clock.h"

namespace selk {

struct DateTimeText {
    virtual ~DateTimeText() = default;
    // The short date; empty when the system could not produce one.
    virtual std::string date(const CalendarTime& time) = 0;
    virtual std::string time(const CalendarTime& time) = 0;
};

// Every date with its time the program shows: the short date, a space, the time,
// both as the user's regional settings write them. Without the system's texts
// (text missing) "DD.MM.YYYY HH:MM:SS"; without a date, the time alone.
std::string dateAndTime(DateTimeText* text, const CalendarTime& time);

}  // namespace selk
