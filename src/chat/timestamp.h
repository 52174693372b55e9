#pragma once
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace selk {

inline constexpr size_t kTimestampLimit = 127;

// The pattern with %H %M %s (second) %d %m (two digits each), %Y (four digits) and
// %% replaced; any other % stays as it is. At most 127 bytes.
std::string formatTimestamp(const CalendarTime& time, std::string_view pattern);

}  // namespace selk
