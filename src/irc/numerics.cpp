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
#include "text/string_names.h"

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
    return c.nickSelection().takeRefusal(row.numeric == 431 ? std::string_view() : m.param(2), c.lineEnd());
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
    for (std::string_view token : parametersFrom(m, 2)) readSupportToken(c.channelModes(), token);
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
    w->applyModes(m.param(3), keyParameter(modeChanges(c.channelModes(), m.param(3), parameters)));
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
    c.listFilling().channels = false;
    status(c).printString(kMessageSystem, row.string);
}

// :server 322 me #chan 12 :the topic
void onListRow(ServerConnection& c, const IrcMessage& m, const ReplyRow&) {
    addListRow(c, kChannelListName, c.listFilling().channels,
               formatString("%s (%s users): %s", m.param(2), m.param(3), m.param(4)));
}

// :server 323 me :End of /LIST
void onListEnd(ServerConnection& c, const IrcMessage&, const ReplyRow& row) {
    c.listFilling().channels = false;
    c.windows()->open(kChannelListName);
    status(c).printString(kMessageSystem, row.string);
    separator(c);
}

// :server 352 me #chan user host server nick H :0 real name
void onWhoRow(ServerConnection& c, const IrcMessage& m, const ReplyRow&) {
    addListRow(c, kUserListName, c.listFilling().users,
               formatString("%s %s %s %s %s %s :%s", m.param(2), m.param(3), m.param(4), m.param(5), m.param(6),
                            m.param(7), m.param(8)));
}

// :server 315 me #chan :End of /WHO list.
void onWhoEnd(ServerConnection& c, const IrcMessage& m, const ReplyRow& row) {
    c.listFilling().users = false;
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

// Each row names only the fields that differ from ReplyRow's defaults.
const ReplyRow kReplies[] = {
    {.numeric = 1, .handler = onWelcome},
    {.numeric = 2, .handler = showReply, .format = "%s", .params = {2}},
    {.numeric = 3, .handler = showReply, .format = "%s", .params = {2}},
    {.numeric = 4, .handler = showReply, .format = "%s %s %s %s", .params = {2, 3, 4, 5},
     .after = After::separator},
    {.numeric = 5, .handler = onSupport},
    {.numeric = 10, .handler = onRedirect},
    {.numeric = 20, .handler = ignoreReply},
    {.numeric = 42, .handler = ignoreReply},
    {.numeric = 250, .handler = showReply, .format = "%s", .params = {2}, .after = After::separator},
    {.numeric = 251, .handler = showReply, .format = "%s", .params = {2}},
    {.numeric = 252, .handler = showReply, .format = "%s %s", .params = {2, 3}, .after = After::separator},
    {.numeric = 253, .handler = showReply, .format = "%s %s", .params = {2, 3}},
    {.numeric = 254, .handler = showReply, .format = "%s %s", .params = {2, 3}},
    {.numeric = 255, .handler = showReply, .format = "%s", .params = {2}, .after = After::separator},
    {.numeric = 256, .handler = showReply, .format = "%s :%s", .params = {2, 3}},
    {.numeric = 257, .handler = showReply, .format = "%s", .params = {2}},
    {.numeric = 258, .handler = showReply, .format = "%s", .params = {2}},
    {.numeric = 259, .handler = showReply, .format = "%s", .params = {2}, .after = After::separator},
    {.numeric = 265, .handler = showReply, .string = text::kLocalUsers, .params = {2},
     .after = After::separator},
    {.numeric = 266, .handler = showReply, .string = text::kGlobalUsers, .params = {2},
     .after = After::separator},
    {.numeric = 301, .handler = showReply, .where = Where::target, .string = text::kUserAway,
     .params = {2, 3}},
    {.numeric = 305, .handler = onAwayChange, .string = text::kNoLongerAway},
    {.numeric = 306, .handler = onAwayChange, .string = text::kNowAway},
    {.numeric = 307, .handler = showReply, .format = "%s %s", .params = {2, 3}},
    {.numeric = 311, .handler = showReply, .where = Where::target, .format = "%s ist %s@%s %s %s",
     .params = {2, 3, 4, 5, 6}},
    {.numeric = 312, .handler = showReply, .where = Where::target, .format = "%s nutzt %s %s",
     .params = {2, 3, 4}},
    {.numeric = 313, .handler = showReply, .where = Where::target, .format = "%s %s", .params = {2, 3}},
    {.numeric = 314, .handler = showReply, .where = Where::target, .format = "%s war %s@%s %s %s",
     .params = {2, 3, 4, 5, 6}},
    {.numeric = 315, .handler = onWhoEnd, .string = text::kEndOfWho},
    {.numeric = 317, .handler = showReply, .where = Where::target, .string = text::kUserIdle,
     .params = {2, 3}},
    {.numeric = 318, .handler = showReply, .where = Where::target, .format = "%s %s", .params = {2, 3},
     .after = After::targetSeparator},
    {.numeric = 319, .handler = showReply, .where = Where::target, .format = "%s in %s", .params = {2, 3}},
    {.numeric = 321, .handler = onListStart, .string = text::kListStart},
    {.numeric = 322, .handler = onListRow},
    {.numeric = 323, .handler = onListEnd, .string = text::kListEnd},
    {.numeric = 324, .handler = onChannelModes},
    {.numeric = 329, .handler = onChannelCreated, .string = text::kChannelCreated},
    {.numeric = 331, .handler = onTopicReply},
    {.numeric = 332, .handler = onTopicReply},
    {.numeric = 333, .handler = onTopicSetBy, .kind = kMessageInternal, .string = text::kTopicSetBy},
    {.numeric = 334, .handler = showReply, .string = text::kListSyntax, .params = {2}},
    {.numeric = 341, .handler = showReply, .string = text::kOtherInvited, .params = {2, 3},
     .after = After::separator},
    {.numeric = 352, .handler = onWhoRow},
    {.numeric = 353, .handler = onNames},
    {.numeric = 366, .handler = onNamesEnd},
    {.numeric = 367, .handler = showReply, .format = "%s %s", .params = {2, 3}},
    {.numeric = 368, .handler = showReply, .format = "%s %s", .params = {2, 3}, .after = After::separator},
    {.numeric = 369, .handler = showReply, .where = Where::target, .format = "%s %s", .params = {2, 3},
     .after = After::targetSeparator},
    {.numeric = 372, .handler = showReply, .kind = kMessageMotd, .format = "%s", .params = {2}},
    {.numeric = 375, .handler = showReply, .kind = kMessageMotd, .format = "%s", .params = {2}},
    {.numeric = 376, .handler = showReply, .kind = kMessageMotd, .format = "%s", .params = {2},
     .after = After::separator},
    {.numeric = 381, .handler = showReply, .string = text::kYouAreOperator, .params = {2},
     .after = After::separator},
    {.numeric = 401, .handler = showReply, .where = Where::targetAndStatus,
     .format = "'%s' %s (Fehler #%03i)", .params = {2, 3}, .code = 3, .after = After::separator},
    {.numeric = 403, .handler = showReply, .where = Where::targetAndStatus, .string = text::kNoSuchChannel,
     .params = {2, 3}, .code = 4, .after = After::separator},
    {.numeric = 404, .handler = showReply, .where = Where::targetOrStatus,
     .format = "!!! %s %s (Fehler #%03i)", .params = {2, 3}, .code = 9},
    {.numeric = 406, .handler = showReply, .where = Where::target, .format = "%s %s", .params = {2, 3}},
    {.numeric = 407, .handler = showReply, .string = text::kTooManyTargets, .params = {2, 3},
     .after = After::separator},
    {.numeric = 411, .handler = showReply, .string = text::kNoRecipient},
    {.numeric = 412, .handler = showReply, .string = text::kNoTextToSend, .code = 18,
     .after = After::separator},
    {.numeric = 421, .handler = onUnknownAtServer, .format = "!!! %s %s (Fehler #%03i)", .params = {2, 3},
     .code = 7, .after = After::separator},
    {.numeric = 422, .handler = ignoreReply},
    {.numeric = 431, .handler = showReply, .string = text::kNoNickGiven, .after = After::askNick},
    {.numeric = 432, .handler = showReply, .string = text::kErroneousNick, .params = {2}, .code = 5,
     .after = After::askNickSeparator},
    {.numeric = 433, .handler = showReply, .string = text::kNickInUse, .params = {2}, .code = 6,
     .after = After::nextNickSeparator},
    {.numeric = 437, .handler = showReply, .string = text::kNickUnavailable, .params = {2},
     .after = After::nextNickSeparator},
    {.numeric = 442, .handler = showReply, .format = "'%s' %s (Fehler #%03i)", .params = {2, 3}, .code = 2,
     .after = After::separator},
    {.numeric = 446, .handler = showReply, .format = "!!! %s", .params = {2}, .after = After::separator},
    {.numeric = 451, .handler = showReply, .format = "*** %s", .params = {2}, .after = After::separator},
    {.numeric = 461, .handler = showReply, .string = text::kNeedMoreParams, .params = {2, 3},
     .after = After::separator},
    {.numeric = 464, .handler = showReply, .string = text::kPasswordMismatch, .after = After::separator},
    {.numeric = 473, .handler = showReply, .string = text::kInviteOnlyChannel, .params = {2}, .code = 8,
     .after = After::separator},
    {.numeric = 475, .handler = showReply, .string = text::kBadChannelKey, .params = {2}, .code = 10,
     .after = After::separator},
    {.numeric = 482, .handler = showReply, .where = Where::openedTarget, .string = text::kNotPossible,
     .params = {3}},
    {.numeric = 484, .handler = showReply, .string = text::kRestrictedConnection, .after = After::separator},
    {.numeric = 491, .handler = showReply, .string = text::kNoOperatorHost, .params = {2},
     .after = After::separator},
    {.numeric = 501, .handler = showReply, .string = text::kUnknownMode, .params = {2}},
    {.numeric = 502, .handler = showReply, .string = text::kModesNotChanged, .params = {2},
     .after = After::separator},
    {.numeric = 900, .handler = onSasl}, {.numeric = 901, .handler = onSasl}, {.numeric = 902, .handler = onSasl},
    {.numeric = 903, .handler = onSasl}, {.numeric = 904, .handler = onSasl},
    {.numeric = 905, .handler = onSasl}, {.numeric = 906, .handler = onSasl}, {.numeric = 907, .handler = onSasl},
    {.numeric = 908, .handler = onSasl},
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
