#pragma once
// The time a server says a line was said (its "time" tag), for the line's timestamp
// and log entry: a bouncer's playback shows when it was said, not when it arrived.
//
//   time=2027-01-04T21:05:09.123Z     UTC, milliseconds optional
#include <optional>
#include <string_view>

#include "platform/clock.h"

namespace selk {

// The UTC time of the tag's text; none for a text of any other form or an
// impossible date.
std::optional<CalendarTime> readServerTime(std::string_view text);

// A UTC time in the local time, the local offset taken from the clock's now
// (local and UTC read together).
CalendarTime utcToLocal(const CalendarTime& utc, const CalendarTime& localNow, const CalendarTime& utcNow);

}  // namespace selk
