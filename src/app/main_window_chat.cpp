// The chat windows' messages: a window opened, printed, destroyed, and switching
// between them.
#include "app/attention.h"
#include "app/client_session.h"
#include "app/main_window.h"
#include "app/main_window_handlers.h"
#include "app/main_window_tabs.h"
#include "app/switch_theme.h"
#include "chat/format_text.h"
#include "chat/line_attention.h"
#include "chat/window_list.h"
#include "platform/win32/wide.h"
#include "platform/window_messages.h"
#include "text/string_table.h"
#include "ui/controls/list_view_win32.h"
#include "ui/metrics.h"

namespace selk {
namespace {

ChatWindow* findWindow(int32_t id) {
    WindowList* windows = session().windows;
    return windows ? windows->findById(id) : nullptr;
}

void setTitleFor(HWND window, const ChatWindow& chat) {
    std::string title = formatString(loadString(kChatWindowTitle), chat.caption());
    SetWindowTextW(window, widen(title).c_str());
}

// A highlight or a private message: the window's caption and newest line.
void announcePrinted(HWND window, const ChatWindow& chat) {
    const MessageStore& lines = chat.messages();
    const std::string_view line = lines.empty() ? std::string_view() : lines.byNumber(lines.endNumber() - 1).text;
    announceLine(window, chat.id(), chat.captionText(), line);
}

// The mentions window takes the keys itself, its newest row selected, so that
// Enter opens it at once.
void focusMentions(ChatWindow& chat) {
    // The shell makes every list view.
    auto* rows = chat.kind() == kMentionsWindow ? static_cast<ListViewWin32*>(chat.listBox()) : nullptr;
    if (!rows) return;
    if (SendMessageW(rows->window(), LB_GETCURSEL, 0, 0) < 0) rows->setCurrentSelection(rows->count() - 1);
    SetFocus(rows->window());
}

}  // namespace

// 1300: kind in the low word, id in the high word; lParam the caption inside the
// window, read only once the window is known to be still there.
Handled onWindowOpened(HWND window, WPARAM wParam, LPARAM) {
    int32_t kind = LOWORD(wParam);
    int32_t id = HIWORD(wParam);
    ChatWindow* chat = findWindow(id);
    if (!chat) return 0;
    addTab(id, kind, chat->captionText());
    if (chat == session().windows->status() || (chat->kindRow().shownWhenOpened && GetForegroundWindow() == window)) {
        SendMessageW(window, kSwitchMessage, static_cast<WPARAM>(id), 0);
    } else if (!chat->messages().empty()) {
        // Its first lines were printed before its tab was there to be marked.
        markTab(id, 1);
    }
    return 0;
}

// 1301: wParam the window id, lParam the highlight flag. The tab mark and the
// announcement of a highlight or a private line; its onMessage event the core has
// fired already.
Handled onWindowPrinted(HWND window, WPARAM wParam, LPARAM lParam) {
    if (lParam == 0) std::erase(session().printedPending, static_cast<int32_t>(wParam));
    WindowList* windows = session().windows;
    if (!windows || !windows->current()) return 0;
    int32_t id = static_cast<int32_t>(wParam);
    if (!windows->findById(id)) return 0;
    if (lParam) announcePrinted(window, *windows->findById(id));
    if (selectedTabId() != id && tabMark(id) == 0) markTab(id, 1);
    return 0;
}

// 1302: the status window (id 5000, the first made) is shown before the closed
// window's tab goes.
Handled onWindowDestroyed(HWND window, WPARAM wParam, LPARAM) {
    WindowList* windows = session().windows;
    ChatWindow* status = windows ? windows->status() : nullptr;
    SendMessageW(window, kSwitchMessage, static_cast<WPARAM>(status ? status->id() : kFirstWindowId), 0);
    removeTab(static_cast<int32_t>(wParam));
    return 0;
}

// 1304: wParam the id of the window to show. Only the shown window is hidden and
// only the new one laid out, so a switch costs the same among 500 windows as
// among 5; the bars keep their layout, and only the two tabs that change are drawn.
Handled onSwitchWindow(HWND window, WPARAM wParam, LPARAM) {
    WindowList* windows = session().windows;
    if (!windows || !windows->current()) return 0;
    MainWindow& state = mainWindow();
    int32_t id = static_cast<int32_t>(wParam);
    ChatWindow* target = windows->findById(id);
    if (state.shownId != id) {
        // Laid out while hidden: it shows at its place, drawn once.
        if (target) target->layout(state.panes, windowDpi(state.window));
        if (ChatWindow* shown = windows->findById(state.shownId)) shown->show(kShowHide);
        state.shownId = 0;
    }
    if (target) {
        setTitleFor(window, *target);
        target->show(kShowShow);
        reshapeShownPanes();
        state.shownId = id;
        if (HWND input = state.inputLine) SetFocus(input);
        focusMentions(*target);
        windows->setCurrent(target);
    }
    if (tabMark(id) > 0) markTab(id, 0);
    if (selectedTabId() != id) selectTab(id);
    return 0;
}

}  // namespace selk
