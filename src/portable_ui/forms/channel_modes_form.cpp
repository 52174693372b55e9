#include "portable_ui/forms/channel_modes_form.h"

#include <algorithm>

#include "portable_ui/forms/prompt_text.h"

namespace selk {
namespace {

constexpr ChannelModeCheck kChecks[] = {
    {20553, &ChannelModeBlock::inviteOnly},     {20575, &ChannelModeBlock::privateChannel},
    {20574, &ChannelModeBlock::secret},         {20573, &ChannelModeBlock::noExternal},
    {20551, &ChannelModeBlock::moderated},      {20572, &ChannelModeBlock::topicOps},
    {20552, &ChannelModeBlock::keyed},
};

template <size_t N>
void copyText(std::array<char, N>& out, std::string_view text, size_t maxBytes) {
    const std::string cut = cutUtf8(text, std::min(maxBytes, N - 1));
    out.fill('\0');
    std::copy(cut.begin(), cut.end(), out.begin());
}

}  // namespace

std::span<const ChannelModeCheck> channelModeChecks() { return kChecks; }

bool channelModesEditable(const ChannelModeBlock& block) { return block.isOperator != 0; }

bool channelTopicEditable(const ChannelModeBlock& block) { return block.isOperator || !block.topicOps; }

void storeChannelModes(ChannelModeBlock& block, const std::map<int, bool>& checks, std::string_view topic,
                       std::string_view key) {
    for (const ChannelModeCheck& check : kChecks) {
        auto it = checks.find(check.control);
        block.*check.flag = it != checks.end() && it->second ? 1 : 0;
    }
    copyText(block.topic, topic, kChannelTopicBytes);
    copyText(block.key, key, kChannelKeyBytes);
}

}  // namespace selk
