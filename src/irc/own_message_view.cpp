#include "irc/own_message_view.h"

#include "chat/window_list.h"
#include "irc/server_connection.h"
#include "text/string_names.h"

namespace selk {
namespace {

// Said to a target without a window of its own: the status window shows whom to.
using text::kSaidTo;     // "-> %s: %s"
using text::kNoticeTo;   // "-> -%s- %s"

}  // namespace

void showOwnMessage(ServerConnection& c, const IrcMessage& m) {
    WindowList* windows = c.windows();
    if (!windows || !windows->status()) return;
    const std::string& own = c.ownNick();
    ChatWindow* w = windows->find(m.param(1));
    // A target without a window gets its line in the status window with its name
    // in front, so that it does not read as said there.
    if (m.command == "NOTICE") {
        if (!m.ctcp.empty()) return;
        if (w) w->printNotice(m.param(2), own);
        else windows->status()->printString(kMessageNotice, kNoticeTo, m.param(1), m.param(2));
    } else if (m.command == "PRIVMSG") {
        if (m.ctcp.empty() && w) w->printMessage(m.param(2), own);
        else if (m.ctcp.empty()) windows->status()->printString(kMessageNormal, kSaidTo, m.param(1), m.param(2));
        else if (m.ctcp == "ACTION") windows->open(m.param(1))->print(kMessageAction, "*** %s %s", own, m.param(2));
    }
}

bool serverEchoesMessages(const ServerConnection& c) { return c.linked() && c.caps().has(Cap::echoMessage); }

}  // namespace selk
