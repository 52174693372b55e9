#include "portable_ui/input/completion_names.h"

#include <algorithm>

#include "chat/chat_window.h"
#include "chat/irc_names.h"
#include "chat/nick_collation.h"
#include "chat/window_list.h"
#include "config/config_node.h"
#include "irc/commands/internal_commands.h"

namespace selk {
namespace {

// The commands of the IRC protocol a client sends; the interpreter passes them on
// as typed.
constexpr std::string_view kServerCommands[] = {
    "admin", "away",   "info",   "invite",  "ison",  "join",     "kick",   "kill",   "knock", "links",
    "list",  "lusers", "mode",   "motd",    "names", "nick",     "notice", "oper",   "part",  "pass",
    "ping",  "pong",   "privmsg", "quit",   "stats", "time",     "topic",  "userhost", "version", "who",
    "whois", "whowas",
};

std::string lowerAscii(std::string_view word) {
    std::string lower(word);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

std::vector<std::string> channelNicks(ChatWindow& window, std::string_view ownNick) {
    // The nick list's order, as fillNickList sorts its rows; ties keep the members'.
    std::vector<const Membership*> members;
    for (const Membership& member : window.nickList()) members.push_back(&member);
    std::vector<std::string> rows;
    rows.reserve(members.size());
    for (const Membership* member : members) rows.push_back(nickListRow(*member));
    std::vector<size_t> order(members.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    std::stable_sort(order.begin(), order.end(),
                     [&rows](size_t a, size_t b) { return compareCollated(rows[a], rows[b]) < 0; });
    // Then those who spoke, the last one first.
    std::stable_sort(order.begin(), order.end(),
                     [&members](size_t a, size_t b) { return members[a]->spoke > members[b]->spoke; });

    std::vector<std::string> nicks;
    nicks.reserve(order.size());
    std::string own;
    for (size_t i : order) {
        const std::string& nick = members[i]->user->name();
        if (!ownNick.empty() && ircNamesEqual(nick, ownNick)) own = nick;
        else nicks.push_back(nick);
    }
    if (!own.empty()) nicks.push_back(own);
    return nicks;
}

std::vector<std::string> openChannels(ChatWindow& window) {
    std::vector<std::string> channels;
    for (ChatWindow* w = window.windowList().first(); w; w = w->next())
        if (w->kind() == kChannelWindow) channels.push_back(w->name());
    return channels;
}

std::vector<std::string> commandWords(const ConfigTree& config) {
    std::vector<std::string> words;
    for (std::string_view word : internalCommandWords()) words.push_back(lowerAscii(word));
    for (std::string_view word : kServerCommands) words.emplace_back(word);
    if (const ConfigNode* aliases = config.find("aliases"))
        for (const auto& alias : aliases->children()) words.push_back(alias->name());
    std::stable_sort(words.begin(), words.end(), [](const std::string& a, const std::string& b) {
        return lowerAscii(a) < lowerAscii(b);
    });
    // An alias of a command's name is offered once, as the command.
    words.erase(std::unique(words.begin(), words.end(),
                            [](const std::string& a, const std::string& b) { return lowerAscii(a) == lowerAscii(b); }),
                words.end());
    return words;
}

}  // namespace

std::vector<std::string> completionNames(ChatWindow& window, CompletionKind kind, std::string_view ownNick,
                                         const ConfigTree& config) {
    switch (kind) {
    case CompletionKind::nick:
        if (window.kind() == kChannelWindow) return channelNicks(window, ownNick);
        if (window.kind() == kQueryWindow) return {window.name()};
        return {};
    case CompletionKind::channel: return openChannels(window);
    case CompletionKind::command: return commandWords(config);
    }
    return {};
}

}  // namespace selk
