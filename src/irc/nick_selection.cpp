#include "irc/nick_selection.h"

#include <string>

#include "chat/window_list.h"
#include "irc/server_connection.h"

namespace selk {
namespace {

constexpr size_t kChannelLimit = 63;

}  // namespace

void nextNick(ServerConnection& c) {
    if (!c.ownNick().empty()) return;
    ConfigTree& tree = c.config();
    int position = tree.at("volatile.nick").add(1);
    const std::string& nick = tree.at("irc.nick").item(static_cast<size_t>(position < 0 ? 0 : position)).value();
    if (nick.empty()) {
        askNick(c);
        return;
    }
    std::string chosen = nick;   // the tree may move while sending
    tree.at("volatile.wishnick").setValue(chosen);
    c.sendLine("NICK " + chosen);
}

void askNick(ServerConnection& c) {
    ConfigTree& tree = c.config();
    if (!c.host().askNick()) {
        if (c.ownNick().empty()) c.disconnect();
        return;
    }
    std::string wish = tree.value("volatile.wishnick");
    ConfigNode& first = tree.at("irc.nick.0");
    if (first.value().empty()) {
        first.setValue(wish);
    } else if (ConfigNode& second = tree.at("irc.nick.1"); second.value().empty()) {
        second.setValue(first.value());
        first.setValue(wish);
    }
    c.sendLine("NICK " + wish);
}

void joinOnWelcome(ServerConnection& c) {
    ConfigTree& tree = c.config();
    std::string forced = tree.value("volatile.forcejoin");
    if (!forced.empty()) {
        std::string channel = isChannelName(forced) ? forced : "#" + forced;
        if (channel.size() > kChannelLimit) channel.resize(kChannelLimit);
        c.sendLine("JOIN " + channel);
        tree.at("volatile").removeChild("forcejoin");
    } else if (tree.isYes("options.joinonconnect")) {
        // Copied first: a join can lead to changes of the tree.
        std::vector<std::string> favourites;
        if (const ConfigNode* channels = tree.find("irc.channel"))
            for (const auto& child : channels->children()) {
                if (child->value().empty()) break;
                favourites.push_back(child->value());
            }
        for (const std::string& name : favourites) {
            if (isChannelName(name)) c.sendLine("JOIN " + name);
            else if (c.windows()) c.windows()->open(name);
        }
    }
    c.fireEvent("onConnect");
}

}  // namespace selk
