#pragma once
// What the IRC engine asks of the main window beyond the chat windows.
#include <cstdint>

namespace selk {

struct IrcHost {
    virtual ~IrcHost() = default;
    // PostMessage to the main window (kWindowPrinted for a row added to a list window).
    virtual void post(unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
    // The connection has handled a buffered line and asks for the next. The host
    // hands it over later, never from within this call, with handleNextLine
    // (irc/connection_messages.h).
    virtual void requestNextLine() = 0;
    // Posts kCommandMessage with a new CommandRequest for "FICO", so that a new connection
    // starts once the current message has been handled.
    virtual void postConnectCommand() = 0;
    // The nick prompt (dialog 8214): shows volatile.wishnick for editing, stores
    // the accepted text there, keeps Cancel disabled while volatile.nocancel is
    // "yes". True when the user accepted.
    virtual bool askNick() = 0;
    // The frame shows the away state: recompute and repaint it (SWP_FRAMECHANGED,
    // no move, no size, no z-order change).
    virtual void frameChanged() = 0;
    // Sets the attention flag of the tray icon, without its immediate update.
    virtual void setAttention() = 0;
};

}  // namespace selk
