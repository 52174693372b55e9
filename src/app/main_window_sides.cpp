#include "app/main_window_sides.h"

#include <algorithm>

#include "app/attention.h"
#include "app/client_session.h"
#include "app/main_window.h"
#include "app/open_address.h"
#include "app/program.h"
#include "app/save_configuration.h"
#include "irc/commands/command_code.h"
#include "irc/commands/command_request.h"
#include "platform/socket.h"
#include "ui/list_view_win32.h"
#include "ui/message_view_win32.h"
#include "ui/nick_prompt.h"

namespace selk {
namespace {

HWND mainHandle() { return mainWindow().window; }

void postToMain(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (HWND window = mainHandle()) PostMessageW(window, message, wParam, lParam);
}

}  // namespace

void postCommandRequest(HWND window, CommandRequest* request) {
    if (!request) return;
    if (!window || !PostMessageW(window, kCommandMessage, 0, reinterpret_cast<LPARAM>(request))) request->Release();
}

// --- the chat windows --------------------------------------------------------

void ChatSideWin32::post(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (message == kWindowPrinted && lParam == 0) {
        std::vector<int32_t>& pending = session().printedPending;
        const auto id = static_cast<int32_t>(wParam);
        if (std::find(pending.begin(), pending.end(), id) != pending.end()) return;
        if (HWND window = mainHandle(); window && PostMessageW(window, message, wParam, lParam)) pending.push_back(id);
        return;
    }
    postToMain(message, wParam, lParam);
}

std::unique_ptr<MessageView> ChatSideWin32::createMessageView(const MessageViewOptions& options) {
    if (!mainHandle()) return nullptr;
    return createMessageViewWin32(mainHandle(), program().instance, options, program().unicode);
}

std::unique_ptr<ListView> ChatSideWin32::createListView(const ListViewOptions& options) {
    if (!mainHandle()) return nullptr;
    return createListViewWin32(mainHandle(), program().instance, options);
}

// --- the IRC engine ----------------------------------------------------------

void IrcHostWin32::post(unsigned message, uintptr_t wParam, intptr_t lParam) {
    bool nextLine = message == kSocketEvent && wParam == 0 && lParam == kSocketRead;
    if (nextLine && session().lineTurn) {
        session().lineWanted = true;
        return;
    }
    if (nextLine) {
        if (session().nextLinePending) return;
        session().nextLinePending = true;
    }
    postToMain(message, wParam, lParam);
}

void IrcHostWin32::postConnectCommand() {
    postCommandRequest(mainHandle(), CommandRequest::create(packCode("FICO")));
}

bool IrcHostWin32::askNick() { return askNickPrompt(mainHandle()); }

void IrcHostWin32::frameChanged() {
    if (HWND window = mainHandle())
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void IrcHostWin32::setAttention() { selk::setAttention(); }

// --- the command codes -------------------------------------------------------

void CommandWindowWin32::sendCommand(CommandRequest* request) {
    if (!request) return;
    if (HWND window = mainHandle())
        SendMessageW(window, kCommandMessage, 0, reinterpret_cast<LPARAM>(request));
    else
        request->Release();
}

void CommandWindowWin32::postCommand(CommandRequest* request) { postCommandRequest(mainHandle(), request); }

void CommandWindowWin32::switchTo(int32_t id, bool post) {
    HWND window = mainHandle();
    if (!window) return;
    if (post)
        PostMessageW(window, kSwitchMessage, static_cast<WPARAM>(id), 0);
    else
        SendMessageW(window, kSwitchMessage, static_cast<WPARAM>(id), 0);
}

// Posted, not sent: the line that asked (an event hook, a !THROW) is still
// running in a chat window that the close releases.
void CommandWindowWin32::close() {
    if (HWND window = mainHandle()) PostMessageW(window, WM_CLOSE, 0, 0);
}

WindowPlacement CommandWindowWin32::placement() {
    HWND window = mainHandle();
    if (window && IsIconic(window)) return WindowPlacement::minimised;
    if (window && IsZoomed(window)) return WindowPlacement::maximised;
    return WindowPlacement::normal;
}

void CommandWindowWin32::restore() {
    if (HWND window = mainHandle()) {
        ShowWindow(window, SW_RESTORE);
        SetForegroundWindow(window);
    }
}

void CommandWindowWin32::minimise() {
    if (HWND window = mainHandle()) ShowWindow(window, SW_MINIMIZE);
}

void CommandWindowWin32::maximise() {
    if (HWND window = mainHandle()) {
        ShowWindow(window, SW_MAXIMIZE);
        SetForegroundWindow(window);
    }
}

void CommandWindowWin32::showPopup(int menuId, int32_t x, int32_t y, const PopupSubject& subject) {
    showMainPopup(menuId, x, y, subject);
}

void CommandWindowWin32::openAddress(std::string_view address) {
    selk::openAddress(mainHandle(), address, SW_SHOWMAXIMIZED);
}

void CommandWindowWin32::raiseAttention() {
    if (HWND window = mainHandle()) selk::raiseAttention(window);
}

void CommandWindowWin32::saveConfiguration() {
    if (HWND window = mainHandle()) selk::saveConfiguration(window);
}

}  // namespace selk
