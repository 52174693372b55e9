#include "irc/commands/own_message.h"

#include <string>

#include "chat/window_list.h"
#include "irc/message_fit.h"
#include "irc/server_connection.h"
#include "text/ascii_case.h"

namespace selk {
namespace {

bool startsWithNoCase(std::string_view text, std::string_view head) {
    return text.size() >= head.size() && equalsNoCase(text.substr(0, head.size()), head);
}

// The line is read as the server reads it: the target's window (the status window
// when there is none), the text, and a CTCP keyword; of the CTCPs only an action
// is shown, in a window opened for its target.
void showOwnMessage(ServerConnection& c, std::string_view line) {
    WindowList* windows = c.windows();
    if (!windows || !windows->status()) return;
    std::string copy(line);
    IrcMessage m;
    if (!parseMessage(std::span<char>(copy.data(), copy.size()), m)) return;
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

}  // namespace

bool isMessageCommand(std::string_view word) {
    return startsWithNoCase(word, "PRIVMSG") || startsWithNoCase(word, "NOTICE");
}

void sendOwnMessage(ServerConnection& c, std::string_view line) {
    const std::string fitted = fitMessage(c, line);
    // A line too long to be sent is still shown, as much of it as one line holds.
    showOwnMessage(c, std::string_view(fitted).substr(0, kSendLimit - 1));
    c.sendLine(fitted);
}

}  // namespace selk
