#include "irc/dispatch.h"

#include <span>
#include <string>
#include <vector>

#include "chat/window_list.h"
#include "irc/batches.h"
#include "irc/cap_negotiation.h"
#include "irc/channel_mode_changes.h"
#include "irc/ctcp.h"
#include "irc/own_message_view.h"
#include "irc/server_time.h"
#include "irc/server_connection.h"
#include "irc/status_window.h"
#include "platform/platform.h"
#include "text/string_names.h"

namespace selk {
namespace {

// Texts of the dispatcher (string table).
using text::kInvited;          // "*** %s приглашает вас войти на канал '%s'"
using text::kUserModeSet;      // "*** %s устанавливает режим:%s"
using text::kModeSetFor;       // "*** %s установил режим:%s %s"
using text::kLeaves;           // "*** %s покидает этот канал"
using text::kJoins;            // "*** %s вошел на канал"
using text::kOwnNickNow;       // "*** Сейчас ваш ник '%s'"
using text::kQuits;            // "*** %s покидает IRC (%s)"
using text::kKickedYou;        // "*** вы были кикнуты %s с канала %s: %s"
using text::kKicked;           // "*** %s кикнул %s: %s"
using text::kUnknownCommand;   // "!!! неизвестная команда '%s' (error #%03i)"
using text::kNickChanged;      // "*** %s сменил свой ник на %s"
using text::kPingPong;         // "ПИНГ? ПОНГ!"
using text::kOtherInvited;     // "*** %s был приглашен на канал %s"
constexpr int kCodeUnknown = 11;

// The parameters of the current message by role.
std::string_view target(const IrcMessage& m) { return m.param(1); }
std::string_view text(const IrcMessage& m) { return m.param(2); }

// A channel the client may join by itself on a server's word (after a kick or an
// invitation): one channel name, without list separators or spaces, so that the
// server cannot make the JOIN mean more (such as "0", leaving every channel).
bool isJoinableChannel(std::string_view name) {
    if (!isChannelName(name)) return false;
    for (char ch : name)
        if (ch == ',' || ch == ' ' || static_cast<unsigned char>(ch) < 32) return false;
    return true;
}

// The client has left: the window's session ends and the list's reference goes,
// which closes it unless something else holds it. The status window stays, whatever
// name a server line gives.
void leaveWindow(ServerConnection& c, ChatWindow* w) {
    if (w == c.windows()->status()) return;
    w->setActive(false);
    w->Release();
}

// PING :token
void onPing(ServerConnection& c, const IrcMessage& m) {
    if (c.config().isYes("options.showpings")) {
        status(c).printString(kMessageSystem, kPingPong);
        separator(c);
    }
    c.sendLine("PONG " + std::string(m.param(1)));
}

// PONG server :token
void ignore(ServerConnection&, const IrcMessage&) {}

// ERROR :Closing link (the server closes the link next). A ban ends the link for good.
void onError(ServerConnection& c, const IrcMessage& m) {
    if (namesBan(m.param(1))) c.setLinkEnd(LinkEnd::refused);
}

// The sender's user and host, from a prefix that has them.
void noteUserHost(UserEntry& user, const IrcMessage& m) {
    size_t bang = m.prefix.find('!');
    if (bang != std::string_view::npos && m.prefix.find('@', bang) != std::string_view::npos)
        user.userHost = m.prefix.substr(bang + 1);
}

// An account name as the server gives it: "*" is none.
std::string_view accountName(std::string_view name) { return name == "*" ? std::string_view() : name; }

// :nick!user@host JOIN #chan   /   :nick!user@host JOIN #chan account :Real Name   (extended-join)
void onJoin(ServerConnection& c, const IrcMessage& m) {
    ChatWindow* w = c.windows()->open(target(m));
    UserEntry& user = *c.sender();
    noteUserHost(user, m);
    if (c.caps().has(Cap::extendedJoin) && m.count >= 2) user.account = accountName(m.param(2));
    if (c.isOwn(&user)) return;
    if (OpenBatch* netjoin = summarisedBatch(c, m)) countInBatch(*netjoin, w->name());
    else w->printString(kMessageSystem, kJoins, m.nick);
    w->addMember(user);
    c.fireEvent("onJoining", w, m.nick);
}

// :nick!user@host PART #chan :reason
void onPart(ServerConnection& c, const IrcMessage& m) {
    ChatWindow* w = c.windows()->find(target(m));
    if (!w) return;
    w->printString(kMessageSystem, kLeaves, m.nick);
    w->removeMember(*c.sender());
    if (c.isOwn(c.sender())) leaveWindow(c, w);
}

// :nick!user@host QUIT :reason
void onQuit(ServerConnection& c, const IrcMessage& m) {
    UserEntry& quitter = *c.sender();
    if (ChatWindow* query = c.windows()->find(m.nick); query && query->kind() == kQueryWindow)
        query->printString(kMessageSystem, kQuits, m.nick, m.param(1));
    OpenBatch* netsplit = summarisedBatch(c, m);
    for (ChatWindow* w = c.windows()->first(); w; w = w->next()) {
        if (!w->nickList().find(quitter)) continue;
        if (netsplit) countInBatch(*netsplit, w->name());
        else w->printString(kMessageSystem, kQuits, m.nick, m.param(1));
        w->removeMember(quitter);
    }
}

// :nick!user@host AWAY :reason   /   :nick!user@host AWAY      (away-notify: away, back)
void onAway(ServerConnection& c, const IrcMessage& m) {
    UserEntry& user = *c.sender();
    const bool away = !m.param(1).empty();
    if (user.away == away) return;
    user.away = away;
    for (ChatWindow* w = c.windows()->first(); w; w = w->next())
        if (w->nickList().find(user)) w->memberAwayChanged(user);
}

// :nick!user@host ACCOUNT account   /   ACCOUNT *             (account-notify)
void onAccount(ServerConnection& c, const IrcMessage& m) { c.sender()->account = accountName(m.param(1)); }

// :nick!old@host CHGHOST newuser new.host                     (chghost)
void onChghost(ServerConnection& c, const IrcMessage& m) {
    if (m.param(1).empty() || m.param(2).empty()) return;
    c.sender()->userHost = std::string(m.param(1)) + "@" + std::string(m.param(2));
}

// :op!user@host KICK #chan victim :reason
void onKick(ServerConnection& c, const IrcMessage& m) {
    std::string_view channel = m.param(1), victim = m.param(2), reason = m.param(3);
    if (victim != c.ownNick()) {
        ChatWindow* w = c.windows()->open(channel);
        w->printString(kMessageSystem, kKicked, m.nick, victim, reason);
        if (UserEntry* kicked = c.users().find(victim)) w->removeMember(*kicked);
        return;
    }
    std::string rejoin(channel);   // the window's name goes with the window
    leaveWindow(c, c.windows()->open(channel));
    status(c).printString(kMessageSystem, kKickedYou, m.nick, rejoin, reason);
    separator(c);
    if (c.config().isYes("options.joinonkick") && isJoinableChannel(rejoin)) c.sendLine("JOIN " + rejoin);
}

// :old!user@host NICK :new
void onNick(ServerConnection& c, const IrcMessage& m) {
    // A nick change without the new nick would leave the user nameless.
    if (m.param(1).empty()) return;
    UserEntry& user = *c.sender();
    std::string oldNick = user.name();
    user.rename(m.param(1));
    const std::string& newNick = user.name();
    if (ChatWindow* old = c.windows()->find(oldNick)) {
        old->printString(kMessageSystem, kNickChanged, oldNick, newNick);
        ChatWindow* other = c.windows()->find(newNick);
        if (other && other != old) {
            other->printString(kMessageSystem, kNickChanged, oldNick, newNick);
        } else if (old->kind() == kQueryWindow && !newNick.empty()) {
            // Only a query follows its partner: a channel or list window keeps its name.
            old->setName(newNick);
            old->setCaption(newNick);
        }
    }
    for (ChatWindow* w = c.windows()->first(); w; w = w->next()) {
        const Membership* member = w->nickList().find(user);
        if (!member) continue;
        w->printString(kMessageSystem, kNickChanged, oldNick, newNick);
        w->memberChanged(*member);
    }
    if (c.isOwn(&user)) {
        status(c).printString(kMessageSystem, kOwnNickNow, newNick);
        separator(c);
    }
}

// The flag a member mode sets: operator, half-operator, voice. The server's other
// member modes (owner, admin) take their nick but have no mark of their own.
bool* memberFlag(Membership& member, char mode) {
    switch (mode) {
    case 'o': return &member.op;
    case 'h': return &member.halfOp;
    case 'v': return &member.voice;
    default: return nullptr;
    }
}

// The members' flags the changes set, each member's row following.
void applyMemberModes(ServerConnection& c, ChatWindow& w, std::span<const ModeChange> changes) {
    NickList& members = w.nickList();
    for (const ModeChange& change : changes) {
        if (!isMemberMode(c.channelModes(), change.mode) || change.parameter.empty()) continue;
        UserEntry* user = c.users().find(change.parameter);
        Membership* member = user ? members.find(*user) : nullptr;
        bool* flag = member ? memberFlag(*member, change.mode) : nullptr;
        if (!flag) continue;
        *flag = change.on;
        w.memberChanged(*member);
    }
}

// The parameters as shown: "a b" of "+ov a b".
std::string joined(std::span<const std::string_view> parameters) {
    std::string text;
    for (std::string_view parameter : parameters) {
        if (!text.empty()) text += ' ';
        text += parameter;
    }
    return text;
}

// :op!user@host MODE #chan +ov nick other   /   :me MODE me :+i
void onMode(ServerConnection& c, const IrcMessage& m) {
    std::string_view modes = m.param(2);
    if (!isChannelName(m.param(1))) {
        status(c).printString(kMessageSystem, kUserModeSet, m.nick, modes);
        separator(c);
        return;
    }
    ChatWindow* w = c.windows()->open(m.param(1));
    std::vector<std::string_view> parameters = parametersFrom(m, 3);
    std::vector<ModeChange> changes = modeChanges(c.channelModes(), modes, parameters);
    w->applyModes(modes, keyParameter(changes));
    std::string shown = joined(parameters);
    if (shown.empty()) {
        w->printString(kMessageSystem, kUserModeSet, m.nick, modes);
        return;
    }
    applyMemberModes(c, *w, changes);
    w->printString(kMessageSystem, kModeSetFor, m.nick, modes, shown);
}

// :nick!user@host TOPIC #chan :new topic
void onTopic(ServerConnection& c, const IrcMessage& m) {
    c.windows()->open(m.param(1))->setTopic(m.param(2), m.nick);
}

// :nick!user@host INVITE me :#chan   /   INVITE someone #chan (invite-notify: another is invited)
void onInvite(ServerConnection& c, const IrcMessage& m) {
    std::string channel(m.param(2));
    if (!c.ownNick().empty() && !ircNamesEqual(m.param(1), c.ownNick())) {
        ChatWindow* w = c.windows()->find(channel);
        if (!w) w = c.windows()->status();
        w->printString(kMessageSystem, kOtherInvited, m.param(1), channel);
        separatorAfter(c, *w);
        return;
    }
    status(c).printString(kMessageSystem, kInvited, m.nick, channel);
    separator(c);
    if (c.config().isYes("options.joinoninvite") && isJoinableChannel(channel)) c.sendLine("JOIN " + channel);
}

// Who spoke in a channel last comes first when a nick is completed; an action
// counts as speaking.
void noteSpeaker(ServerConnection& c, const IrcMessage& m) {
    if (!c.sender() || !(m.ctcp.empty() || m.ctcp == "ACTION")) return;
    if (ChatWindow* w = c.windows()->find(target(m))) w->nickList().noteSpoke(*c.sender());
}

// The server's echo of the client's own message (echo-message): shown as it was sent.
bool isOwnEcho(ServerConnection& c, const IrcMessage& m) {
    return !m.nick.empty() && c.isOwn(c.sender()) && c.caps().has(Cap::echoMessage);
}

// :nick!user@host PRIVMSG #chan :text   /   PRIVMSG me :text   /   :\1KEYWORD arg\1
void onPrivmsg(ServerConnection& c, const IrcMessage& m) {
    if (isOwnEcho(c, m)) {
        showOwnMessage(c, m);
        return;
    }
    if (isChannelName(target(m))) noteSpeaker(c, m);
    if (!m.ctcp.empty()) {
        handleCtcpRequest(c);
        return;
    }
    ChatWindow* w;
    if (isChannelName(target(m))) {
        w = c.windows()->open(target(m));
        c.fireEvent("onPublic");
    } else {
        w = c.windows()->open(m.nick);
        c.fireEvent("onPrivate");
    }
    w->printMessage(text(m), m.nick);
    separatorAfter(c, *w);
}

// :nick!user@host NOTICE me :text   /   :\1KEYWORD reply\1
void onNotice(ServerConnection& c, const IrcMessage& m) {
    if (isOwnEcho(c, m)) {
        showOwnMessage(c, m);
        return;
    }
    if (!m.ctcp.empty()) {
        handleCtcpReply(c);
        return;
    }
    ChatWindow* w = c.windows()->current();
    if (!w) w = c.windows()->status();
    w->printNotice(text(m), m.nick);
    c.fireEvent("onNotice");
    separatorAfter(c, *w);
}

using CommandHandler = void (*)(ServerConnection&, const IrcMessage&);

struct CommandRow {
    std::string_view command;
    CommandHandler handler;
};

constexpr CommandRow kCommands[] = {
    {"PING", onPing},       {"PONG", ignore},       {"ERROR", onError}, {"CAP", onCapMessage}, {"AUTHENTICATE", onAuthenticateMessage},   {"JOIN", onJoin},
    {"PART", onPart},       {"QUIT", onQuit},       {"KICK", onKick},    {"NICK", onNick},
    {"MODE", onMode},       {"TOPIC", onTopic},     {"INVITE", onInvite}, {"PRIVMSG", onPrivmsg},
    {"NOTICE", onNotice},   {"AWAY", onAway},       {"ACCOUNT", onAccount}, {"CHGHOST", onChghost},
    {"BATCH", onBatch},     {"TAGMSG", ignore},
};

// The time the line was said, when the server tells it: its lines are shown and
// logged with that time while it is handled.
class SaidAt {
public:
    SaidAt(WindowList& windows, const IrcMessage& m) : windows_(windows) {
        std::optional<std::string_view> tag = m.tag("time");
        if (!tag) return;
        std::optional<CalendarTime> said = readServerTime(*tag);
        if (!said) return;
        Clock& clock = *platform().clock;
        windows_.setLineTime(utcToLocal(*said, clock.localTime(), clock.utcTime()));
    }
    ~SaidAt() { windows_.setLineTime(std::nullopt); }
    SaidAt(const SaidAt&) = delete;
    SaidAt& operator=(const SaidAt&) = delete;

private:
    WindowList& windows_;
};

}  // namespace

void reportUnknownCommand(ServerConnection& c) {
    status(c).printString(kMessageSystem, kUnknownCommand, c.message().command, kCodeUnknown);
    separator(c);
}

void dispatchMessage(ServerConnection& c) {
    if (!c.windows() || !c.windows()->status() || !c.sender()) return;
    const IrcMessage& m = c.message();
    // Handlers may release windows and send lines; the connection stays alive.
    c.AddRef();
    {
        // The onMessage events of its highlights run when the line is done.
        MessageHook::LineHeld held(c.messageHook());
        SaidAt saidAt(*c.windows(), m);
        bool handled = false;
        for (const CommandRow& row : kCommands)
            if (row.command == m.command) {
                row.handler(c, m);
                handled = true;
                break;
            }
        if (!handled && !dispatchNumeric(c)) reportUnknownCommand(c);
    }
    c.Release();
}

}  // namespace selk
