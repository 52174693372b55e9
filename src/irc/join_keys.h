#pragma once
// The keys the user gave with JOIN, by channel, kept for joining again after a
// lost link (irc/server_reconnect.h).
#include <string>
#include <string_view>
#include <vector>

#include "irc/join_lines.h"

namespace selk {

// One channel name a JOIN may carry as it is: no list separator, space or control byte.
bool joinableName(std::string_view name);
bool joinableKey(std::string_view key);

class JoinKeys {
public:
    // A JOIN the client sent, its channel list and its key list ("#a,#b ka,kb"): each
    // channel given a key that can go out again as it is keeps that key, the later
    // of two.
    void noteJoin(std::string_view names, std::string_view keys);
    // The key the user gave for the channel; none when there was none.
    const std::string* keyOf(std::string_view channel) const;

private:
    std::vector<ChannelJoin> keys_;
};

}  // namespace selk
