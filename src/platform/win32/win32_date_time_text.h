#pragma once
#include "platform/date_time_text.h"

namespace selk {

// The short date and the time as the user's regional settings write them
// (GetDateFormatEx / GetTimeFormatEx with LOCALE_NAME_USER_DEFAULT).
struct Win32DateTimeText final : DateTimeText {
    std::string date(const CalendarTime& time) override;
    std::string time(const CalendarTime& time) override;
};

}  // namespace selk
