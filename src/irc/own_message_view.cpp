#include "irc/own_message_view.h"

#include "chat/window_list.h"
#include "irc/server_connection.h"

namespace selk {

void showOwnMessage(ServerConnection& c, const IrcMessage& m) {
    WindowList* windows = c.windows();
    if (!windows || !windows->status()) return;
    const std::string& own = c.ownNick();
    ChatWindow* w = windows->find(m.param(1));
    if (!w) w = windows->status();
    if (m.command == "NOTICE") {
        if (m.ctcp.empty()) w->printNotice(m.param(2), own);
    } else if (m.command == "PRIVMSG") {
        if (m.ctcp.empty()) w->printMessage(m.param(2), own);
        else if (m.ctcp == "ACTION") windows->open(m.param(1))->print(kMessageAction, "*** %s %s", own, m.param(2));
    }
}

bool serverEchoesMessages(const ServerConnection& c) { return c.linked() && c.caps.has(Cap::echoMessage); }

}  // namespace selk
