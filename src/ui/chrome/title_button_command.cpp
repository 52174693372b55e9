#include "ui/chrome/title_button_command.h"

#include "irc/commands/command_request.h"
#include "platform/command_window.h"
#include "platform/window_messages.h"

namespace selk {

void sendFrameCommand(HWND window, std::string_view command, POINT screen) {
    CommandRequest* request = CommandRequest::create(packCode(command), 0);
    if (!request) return;
    request->x = screen.x;
    request->y = screen.y;
    SendMessageW(window, kCommandMessage, 0, reinterpret_cast<LPARAM>(request));
}

}  // namespace selk
