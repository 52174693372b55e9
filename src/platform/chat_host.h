#pragma once
// What the chat windows need of the main window: it is the parent of every pane,
// creates their controls, and receives the program's messages about them.
#include <cstdint>
#include <memory>

#include "platform/list_view.h"
#include "platform/message_view.h"

namespace selk {

class MessageStore;

// The layout request after a window created its controls: WM_SIZE, SIZE_RESTORED, 0.
inline constexpr unsigned kLayoutMessage = 0x0005;   // WM_SIZE
inline constexpr uintptr_t kSizeRestored = 0;

// How a chat window wants its message view made (the rest is the same for all: a
// child with a vertical scroll bar, 352 x 384 at (0, 0), framed as the panes are).
struct MessageViewOptions {
    bool visible = false;    // only the status window's view is visible at creation
    int frameElement = 2;    // window user value: 2 "swnd" frame, 3 "cwnd" frame
    // The chat window's lines, which the view paints from; it outlives the view.
    // Each linesAdded tells the view that the store's newest lines have come.
    const MessageStore* store = nullptr;
};

// How a chat window wants its list box made: hidden, 160 x 384 at (x, 0), the stock
// default GUI font, the pane procedure.
struct ListViewOptions {
    int x = 0;               // 352 beside a channel's message view, else 0
    bool sorted = false;     // LBS_SORT (the nick list); the skinned list sorts anyway
    int frameElement = 4;    // window user value: 1 "pwnd" frame, 4 "lwnd" frame
    bool inOrder = false;    // the rows stay in the order they come (the mentions), not sorted
    bool everyRow = false;   // nick-list rows: no row limit (other lists hold 1,023 rows)
};

struct ChatHost {
    virtual ~ChatHost() = default;
    // PostMessage to the main window, handled after the current message: the
    // chat windows' kWindowOpened, kWindowPrinted and kWindowDestroyed
    // (platform/window_messages.h) and the layout request.
    virtual void post(unsigned message, uintptr_t wParam, intptr_t lParam) = 0;
    // Either may give nullptr when the control cannot be made; the window then
    // works without it (its lines are still stored).
    virtual std::unique_ptr<MessageView> createMessageView(const MessageViewOptions& options) = 0;
    virtual std::unique_ptr<ListView> createListView(const ListViewOptions& options) = 0;
};

}  // namespace selk
