#pragma once
// Times in replies (329, 333): seconds since the Unix epoch, shown in local time.
#include <string>
#include <string_view>

#include "platform/date_time_text.h"

namespace selk {

// The decimal text as local date and time, written as every date the program shows
// (dateAndTime: the user's regional settings). A text
// that is no plain decimal number (negative, empty, with other characters), one too
// large for the system's calendar, or one the system cannot write as a date comes
// back as it stands: a time is never made up, and only "0" is the epoch itself.
std::string formatReplyTime(std::string_view seconds, DateTimeText* text);

}  // namespace selk
