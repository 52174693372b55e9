// Staying connected: the countdown after a lost link, its cancelling, and joining
// the open channels again once the next link has registered.
#include <string>
#include <vector>

#include "chat/irc_names.h"
#include "chat/window_list.h"
#include "irc/join_keys.h"
#include "irc/server_connection.h"
#include "irc/server_reconnect.h"
#include "platform/platform.h"
#include "text/string_names.h"
#include "text/take_items.h"

namespace selk {
namespace {

using text::kReconnectIn;          // "*** повторное подключение через %i с"
using text::kReconnectCancelled;   // "*** повторное подключение отменено"
using text::kNoReconnect;          // "*** повторного подключения не будет"

uint32_t now() { return platform().clock->tickCount(); }

ChannelJoin* findJoin(std::vector<ChannelJoin>& list, std::string_view name) {
    for (ChannelJoin& join : list)
        if (ircNamesEqual(join.name, name)) return &join;
    return nullptr;
}

// The favourites as name and key ("#chan key" in irc.channel.N).
std::vector<ChannelJoin> favourites(const ConfigTree& tree) {
    std::vector<ChannelJoin> list;
    const ConfigNode* channels = tree.find("irc.channel");
    if (!channels) return list;
    for (const auto& child : channels->children()) {
        if (child->value().empty()) break;
        std::string_view rest = child->value();
        std::string_view name = takeWord(rest);
        std::string_view key = takeWord(rest);
        list.push_back({std::string(name), std::string(key)});
    }
    return list;
}

void printNotice(ServerConnection& c, int number) {
    if (ChatWindow* status = c.statusWindow()) status->printString(kMessageInternal, number);
}

}  // namespace

std::vector<ChannelJoin> channelsToRejoin(ServerConnection& c) {
    std::vector<ChannelJoin> list;
    if (!c.windows()) return list;
    const ConfigTree& tree = c.config();
    std::vector<ChannelJoin> favourite = favourites(tree);
    // The welcome joins the favourites by itself when asked to.
    bool favouritesJoined = tree.isYes("options.joinonconnect") && tree.value("volatile.forcejoin").empty();
    for (ChatWindow* w = c.windows()->first(); w; w = w->next()) {
        if (w->kind() != kChannelWindow || !joinableName(w->name())) continue;
        if (findJoin(list, w->name())) continue;
        ChannelJoin* fromFavourites = findJoin(favourite, w->name());
        std::string key;
        if (w->modes().keyed && !w->key().empty()) key = w->key();
        else if (const std::string* typed = c.joinKeys().keyOf(w->name())) key = *typed;
        else if (fromFavourites) key = fromFavourites->key;
        if (!joinableKey(key)) key.clear();
        // The welcome's JOIN of a favourite does as well unless a key was learnt
        // since; this one goes first, and the welcome's finds the channel joined.
        if (fromFavourites && favouritesJoined && fromFavourites->key == key) continue;
        list.push_back({w->name(), key});
    }
    return list;
}

void ServerConnection::afterLinkEnd() {
    ConfigTree& tree = *context_.config;
    ReconnectSeries::AfterEnd after =
        reconnect_.linkEnded(tree.isYes("options.reconnect"), now(), tree.at("volatile.server").intValue());
    if (after.noReconnect) printNotice(*this, kNoReconnect);
    if (!after.waitMs) return;
    if (ChatWindow* status = statusWindow())
        status->printString(kMessageInternal, kReconnectIn, static_cast<int>((*after.waitMs + 999) / 1000));
}

void ServerConnection::disconnectByUser() {
    if (reconnect_.cancel()) printNotice(*this, kReconnectCancelled);
    if (disconnecting_) return;
    reconnect_.setLinkEnd(LinkEnd::byUser);
    if (!disconnect()) reconnect_.setLinkEnd(LinkEnd::lost);
}

void ServerConnection::checkReconnect() {
    std::optional<int> server = reconnect_.takeDue(now());
    if (!server) return;
    // Back to the server that was lost, not to the list's current one: an address
    // from the command line or a redirect chose it only once.
    context_.config->at("volatile.forceserver").setInt(*server);
    context_.host->postConnectCommand();
}

void ServerConnection::onRegistered() {
    capRegistered(*this);
    // Registered while the capabilities were still asked for: the server ignored
    // CAP, and with it the identification the entry asks for.
    if (saslUnderway(*this)) {
        saslNotOffered(*this);
        return;
    }
    if (!reconnect_.registered(now())) return;
    std::vector<ChannelJoin> channels = channelsToRejoin(*this);
    for (const std::string& line : joinLines(channels)) sendLine(line);
}

}  // namespace selk
