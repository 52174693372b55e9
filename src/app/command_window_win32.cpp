#include "app/command_window_win32.h"

#include "app/attention.h"
#include "app/client_session.h"
#include "app/main_window.h"
#include "app/program.h"
#include "app/save_configuration.h"
#include "irc/commands/command_code.h"
#include "irc/commands/command_request.h"
#include "platform/window_messages.h"
#include "ui/open_address.h"

namespace selk {
namespace {

HWND mainHandle() { return mainWindow().window; }

}  // namespace

void postCommandRequest(HWND window, CommandRequest* request) {
    if (!request) return;
    if (!window || !PostMessageW(window, kCommandMessage, 0, reinterpret_cast<LPARAM>(request))) request->Release();
}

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
