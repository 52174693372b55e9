#include "irc/sent_commands.h"

#include <string_view>

#include "irc/own_message_view.h"
#include "irc/server_connection.h"

namespace selk {
namespace {

std::string_view withoutColon(std::string_view word) { return word.starts_with(':') ? word.substr(1) : word; }

// NICK nick: remembered as the nick sent last, not yet refused.
void sentNick(ServerConnection& c, const Sending& s, SendStage stage) {
    if (stage == SendStage::taken) c.nickSelection().noteSent(withoutColon(s.line.word(1)), c.streamRead());
}

// QUIT: the user ends the link; the disconnect's own QUIT says nothing of how it ends.
void sentQuit(ServerConnection& c, const Sending&, SendStage stage) {
    if (stage == SendStage::taken && !c.disconnecting()) c.setLinkEnd(LinkEnd::byUser);
}

// JOIN #a,#b ka,kb: the keys are kept for joining again.
void sentJoin(ServerConnection& c, const Sending& s, SendStage stage) {
    if (stage == SendStage::taken) c.joinKeys().noteJoin(s.line.word(1), withoutColon(s.line.word(2)));
}

// PRIVMSG and NOTICE of the user: shown once, whether or not the socket takes the
// line, before it is queued (what its showing sets off, the onMessage event of a
// highlight, goes first). A server that echoes messages shows a sent one when its
// echo comes back; one that never left comes back never, and is shown here.
void sentMessage(ServerConnection& c, const Sending& s, SendStage stage) {
    if (!s.ownMessage) return;
    bool show = s.echoAwaited ? stage == SendStage::refused || stage == SendStage::lost : stage == SendStage::ahead;
    if (show) showOwnMessage(c, s.line.message);
}

using SentHandler = void (*)(ServerConnection&, const Sending&, SendStage);

struct SentCommandRow {
    std::string_view command;
    SentHandler handler;
};

constexpr SentCommandRow kSentCommands[] = {
    {"NICK", sentNick},        {"QUIT", sentQuit},       {"JOIN", sentJoin},
    {"PRIVMSG", sentMessage},  {"NOTICE", sentMessage},
};

}  // namespace

void noteSent(ServerConnection& c, const Sending& sending, SendStage stage) {
    for (const SentCommandRow& row : kSentCommands)
        if (row.command == sending.line.command()) {
            row.handler(c, sending, stage);
            return;
        }
}

}  // namespace selk
