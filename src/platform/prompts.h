#pragma once
// The modal dialogs commands ask their values with. They exchange them through
// volatile.* keys of the configuration (see each dialog) or a parameter block.
#include <array>
#include <cstdint>

#include "text/string_names.h"

namespace selk {

// Dialog template numbers.
inline constexpr int kAboutDialog = 8193;
inline constexpr int kFavouritesDialog = 8198;
inline constexpr int kAwayDialog = 8200;           // volatile.away, irc.away
inline constexpr int kSettingsDialog = 8210;       // parameter: the page (0 default)
inline constexpr int kChannelModeDialog = 8215;    // the ChannelModeBlock
inline constexpr int kUpdateDialog = 8216;
inline constexpr int kJoinDialog = 8217;           // volatile.channel, volatile.password
inline constexpr int kKickDialog = 8224;           // volatile.reason
inline constexpr int kChangeServerDialog = 8225;   // volatile.connectserver

using text::kConnectionPage;

// Dialog answers.
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The channel-mode dialog edits this block in place. Texts are NUL-terminated.
struct ChannelModeBlock {
    std::array<char, 64> name{};
    std::array<char, 64> key{};
    std::array<char, 256> topic{};
    uint8_t moderated = 0, inviteOnly = 0, keyed = 0, topicOps = 0;
    uint8_t secret = 0, noExternal = 0, privateChannel = 0;
    uint8_t isOperator = 0;
};

struct Prompts {
    virtual ~Prompts() = default;
    // Runs the dialog with that template number; its answer.
    virtual int run(int dialog, int32_t parameter = 0) = 0;
    // The channel-mode dialog over the block; its answer.
    virtual int editChannelModes(ChannelModeBlock& block) = 0;
};

}  // namespace selk
