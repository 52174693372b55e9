#include "text/calendar_date.h"

#include <cstdio>

namespace selk {

std::string formatDate(const CalendarTime& time) {
    // Wide enough for any three ints, so a damaged time is shown whole, never cut.
    char text[40];
    int n = std::snprintf(text, sizeof text, "%04i-%02i-%02i", time.year, time.month, time.day);
    return std::string(text, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace selk
