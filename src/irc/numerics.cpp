// Numeric replies: a row per numeric with its window, kind, text, parameters,
// error code and what follows; numerics that behave alike share a handler.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "chat/window_list.h"
#include "config/config_number.h"
#include "irc/cap_negotiation.h"
#include "irc/channel_mode_changes.h"
#include "irc/dispatch.h"
#include "irc/nick_selection.h"
#include "irc/redirect_guard.h"
#include "irc/reply_time.h"
#include "irc/sasl.h"
#include "irc/server_connection.h"
#include "irc/server_list.h"
#include "irc/status_window.h"
#include "platform/platform.h"
#include "platform/window_messages.h"

namespace selk {
namespace {

constexpr size_t kServerNameLimit = 127;

// Where a plain reply is printed. T is the window named by p2, else the status window.
enum class Where : uint8_t {
    status,
    target,            // T
    targetAndStatus,   // the window named by p2 when it exists, and the status window
    targetOrStatus,    // the window named by p2 when it exists, otherwise the status window
    openedTarget,      // WindowList::open(p2)
};

// What follows the text.
enum class After : uint8_t {
    none,
    separator,           // on the status window
    targetSeparator,     // on T, which prints only when T is the status window
    askNick,
    askNickSeparator,
    nextNickSeparator,
};

struct ReplyRow;
using ReplyHandler = void (*)(ServerConnection&, const IrcMessage&, const ReplyRow&);

struct ReplyRow {
    int numeric;
    ReplyHandler handler;
    Where where = Where::status;
    int kind = kMessageSystem;
    const char* format = nullptr;   // printed with print, or
    int string = 0;                 // the string-table text printed with printString
    std::array<int8_t, 5> params{};  // the parameters of the text, in order; 0 ends
    int code = 0;                   // the error code after them, when not 0
    After after = After::none;
};

void printRow(ChatWindow& w, const ReplyRow& row, const IrcMessage& m) {
    std::array<FormatArg, 7> args;
    size_t n = 0;
    for (int8_t p : row.params) {
        if (p == 0) break;
        args[n++] = FormatArg(m.param(p));
    }
    if (row.code) args[n++] = FormatArg(row.code);
    std::span<const FormatArg> list(args.data(), n);
    if (row.format) w.printFormatted(row.kind, row.format, list);
    else w.printStringFormatted(row.kind, row.string, list);
}

// A refusal of a nick (p2; 431 names none) that answers the NICK sent last, taken
// once: the rest of a burst of refusals is shown but acted on no more.
bool answersNickSent(ServerConnection& c, const IrcMessage& m, const ReplyRow& row) {
    return takeNickRefusal(c, row.numeric == 431 ? std::string_view() : m.param(2));
}

// Every numeric of the plain tables: the row's text into the row's window(s).
//   :server 372 me :- message of the day
//   :server 401 me nick :No such nick/channel
void showReply(ServerConnection& c, const IrcMessage& m, const ReplyRow& row) {
    ChatWindow* named = c.windows()->find(m.param(2));
    ChatWindow* target = &status(c);
    switch (row.where) {
    case Where::status: break;
    case Where::target:
    case Where::targetOrStatus:
        if (named) target = named;
        break;
    case Where::targetAndStatus:
        if (named && named != target) printRow(*named, row, m);
        break;
    case Where::openedTarget: target = c.windows()->open(m.param(2)); break;
    }
    printRow(*target, row, m);
    switch (row.after) {
    case After::none: break;
    case After::separator: separator(c); break;
    case After::targetSeparator: target->printSeparator(); break;
    case After::askNick:
        if (answersNickSent(c, m, row)) askNick(c);
        break;
    case After::askNickSeparator:
        if (answersNickSent(c, m, row)) askNick(c);
        separator(c);
        break;
    case After::nextNickSeparator:
        if (answersNickSent(c, m, row)) nextNick(c);
        separator(c);
        break;
    }
}

// :server 020 me :Please wait   (and 042, 422)
void ignoreReply(ServerConnection&, const IrcMessage&, const ReplyRow&) {}

// :server 005 me PREFIX=(ohv)@%+ CHANMODES=beI,k,l,imnpst :are supported by this server
// Nothing is shown; what the server says of its channel modes is kept.
void onSupport(ServerConnection& c, const IrcMessage& m, const ReplyRow&) {
    for (std::string_view token : parametersFrom(m, 2)) readSupportToken(c.channelModes, token);
}

// :server 001 me :Welcome to the network
void onWelcome(ServerConnection& c, const IrcMessage& m, const ReplyRow&) {
    // Without the nick it names it welcomes no one: the own nick stays.
    if (m.param(1).empty()) return;
    status(c).print(kMessageSystem, "%s", m.param(2));
    c.ownEntry().rename(m.param(1));
    c.onRegistered();
    endRedirectRow(c.config());
    joinOnWelcome(c);
}

// :server 305 me :You are no longer marked as being away     (306: now marked away)
void onAwayChange(ServerConnection& c, const IrcMessage&, const ReplyRow& row) {
    bool away = row.numeric == 306;
    c.config().at("volatile.away").setValue(away ? "yes" : "no");
    c.fireEvent(away ? "onAway" : "onUnaway");
    status(c).printString(kMessageSystem, row.string);
    separator(c);
    c.host().frameChanged();
}

// :server 324 me #chan +ntkl key 10
void onChannelModes(ServerConnection& c, const IrcMessage& m, const ReplyRow&) {
    ChatWindow* w = c.windows()->find(m.param(2));
    if (!w) return;
    std::vector<std::string_view> parameters = parametersFrom(m, 4);
    w->applyModes(m.param(3), keyParameter(modeChanges(c.channelModes, m.param(3), parameters)));
}

// :server 329 me #chan 1700000000
void onChannelCreated(ServerConnection& c, const IrcMessage& m, const ReplyRow& row) {
    if (ChatWindow* w = c.windows()->find(m.param(2)))
        w->printString(kMessageSystem, row.string, formatReplyTime(m.param(3), c.windows()->context().dateTime));
}

// :server 331 me #chan :No topic is set   /   :server 332 me #chan :the topic
void onTopicReply(ServerConnection& c, const IrcMessage& m, const ReplyRow& row) {
    c.windows()->open(m.param(2))->setTopic(row.numeric == 332 ? m.param(3) : std::string_view());
}

// :server 333 me #chan setter 1700000000
void onTopicSetBy(ServerConnection& c, const IrcMessage& m, const ReplyRow& row) {
    c.windows()->open(m.param(2))->printString(kMessageInternal, row.string, m.param(3),
                                               formatReplyTime(m.param(4), c.windows()->context().dateTime));
}

// :server 353 me = #chan :@op +voice plain   /   :@+op!u@h +voice!u@h plain!u@h
void onNames(ServerConnection& c, const IrcMessage& m, const ReplyRow&) {
    std::string_view names = m.param(4);
    if (ChatWindow* w = c.windows()->find(m.param(3))) {
        NickList& members = w->nickList();
        if (members.complete) w->clearMembers();
        members.complete = false;
        while (!names.empty()) {
            size_t space = names.find(' ');
            std::string_view word = names.substr(0, space);
            names = space == std::string_view::npos ? std::string_view() : names.substr(space + 1);
            if (word.empty()) continue;
            NamesWord read = readNamesWord(word);
            if (read.nick.empty()) continue;
            UserEntry& user = c.users().findOrAdd(read.nick);
            if (!read.userHost.empty()) user.userHost = read.userHost;
            Membership& member = members.add(user);
            member.op = read.op;
            member.halfOp = read.halfOp;
            member.voice = read.voice;
            w->memberChanged(member);
        }
    }
    if (c.config().isYes("options.shownamereply")) status(c).print(kMessageSystem, "%s %s", m.param(3), m.param(4));
}

// :server 366 me #chan :End of /NAMES list.
void onNamesEnd(ServerConnection& c, const IrcMessage& m, const ReplyRow&) {
    if (ChatWindow* w = c.windows()->find(m.param(2))) w->nickList().complete = true;
    if (c.config().isYes("options.shownamereply")) {
        status(c).print(kMessageSystem, "%s %s", m.param(2), m.param(3));
        separator(c);
    }
}

// A row of the channel list or the user list; the first after a clear empties it.
void addListRow(ServerConnection& c, std::string_view listName, bool& filling, const std::string& row) {
    ChatWindow* w = c.windows()->open(listName);
    if (ListView* rows = w->listBox()) {
        if (!filling) rows->resetContent();
        rows->addString(row);
    }
    filling = true;
    c.host().post(kWindowPrinted, static_cast<uintptr_t>(w->id()), 0);
}

// :server 321 me Channel :Users  Name
void onListStart(ServerConnection& c, const IrcMessage&, const ReplyRow& row) {
    c.windows()->open(kChannelListName);
    c.channelListFilling = false;
    status(c).printString(kMessageSystem, row.string);
}

// :server 322 me #chan 12 :the topic
void onListRow(ServerConnection& c, const IrcMessage& m, const ReplyRow&) {
    addListRow(c, kChannelListName, c.channelListFilling,
               formatString("%s (%s users): %s", m.param(2), m.param(3), m.param(4)));
}

// :server 323 me :End of /LIST
void onListEnd(ServerConnection& c, const IrcMessage&, const ReplyRow& row) {
    c.channelListFilling = false;
    c.windows()->open(kChannelListName);
    status(c).printString(kMessageSystem, row.string);
    separator(c);
}

// :server 352 me #chan user host server nick H :0 real name
void onWhoRow(ServerConnection& c, const IrcMessage& m, const ReplyRow&) {
    addListRow(c, kUserListName, c.userListFilling,
               formatString("%s %s %s %s %s %s :%s", m.param(2), m.param(3), m.param(4), m.param(5), m.param(6),
                            m.param(7), m.param(8)));
}

// :server 315 me #chan :End of /WHO list.
void onWhoEnd(ServerConnection& c, const IrcMessage& m, const ReplyRow& row) {
    c.userListFilling = false;
    c.windows()->open(kUserListName);
    status(c).printString(kMessageSystem, row.string, m.param(2));
    separator(c);
}

// :server 010 me other.server.net 6667 :Please use this server
void onRedirect(ServerConnection& c, const IrcMessage& m, const ReplyRow&) {
    std::string server(m.param(2).substr(0, kServerNameLimit));
    int port = readDecimal(m.param(3));
    if (!followRedirect(c, server, port)) return;
    int index = findOrAddServer(c.config(), server, port);
    c.config().at("volatile.forceserver").setInt(index);
    status(c).print(kMessageSystem, "REDIRECTED to %s %i", server, port);
    c.connect();
}

// :server 421 me CAP :Unknown command   -- a server without capabilities says so
// unasked; that is no news to the user.
void onUnknownAtServer(ServerConnection& c, const IrcMessage& m, const ReplyRow& row) {
    if (!capUnknownAtServer(c, m.param(2))) showReply(c, m, row);
}

// 900-908: identifying with SASL while registering.
void onSasl(ServerConnection& c, const IrcMessage& m, const ReplyRow& row) { onSaslNumeric(c, row.numeric, m); }

using P = std::array<int8_t, 5>;
constexpr int kS = kMessageSystem, kM = kMessageMotd;

const ReplyRow kReplies[] = {
    {1, onWelcome},
    {2, showReply, Where::status, kS, "%s", 0, P{2}},
    {3, showReply, Where::status, kS, "%s", 0, P{2}},
    {4, showReply, Where::status, kS, "%s %s %s %s", 0, P{2, 3, 4, 5}, 0, After::separator},
    {5, onSupport},
    {10, onRedirect},
    {20, ignoreReply},
    {42, ignoreReply},
    {250, showReply, Where::status, kS, "%s", 0, P{2}, 0, After::separator},
    {251, showReply, Where::status, kS, "%s", 0, P{2}},
    {252, showReply, Where::status, kS, "%s %s", 0, P{2, 3}, 0, After::separator},
    {253, showReply, Where::status, kS, "%s %s", 0, P{2, 3}},
    {254, showReply, Where::status, kS, "%s %s", 0, P{2, 3}},
    {255, showReply, Where::status, kS, "%s", 0, P{2}, 0, After::separator},
    {256, showReply, Where::status, kS, "%s :%s", 0, P{2, 3}},
    {257, showReply, Where::status, kS, "%s", 0, P{2}},
    {258, showReply, Where::status, kS, "%s", 0, P{2}},
    {259, showReply, Where::status, kS, "%s", 0, P{2}, 0, After::separator},
    {265, showReply, Where::status, kS, nullptr, 16471, P{2}, 0, After::separator},
    {266, showReply, Where::status, kS, nullptr, 16472, P{2}, 0, After::separator},
    {301, showReply, Where::target, kS, nullptr, 16418, P{2, 3}},
    {305, onAwayChange, Where::status, kS, nullptr, 16420},
    {306, onAwayChange, Where::status, kS, nullptr, 16419},
    {307, showReply, Where::status, kS, "%s %s", 0, P{2, 3}},
    {311, showReply, Where::target, kS, "%s ist %s@%s %s %s", 0, P{2, 3, 4, 5, 6}},
    {312, showReply, Where::target, kS, "%s nutzt %s %s", 0, P{2, 3, 4}},
    {313, showReply, Where::target, kS, "%s %s", 0, P{2, 3}},
    {314, showReply, Where::target, kS, "%s war %s@%s %s %s", 0, P{2, 3, 4, 5, 6}},
    {315, onWhoEnd, Where::status, kS, nullptr, 16465},
    {317, showReply, Where::target, kS, nullptr, 16421, P{2, 3}},
    {318, showReply, Where::target, kS, "%s %s", 0, P{2, 3}, 0, After::targetSeparator},
    {319, showReply, Where::target, kS, "%s in %s", 0, P{2, 3}},
    {321, onListStart, Where::status, kS, nullptr, 16451},
    {322, onListRow},
    {323, onListEnd, Where::status, kS, nullptr, 16435},
    {324, onChannelModes},
    {329, onChannelCreated, Where::status, kS, nullptr, 16643},
    {331, onTopicReply},
    {332, onTopicReply},
    {333, onTopicSetBy, Where::status, kMessageInternal, nullptr, 16452},
    {334, showReply, Where::status, kS, nullptr, 16669, P{2}},
    {341, showReply, Where::status, kS, nullptr, 16464, P{2, 3}, 0, After::separator},
    {352, onWhoRow},
    {353, onNames},
    {366, onNamesEnd},
    {367, showReply, Where::status, kS, "%s %s", 0, P{2, 3}},
    {368, showReply, Where::status, kS, "%s %s", 0, P{2, 3}, 0, After::separator},
    {369, showReply, Where::target, kS, "%s %s", 0, P{2, 3}, 0, After::targetSeparator},
    {372, showReply, Where::status, kM, "%s", 0, P{2}},
    {375, showReply, Where::status, kM, "%s", 0, P{2}},
    {376, showReply, Where::status, kM, "%s", 0, P{2}, 0, After::separator},
    {381, showReply, Where::status, kS, nullptr, 16521, P{2}, 0, After::separator},
    {401, showReply, Where::targetAndStatus, kS, "'%s' %s (Fehler #%03i)", 0, P{2, 3}, 3, After::separator},
    {403, showReply, Where::targetAndStatus, kS, nullptr, 16448, P{2, 3}, 4, After::separator},
    {404, showReply, Where::targetOrStatus, kS, "!!! %s %s (Fehler #%03i)", 0, P{2, 3}, 9},
    {406, showReply, Where::target, kS, "%s %s", 0, P{2, 3}},
    {407, showReply, Where::status, kS, nullptr, 16670, P{2, 3}, 0, After::separator},
    {411, showReply, Where::status, kS, nullptr, 16656},
    {412, showReply, Where::status, kS, nullptr, 16409, P{}, 18, After::separator},
    {421, onUnknownAtServer, Where::status, kS, "!!! %s %s (Fehler #%03i)", 0, P{2, 3}, 7, After::separator},
    {422, ignoreReply},
    {431, showReply, Where::status, kS, nullptr, 16528, P{}, 0, After::askNick},
    {432, showReply, Where::status, kS, nullptr, 16416, P{2}, 5, After::askNickSeparator},
    {433, showReply, Where::status, kS, nullptr, 16417, P{2}, 6, After::nextNickSeparator},
    {437, showReply, Where::status, kS, nullptr, 16467, P{2}, 0, After::nextNickSeparator},
    {442, showReply, Where::status, kS, "'%s' %s (Fehler #%03i)", 0, P{2, 3}, 2, After::separator},
    {446, showReply, Where::status, kS, "!!! %s", 0, P{2}, 0, After::separator},
    {451, showReply, Where::status, kS, "*** %s", 0, P{2}, 0, After::separator},
    {461, showReply, Where::status, kS, nullptr, 16519, P{2, 3}, 0, After::separator},
    {464, showReply, Where::status, kS, nullptr, 16466, P{}, 0, After::separator},
    {473, showReply, Where::status, kS, nullptr, 16422, P{2}, 8, After::separator},
    {475, showReply, Where::status, kS, nullptr, 16436, P{2}, 10, After::separator},
    {482, showReply, Where::openedTarget, kS, nullptr, 16450, P{3}},
    {484, showReply, Where::status, kS, nullptr, 16640, P{}, 0, After::separator},
    {491, showReply, Where::status, kS, nullptr, 16520, P{2}, 0, After::separator},
    {501, showReply, Where::status, kS, nullptr, 16671, P{2}},
    {502, showReply, Where::status, kS, nullptr, 16469, P{2}, 0, After::separator},
    {900, onSasl}, {901, onSasl}, {902, onSasl}, {903, onSasl}, {904, onSasl},
    {905, onSasl}, {906, onSasl}, {907, onSasl}, {908, onSasl},
};

// The row of each numeric 0..999, built once.
const std::array<const ReplyRow*, 1000>& replyIndex() {
    static const std::array<const ReplyRow*, 1000> index = [] {
        std::array<const ReplyRow*, 1000> rows{};
        for (const ReplyRow& row : kReplies) rows[static_cast<size_t>(row.numeric)] = &row;
        return rows;
    }();
    return index;
}

}  // namespace

bool dispatchNumeric(ServerConnection& c) {
    std::string_view command = c.message().command;
    if (command.size() != 3) return false;
    int numeric = 0;
    for (char digit : command) {
        if (digit < '0' || digit > '9') return false;
        numeric = numeric * 10 + (digit - '0');
    }
    const ReplyRow* row = replyIndex()[static_cast<size_t>(numeric)];
    if (!row) return false;
    row->handler(c, c.message(), *row);
    return true;
}

}  // namespace selk
