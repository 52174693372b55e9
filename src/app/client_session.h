#pragma once
// The objects that live from start-up to shutdown around the main window: the
// server connection with its socket, the window list with the status window, and
// the context the interpreter and the command codes run in. The Win32 answers to
// what the core asks of the main window live here too.
#include <memory>
#include <vector>

#include "app/chat_host_win32.h"
#include "app/command_window_win32.h"
#include "app/irc_host_win32.h"
#include "irc/commands/command_context.h"
#include "irc/commands/scheduled_events.h"
#include "platform/tls_socket.h"
#include "platform/win32/win32_date_time_text.h"
#include "platform/win32/win32_sounds.h"
#include "platform/win32/winsock_socket.h"
#include "ui/dialogs/win32_prompts.h"

namespace selk {

class ServerConnection;
class WindowList;
class ChatWindow;

struct ClientSession {
    ChatHostWin32 chatHost;
    IrcHostWin32 ircHost;
    CommandWindowWin32 commandWindow;
    Win32Sounds sounds;
    Win32DateTimeText dateTime;
    Win32Prompts prompts;
    std::unique_ptr<WinsockSocket> socket;
    // The connection's socket: TLS over the plain one for a server that asks for it.
    std::unique_ptr<TlsSocket> tls;
    // The interpreter's table of !THROW events: made at WM_CREATE, freed at WM_DESTROY.
    std::unique_ptr<ScheduledEvents> events;
    CommandContext commands;
    ServerConnection* connection = nullptr;   // one reference, released after the loop
    WindowList* windows = nullptr;            // one reference, released at WM_CLOSE
    // Chat windows with a plain "printed" notice (1301 without highlight) in the
    // queue: one per window is enough to mark its tab, and a flood posts no more.
    std::vector<int32_t> printedPending;
};

ClientSession& session();

// At start-up, once the main window exists: the connection (no socket open yet) and the window list
// with its status window, current and with a separator. False when either cannot
// be made.
bool createConnectionAndWindows(HWND mainWindow);
// WM_CLOSE: every chat window is destroyed and the list forgotten, so that later
// messages about windows find none.
void releaseWindows();
// After the loop.
void releaseConnection();

// The current chat window, the status window when none is current; nullptr
// before start-up and after WM_CLOSE.
ChatWindow* currentChatWindow();

}  // namespace selk
