#include "irc/connection_messages.h"

#include "chat/window_list.h"
#include "irc/dispatch.h"
#include "irc/server_connection.h"
#include "platform/window_messages.h"
#include "text/string_names.h"

namespace selk {
namespace {

using text::kLookupFailed;   // "!!! не удается определить Ip-адрес сервера (error #%03i)"
constexpr int kCodeLookup = 13;

int lowWord(intptr_t value) { return static_cast<int>(static_cast<uintptr_t>(value) & 0xFFFF); }
int highWord(intptr_t value) { return static_cast<int>((static_cast<uintptr_t>(value) >> 16) & 0xFFFF); }

}  // namespace

void handleLookupDone(ServerConnection& c, uintptr_t wParam, intptr_t lParam) {
    // A lookup the user gave up on (disconnected meanwhile) is no longer waited for.
    if (!c.connected() || !c.socket().isPendingLookup(wParam)) return;
    if (highWord(lParam) == 0) {
        c.onHostResolved();
        return;
    }
    if (ChatWindow* status = c.statusWindow()) {
        status->printString(kMessageInternal, kLookupFailed, kCodeLookup);
        status->printSeparator();
    }
    c.disconnect();
}

void handleSocketEvent(ServerConnection& c, uintptr_t wParam, intptr_t lParam) {
    // Events of a socket closed meanwhile (queued before a reconnect) are not this one's.
    if (wParam != c.socket().handle()) return;
    const SocketEvent event = c.socket().filterEvent({lowWord(lParam), highWord(lParam)});
    switch (event.event) {
    case kSocketRead: handleNextLine(c); break;
    case kSocketWrite: c.sendUnsent(); break;
    case kSocketConnect: c.onConnectResult(event.error); break;
    // The lines the server sent before it closed are handled before the loss.
    case kSocketClose:
        c.noteCloseEvent();
        handleNextLine(c);
        break;
    default: break;
    }
}

void handleNextLine(ServerConnection& c) {
    if (!c.receiveLine()) return;
    dispatchMessage(c);
    c.host().requestNextLine();
}

}  // namespace selk
