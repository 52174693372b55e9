#pragma once
// The main window's side of the connection's two messages. It calls these with
// the message's wParam and lParam, exactly as received:
//
//   case kLookupDone:  handleLookupDone(connection, wParam, lParam);
//   case kSocketEvent: handleSocketEvent(connection, wParam, lParam);
//
// A read event takes out one line and dispatches it, then posts kSocketEvent
// (0, kSocketRead) so that each further buffered line gets a message of its own.
#include <cstdint>

namespace selk {

class ServerConnection;

void handleLookupDone(ServerConnection& connection, uintptr_t wParam, intptr_t lParam);
void handleSocketEvent(ServerConnection& connection, uintptr_t wParam, intptr_t lParam);

}  // namespace selk
