#pragma once
// What the chat windows ask of the main window, answered on Windows: their panes
// are its children and their messages are posted to it.
#include <windows.h>

#include "platform/chat_host.h"

namespace selk {

struct ChatHostWin32 final : ChatHost {
    void post(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    std::unique_ptr<MessageView> createMessageView(const MessageViewOptions& options) override;
    std::unique_ptr<ListView> createListView(const ListViewOptions& options) override;
};

}  // namespace selk
