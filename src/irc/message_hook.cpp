#include "irc/message_hook.h"

#include "chat/line_attention.h"
#include "chat/window_list.h"
#include "irc/server_connection.h"

namespace selk {
namespace {

void fire(MessageHookState& state) {
    // The event's lines may release the last window or the connection's other
    // references: the connection stays until they have run.
    ServerConnection* connection = state.connection;
    connection->AddRef();
    state.firing = true;
    connection->fireEvent("onMessage");
    state.firing = false;
    connection->Release();
}

void printed(MessageHookState& state, const PrintedLine& line) {
    if (line.highlight != kPrintedHighlight || !state.connection || state.firing) return;
    if (state.held > 0) {
        ++state.owed;
        return;
    }
    fire(state);
}

}  // namespace

MessageHook::MessageHook(ServerConnection& connection) : state_(std::make_shared<MessageHookState>()) {
    state_->connection = &connection;
}

MessageHook::~MessageHook() { state_->connection = nullptr; }

void MessageHook::listenTo(WindowList* windows) {
    if (windows == windows_) return;
    if (windows_) windows_->removePrintListener(token_);
    windows_ = windows;
    if (!windows_) return;
    token_ = windows_->addPrintListener([state = state_](const PrintedLine& line) { printed(*state, line); });
}

MessageHook::LineHeld::LineHeld(const MessageHook& hook) : state_(hook.state_), outerOwed_(state_->owed) {
    ++state_->held;
    state_->owed = 0;
}

// A line handled within another (in a prompt's loop) fires its own events at its
// end, as the outer line does at its own.
MessageHook::LineHeld::~LineHeld() {
    --state_->held;
    while (state_->owed > 0 && state_->connection) {
        --state_->owed;
        fire(*state_);
    }
    state_->owed = outerOwed_;
}

}  // namespace selk
