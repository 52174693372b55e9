#pragma once
// Times in replies (329, 333): seconds since the Unix epoch, shown in local time.
#include <string>
#include <string_view>

namespace selk {

// The decimal text as local date and time with "%x %X" (at most 127 bytes);
// a text that is no number counts as 0, the epoch itself.
std::string formatReplyTime(std::string_view seconds);

}  // namespace selk
