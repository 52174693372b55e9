#pragma once
// JOIN lines for many channels at once: as few lines as fit the protocol's 512
// bytes each (CR LF included), every keyed channel ahead of the unkeyed ones in
// its line, since the keys belong to the channels by position:
//
//   JOIN #keyed1,#keyed2,#plain1,#plain2 key1,key2
#include <span>
#include <string>
#include <vector>

namespace selk {

inline constexpr size_t kProtocolLineLimit = 512;

struct ChannelJoin {
    std::string name;
    std::string key;   // empty when the channel has none
};

// The lines without their CR LF. A channel too long to share a line gets one of
// its own.
std::vector<std::string> joinLines(std::span<const ChannelJoin> channels, size_t limit = kProtocolLineLimit);

}  // namespace selk
