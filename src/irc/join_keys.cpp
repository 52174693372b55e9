#include "irc/join_keys.h"

#include "chat/chat_window.h"
#include "chat/irc_names.h"
#include "irc/irc_message.h"
#include "text/take_items.h"

namespace selk {
namespace {

bool plainWord(std::string_view text) {
    for (char ch : text)
        if (ch == ',' || ch == ' ' || static_cast<unsigned char>(ch) < 32) return false;
    return true;
}

}  // namespace

bool joinableName(std::string_view name) {
    return isChannelName(name) && name.size() <= kNameLimit && plainWord(name);
}

bool joinableKey(std::string_view key) { return key.size() <= kNameLimit && plainWord(key); }

void JoinKeys::noteJoin(std::string_view names, std::string_view keys) {
    while (!names.empty()) {
        std::string_view name = takeUntil(names, ',');
        std::string_view key = takeUntil(keys, ',');
        if (key.empty() || !joinableName(name) || !joinableKey(key)) continue;
        bool known = false;
        for (ChannelJoin& join : keys_)
            if (ircNamesEqual(join.name, name)) {
                join.key = key;
                known = true;
                break;
            }
        if (!known) keys_.push_back({std::string(name), std::string(key)});
    }
}

const std::string* JoinKeys::keyOf(std::string_view channel) const {
    for (const ChannelJoin& join : keys_)
        if (ircNamesEqual(join.name, channel)) return &join.key;
    return nullptr;
}

}  // namespace selk
