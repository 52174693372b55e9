#pragma once
// The IRC engine wired to in-memory windows, socket and main window, for tests
// that feed server lines through the real receive and dispatch path.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "chat/window_list.h"
#include "config/config_node.h"
#include "doubles/memory_chat_host.h"
#include "doubles/memory_chat_services.h"
#include "doubles/memory_irc_host.h"
#include "doubles/memory_platform.h"
#include "doubles/memory_socket.h"
#include "irc/server_connection.h"

namespace selk {

// One printed line of a window: its kind and its text ("" for a separator).
struct Printed {
    int kind;
    std::string text;
    friend bool operator==(const Printed&, const Printed&) = default;
};
std::ostream& operator<<(std::ostream& out, const Printed& p);

// A line given to executeInput by an event hook.
struct HookRun {
    std::string window, line, data;
    friend bool operator==(const HookRun&, const HookRun&) = default;
};
std::ostream& operator<<(std::ostream& out, const HookRun& r);

class IrcFixture {
public:
    IrcFixture();
    ~IrcFixture();

    ConfigTree& tree;
    MemoryClock clock;
    MemorySocket socket;
    MemoryIrcHost host;
    MemoryChatHost mainWindow;
    MemoryDateTimeText dateTime;
    std::vector<HookRun> hookRuns;
    // Runs after a hook line was recorded, as the interpreter would run the line.
    std::function<void(const HookRun&)> onHook;
    WindowListPtr windows;
    ServerConnection* connection = nullptr;

    ChatWindow& status() { return *windows->status(); }
    // connect, lookup done, connect event: the state after PASS/USER/NICK went out.
    void connect();
    // connect() and the welcome as "me"; sent lines and printed lines cleared.
    void registerAs(const std::string& nick = "me");
    // The bytes arrive and every read message is handled, and every request for
    // the next line answered.
    void receive(const std::string& bytes);
    // One server line (CR LF added).
    void line(const std::string& text) { receive(text + "\r\n"); }
    // Answers every request for the next line not answered yet, the ones made
    // meanwhile too.
    void pump();
    // The main window's queue in its order, as its loop takes it: the connection's
    // requests for lines, a posted connect command, and the system's answers to
    // what those started (a lookup's end, a connect event), which queue up behind
    // whatever was posted before them.
    void runQueue();
    // One server line (CR LF added) read and handled through runQueue.
    void lineInOrder(const std::string& text);

    std::vector<std::string> sent() const { return socket.sentLines(); }
    // The lines printed into a window since the last forget().
    std::vector<Printed> printed(const ChatWindow& window);
    std::vector<Printed> printed(std::string_view windowName);
    // Forgets what was printed and sent so far.
    void forget();

private:
    ScopedPlatform scopedPlatform_;
    std::map<int32_t, size_t> seen_;   // by window id: ids are never reused
    int linesAnswered_ = 0;            // of host.nextLineRequests
};

}  // namespace selk
