#pragma once
// What the command codes ask of the main window, answered on Windows: commands
// sent or posted to it (1282) and its window operations.
#include <windows.h>

#include "platform/command_window.h"

namespace selk {

struct CommandWindowWin32 final : CommandWindow {
    void sendCommand(CommandRequest* request) override;
    void postCommand(CommandRequest* request) override;
    void switchTo(int32_t id, bool post) override;
    void close() override;
    WindowPlacement placement() override;
    void restore() override;
    void minimise() override;
    void maximise() override;
    void showPopup(int menuId, int32_t x, int32_t y, const PopupSubject& subject) override;
    void openAddress(std::string_view address) override;
    void raiseAttention() override;
    void saveConfiguration() override;
};

// Posts 1282 with the request; when the post fails (no main window) the request's
// reference is released here instead.
void postCommandRequest(HWND window, CommandRequest* request);

}  // namespace selk
