#pragma once
// The main window's side of the connection's two messages. It calls these with
// the message's wParam and lParam, exactly as received:
//
//   case kLookupDone:  handleLookupDone(connection, wParam, lParam);
//   case kSocketEvent: handleSocketEvent(connection, wParam, lParam);
//
// A read event takes out one line and dispatches it, then asks the host for the
// next (IrcHost::requestNextLine), which it hands over with handleNextLine: each
// buffered line is handled on a turn of its own.
#include <cstdint>

namespace selk {

class ServerConnection;

void handleLookupDone(ServerConnection& connection, uintptr_t wParam, intptr_t lParam);
void handleSocketEvent(ServerConnection& connection, uintptr_t wParam, intptr_t lParam);
// Takes out the next buffered line (reading the socket when none is held) and
// dispatches it, then asks for the next one; nothing when no whole line is there.
void handleNextLine(ServerConnection& connection);

}  // namespace selk
