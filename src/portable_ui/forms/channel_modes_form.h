#pragma once
// The channel-mode dialog (8215) over the block the command fills: which controls
// an operator and a plain member may change, and how the fields go back into it.
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "platform/prompts.h"

namespace selk {

inline constexpr int kChannelTopicEdit = 20560;
inline constexpr int kChannelKeyEdit = 20561;
inline constexpr size_t kChannelTopicBytes = 255;
inline constexpr size_t kChannelKeyBytes = 63;

struct ChannelModeCheck {
    int control;
    uint8_t ChannelModeBlock::*flag;
};
// The seven mode check boxes, each with the flag it shows.
std::span<const ChannelModeCheck> channelModeChecks();

// Only an operator changes modes and the key; the topic is closed to others only
// when the channel has mode t.
bool channelModesEditable(const ChannelModeBlock& block);
bool channelTopicEditable(const ChannelModeBlock& block);

// OK: the flags by check box id, the topic and the key (each cut to its size) into
// the block.
void storeChannelModes(ChannelModeBlock& block, const std::map<int, bool>& checks, std::string_view topic,
                       std::string_view key);

}  // namespace selk
