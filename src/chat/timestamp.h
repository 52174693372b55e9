#pragma once
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace selk {

inline constexpr size_t kTimestampLimit = 127;

// The pattern with %H %M %s (second) %d %m (two digits each), %Y (four digits) and
// %% replaced; any other % stays as it is. At most 127 bytes.
std::string formatTimestamp(const CalendarTime& time, std::string_view pattern);

// The timestamp prefix of a shown line in UTF-16, followed by one space. Lines
// printed in the same second share it, so it is made again only when the time or
// the pattern changed.
class TimestampPrefix {
public:
    std::u16string_view get(const CalendarTime& time, std::string_view pattern);

private:
    CalendarTime time_{-1};
    std::string pattern_;
    std::u16string prefix_;
};

}  // namespace selk
