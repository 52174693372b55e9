#pragma once
// The onMessage event: it fires once for every highlighted line of a channel or
// query, heard from the window list as one of its listeners. A line printed while a
// server line is handled fires it when that handling is over, so its lines run
// after everything the server line does (its other lines, its onJoining) and before
// the next server line; a line printed at any other time (a typed one) fires it at
// once. The lines of onMessage itself never fire it again: a hook that prints a
// highlight would otherwise run without end.
//
// The listener is added last, after every other listener of the list: the lines
// the event runs may print, and each print reuses its window's line.
#include <memory>

namespace selk {

class ServerConnection;
class WindowList;
struct PrintedLine;

// What the listener left in the list and the hook share: the hook may go first.
struct MessageHookState {
    ServerConnection* connection = nullptr;
    int held = 0;        // server lines being handled (a prompt's loop may nest one)
    int owed = 0;        // highlights of the innermost line, whose event waits for its end
    bool firing = false;
};

class MessageHook {
public:
    explicit MessageHook(ServerConnection& connection);
    // The listener the list still holds does nothing more.
    ~MessageHook();
    MessageHook(const MessageHook&) = delete;
    MessageHook& operator=(const MessageHook&) = delete;

    // Listens to these windows from now on (none: to none); the list listened to
    // so far is told when it is still there, which it is whenever it is replaced.
    void listenTo(WindowList* windows);

    // The handling of one server line: the events of its highlights wait for its end.
    class LineHeld {
    public:
        explicit LineHeld(const MessageHook& hook);
        ~LineHeld();
        LineHeld(const LineHeld&) = delete;
        LineHeld& operator=(const LineHeld&) = delete;

    private:
        std::shared_ptr<MessageHookState> state_;   // the event may end the connection's life
        int outerOwed_ = 0;   // of the line this one is handled within
    };

private:
    std::shared_ptr<MessageHookState> state_;
    WindowList* windows_ = nullptr;
    int token_ = -1;
};

}  // namespace selk
