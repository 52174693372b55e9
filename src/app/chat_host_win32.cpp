#include "app/chat_host_win32.h"

#include <algorithm>

#include "app/client_session.h"
#include "app/line_pump.h"
#include "app/main_window.h"
#include "app/program.h"
#include "chat/chat_window.h"
#include "platform/window_messages.h"
#include "ui/controls/list_view_win32.h"
#include "ui/controls/message_view/chat_view.h"
#include "ui/open_address.h"

namespace selk {
namespace {

HWND mainHandle() { return mainWindow().window; }

void postToMain(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (HWND window = mainHandle()) PostMessageW(window, message, wParam, lParam);
}

// Shown normally: a browser started hidden (show command 0) would open nothing
// the user could see.
void openFromView(std::string_view address) { openAddress(mainHandle(), address, SW_SHOWNORMAL); }

}  // namespace

void ChatHostWin32::post(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (message == kWindowPrinted && lParam == 0) {
        std::vector<int32_t>& pending = session().printedPending;
        const auto id = static_cast<int32_t>(wParam);
        if (std::find(pending.begin(), pending.end(), id) != pending.end()) return;
        if (HWND window = mainHandle(); window && PostMessageW(window, message, wParam, lParam)) pending.push_back(id);
        return;
    }
    if (message == kLayoutMessage) {
        // One layout for all the panes a turn creates.
        requestMainLayout();
        return;
    }
    postToMain(message, wParam, lParam);
    // A new, closed or current window comes before the next line. A new query is
    // not made current, so the lines after it need not wait for its tab; nor a
    // highlight for its announcement (its onMessage event runs in the core, when
    // its line is done).
    const bool newQuery = message == kWindowOpened && (wParam & 0xFFFF) == static_cast<uintptr_t>(kQueryWindow);
    if ((message == kWindowOpened && !newQuery) || message == kWindowDestroyed || message == kSwitchMessage)
        notePostedWork();
}

std::unique_ptr<MessageView> ChatHostWin32::createMessageView(const MessageViewOptions& options) {
    if (!mainHandle()) return nullptr;
    return createChatView(mainHandle(), program().instance, options, openFromView);
}

std::unique_ptr<ListView> ChatHostWin32::createListView(const ListViewOptions& options) {
    if (!mainHandle()) return nullptr;
    return createListViewWin32(mainHandle(), program().instance, options);
}

}  // namespace selk
