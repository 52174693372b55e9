#include "irc/nick_selection.h"

#include <algorithm>
#include <string>

#include "chat/irc_names.h"
#include "chat/window_list.h"
#include "irc/server_connection.h"
#include "text/ascii_case.h"

namespace selk {
namespace {

constexpr size_t kChannelLimit = 63;

}  // namespace

void nextNick(ServerConnection& c) {
    if (!c.ownNick().empty()) return;
    ConfigTree& tree = c.config();
    // volatile.nick is the position tried next: registration sets it to 0, so the
    // nick the user chose first goes out first and each refusal moves one further.
    ConfigNode& next = tree.at("volatile.nick");
    int position = std::max(0, next.intValue());
    next.setInt(position + 1);
    const std::string& nick = tree.at("irc.nick").item(static_cast<size_t>(position)).value();
    if (nick.empty()) {
        askNick(c);
        return;
    }
    std::string chosen = nick;   // the tree may move while sending
    tree.at("volatile.wishnick").setValue(chosen);
    c.sendLine("NICK " + chosen);
}

void askNick(ServerConnection& c) {
    // The prompt's loop handles lines while it is open, and their refusals would open
    // prompts inside prompts.
    NickSelection& nicks = c.nickSelection();
    if (nicks.promptOpen()) return;
    ConfigTree& tree = c.config();
    nicks.setPromptOpen(true);
    bool accepted = c.host().askNick();
    nicks.setPromptOpen(false);
    if (!accepted) {
        if (c.ownNick().empty()) c.disconnectByUser();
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

void NickSelection::noteSent(std::string_view nick, uint64_t streamRead) {
    sent_.assign(nick);
    sentAt_ = streamRead;
    refusalTaken_ = false;
}

void NickSelection::restart() {
    sent_.clear();
    refusalTaken_ = true;
}

bool NickSelection::takeRefusal(std::string_view refused, uint64_t lineEnd) {
    // A refusal read before the NICK went out cannot be its answer, whatever it names:
    // the rest of a burst that was waiting when a prompt sent the nick again.
    if (refusalTaken_ || lineEnd <= sentAt_) return false;
    std::string_view sent = sent_;
    // "No nickname given" answers only a NICK that gave none.
    bool answers = refused.empty() ? sent.empty()
                                   : refused.size() <= sent.size() &&
                                         ircNamesEqual(sent.substr(0, refused.size()), refused);
    if (!answers) return false;
    refusalTaken_ = true;
    return true;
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
