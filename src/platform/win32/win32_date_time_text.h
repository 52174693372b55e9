#pragma once
#include "platform/date_time_text.h"

namespace selk {

// The user's default short date and time formats (GetDateFormatW / GetTimeFormatW).
struct Win32DateTimeText final : DateTimeText {
    std::string date(const CalendarTime& time) override;
    std::string time(const CalendarTime& time) override;
};

}  // namespace selk
