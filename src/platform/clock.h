#pragma once
#include <cstdint>

namespace selk {

// A calendar time as the platform gives it (SYSTEMTIME's fields).
struct CalendarTime {
    int year = 0, month = 0, day = 0, dayOfWeek = 0;
    int hour = 0, minute = 0, second = 0, milliseconds = 0;
};

struct Clock {
    virtual ~Clock() = default;
    // Milliseconds since boot; wraps every 49.7 days, so compare with signed differences.
    virtual uint32_t tickCount() = 0;
    virtual CalendarTime localTime() = 0;
    virtual CalendarTime utcTime() = 0;
};

// True when tick a is at or after tick b, across the 32-bit wrap.
inline bool tickReached(uint32_t now, uint32_t deadline) {
    return static_cast<int32_t>(now - deadline) >= 0;
}

}  // namespace selk
