#include "app/irc_host_win32.h"

#include "app/attention.h"
#include "app/command_window_win32.h"
#include "app/line_pump.h"
#include "app/main_window.h"
#include "irc/commands/command_code.h"
#include "irc/commands/command_request.h"
#include "platform/window_messages.h"
#include "ui/dialogs/nick_prompt.h"

namespace selk {
namespace {

HWND mainHandle() { return mainWindow().window; }

}  // namespace

void IrcHostWin32::post(unsigned message, uintptr_t wParam, intptr_t lParam) {
    if (HWND window = mainHandle()) PostMessageW(window, message, wParam, lParam);
}

void IrcHostWin32::requestNextLine() { selk::requestNextLine(mainHandle()); }

void IrcHostWin32::postConnectCommand() {
    postCommandRequest(mainHandle(), CommandRequest::create(packCode("FICO")));
}

bool IrcHostWin32::askNick() { return askNickPrompt(mainHandle()); }

void IrcHostWin32::frameChanged() {
    if (HWND window = mainHandle())
        SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
}

void IrcHostWin32::setAttention() { selk::setAttention(); }

}  // namespace selk
