#include "irc/ctcp.h"

#include <string>

#include "chat/window_list.h"
#include "config/config_number.h"
#include "irc/message_fit.h"
#include "irc/server_connection.h"
#include "irc/status_window.h"
#include "platform/platform.h"
#include "text/string_names.h"
#include "text/string_table.h"

namespace selk {
namespace {

using text::kProgramAndVersion;   // "Selk IRC v@VERSION@"
constexpr std::string_view kLanguage = "ru";
constexpr char kMark = '\x01';

// The sender's query window, or the status window.
ChatWindow* ctcpWindow(ServerConnection& c) {
    ChatWindow* w = c.windows()->find(c.message().nick);
    return w ? w : c.windows()->status();
}

std::string localTimeText() {
    CalendarTime t = platform().clock->localTime();
    return formatString("%04i-%02i-%02i %02i:%02i:%02i", t.year, t.month, t.day, t.hour, t.minute, t.second);
}

// A text inside a reply ends before its first framing byte: a reply carries
// exactly one CTCP message, whatever the request held.
std::string_view unframed(std::string_view text) { return text.substr(0, text.find(kMark)); }

std::string reply(std::string_view nick, std::string_view body) {
    return formatString("NOTICE %s :%c%s%c", nick, kMark, body, kMark);
}

// Each handler shows the request and gives the reply to it, empty for none.

// :nick!u@h PRIVMSG me :\1VERSION\1      -> NOTICE nick :\1VERSION Selk IRC v1.0 (ru)\1
std::string answerVersion(ServerConnection&, ChatWindow* w, std::string_view nick, std::string_view) {
    w->print(kMessageCtcp, "[%s %s]", nick, "VERSION");
    char version[64];
    loadString(kProgramAndVersion, version, sizeof version);
    return reply(nick, formatString("%s %s (%s)", "VERSION", version, kLanguage));
}

// :nick!u@h PRIVMSG me :\1PING 12345\1   -> NOTICE nick :\1PING 12345\1
std::string answerPing(ServerConnection&, ChatWindow* w, std::string_view nick, std::string_view argument) {
    w->print(kMessageCtcp, "[%s %s] %s", nick, "PING", argument);
    return reply(nick, formatString("%s %s", "PING", unframed(argument)));
}

// :nick!u@h PRIVMSG me :\1FINGER\1       -> NOTICE nick :\1FINGER real name (email)\1
std::string answerFinger(ServerConnection& c, ChatWindow* w, std::string_view nick, std::string_view argument) {
    w->print(kMessageCtcp, "[%s %s] %s", nick, "FINGER", argument);
    ConfigTree& tree = c.config();
    if (!tree.isYes("options.finger")) return {};
    return reply(nick, formatString("%s %s (%s)", "FINGER", unframed(tree.value("irc.realname")),
                                    unframed(tree.value("irc.email"))));
}

// :nick!u@h PRIVMSG me :\1TIME\1         -> NOTICE nick :\1TIME 2026-12-22 12:34:56\1
std::string answerTime(ServerConnection&, ChatWindow* w, std::string_view nick, std::string_view argument) {
    w->print(kMessageCtcp, "[%s %s] %s", nick, "TIME", argument);
    return reply(nick, formatString("%s %s", "TIME", localTimeText()));
}

using RequestHandler = std::string (*)(ServerConnection&, ChatWindow*, std::string_view nick,
                                       std::string_view argument);

struct RequestRow {
    std::string_view keyword;
    RequestHandler handler;
};

constexpr RequestRow kRequests[] = {
    {"VERSION", answerVersion},
    {"PING", answerPing},
    {"FINGER", answerFinger},
    {"TIME", answerTime},
};

}  // namespace

void handleCtcpRequest(ServerConnection& c) {
    const IrcMessage& m = c.message();
    std::string_view nick = m.nick, argument = m.param(2);
    // :nick!u@h PRIVMSG #chan :\1ACTION waves\1
    if (m.ctcp == "ACTION") {
        ChatWindow* w = c.windows()->open(isChannelName(m.param(1)) ? m.param(1) : nick);
        w->print(kMessageAction, "*** %s %s", nick, argument);
        separatorAfter(c, *w);
        return;
    }
    ChatWindow* w = ctcpWindow(c);
    bool known = false;
    for (const RequestRow& row : kRequests)
        if (row.keyword == m.ctcp) {
            std::string answer = row.handler(c, w, nick, argument);
            // An answer is a message: it leaves fitted to what a server passes on.
            if (!answer.empty() && c.ctcpReplies().take(platform().clock->tickCount()))
                c.sendLine(fitMessage(c, answer));
            known = true;
            break;
        }
    if (!known) w->print(kMessageCtcp, "[%s %s] %s", nick, m.ctcp, argument);
    separatorAfter(c, *w);
}

// :nick!u@h NOTICE me :\1PING 12345\1     -> "[nick PING reply] 1.50 Sekunden"
// :nick!u@h NOTICE me :\1VERSION text\1   -> "[nick VERSION reply] text"
void handleCtcpReply(ServerConnection& c) {
    const IrcMessage& m = c.message();
    ChatWindow* w = ctcpWindow(c);
    std::string_view argument = m.param(2);
    int sentAt = m.ctcp == "PING" ? readDecimal(argument) : 0;
    if (m.ctcp == "PING" && sentAt != 0) {
        uint32_t elapsed = platform().clock->tickCount() - static_cast<uint32_t>(sentAt);
        w->print(kMessageCtcp, "[%s PING reply] %0.2f Sekunden", m.nick, elapsed * 0.001);
    } else if (m.ctcp == "PING") {
        w->print(kMessageCtcp, "[%s PING reply] %s", m.nick, argument);
    } else {
        w->print(kMessageCtcp, "[%s %s reply] %s", m.nick, m.ctcp, argument);
    }
    separatorAfter(c, *w);
}

}  // namespace selk
