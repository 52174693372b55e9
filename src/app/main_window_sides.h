#pragma once
// What the core asks of the main window, answered on Windows: the chat windows'
// panes and messages, the IRC engine's posts and prompts, and the command codes'
// window operations. Each turns a call into a message to the main window or a
// system call on it.
#include <windows.h>

#include "irc/irc_host.h"
#include "platform/command_window.h"
#include "platform/main_window.h"

namespace selk {

struct ChatSideWin32 final : MainWindowSide {
    void post(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    std::unique_ptr<MessageView> createMessageView(const MessageViewOptions& options) override;
    std::unique_ptr<ListView> createListView(const ListViewOptions& options) override;
};

struct IrcHostWin32 final : IrcHost {
    void post(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    void postConnectCommand() override;
    bool askNick() override;
    void frameChanged() override;
    void setAttention() override;
};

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
