#include "platform/date_time_text.h"

#include <cstdio>

namespace selk {

std::string dateAndTime(DateTimeText* text, const CalendarTime& t) {
    if (!text) {
        char fixed[48];
        std::snprintf(fixed, sizeof fixed, "%02d.%02d.%04d %02d:%02d:%02d", t.day, t.month, t.year, t.hour, t.minute,
                      t.second);
        return fixed;
    }
    std::string when = text->date(t);
    if (!when.empty()) when += ' ';
    return when + text->time(t);
}

}  // namespace selk
