#pragma once
// What the connection notes and shows of each line it sends, by the line's command
// word, in one table (sent_commands.cpp): the nick asked for, a QUIT's word on how
// the link ends, a JOIN's keys for joining again, the user's own message shown.
#include <cstdint>

#include "irc/sent_line.h"

namespace selk {

class ServerConnection;

// Who sends the line.
enum class SentAs : uint8_t {
    command,      // the client, or the user's command as it is
    ownMessage,   // the user's message, shown in its window as sent (irc/own_message_view.h)
};

// How far a line got.
enum class SendStage : uint8_t {
    ahead,     // read, not yet queued: what the user sees of it comes first, as typed
    refused,   // it does not leave: too long, no link yet, or too much waiting
    taken,     // it waits to leave, before its bytes go out
    lost,      // it was taken, and the link was lost while it went out
};

struct Sending {
    SentLine line;
    bool ownMessage = false;
    bool echoAwaited = false;   // the server sends the message back, and it is shown from there
};

// Runs what the line's command does at that stage.
void noteSent(ServerConnection& connection, const Sending& sending, SendStage stage);

}  // namespace selk
