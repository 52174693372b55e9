#pragma once
// The join prompt's rules for its channel field.
#include <optional>
#include <string>
#include <string_view>

namespace selk {

inline constexpr size_t kJoinChannelBytes = 31;

// OK is enabled for 1 to 31 bytes, each between 0x21 and 0x7F: no space, no
// control character, nothing outside ASCII.
bool joinChannelAcceptable(std::string_view field);

// What OK stores in volatile.channel: a name beginning with a letter gets "#" in
// front, any other as typed ("&", "+", "!" and "#" keep their prefix). None when
// the field holds a byte outside 0x21..0x7F: the OK is ignored.
std::optional<std::string> joinChannelToStore(std::string_view field);

}  // namespace selk
