#pragma once
// What the IRC engine asks of the main window, answered on Windows: its posts,
// the next buffered line (the line pump's), the connect command, the nick prompt,
// the frame and attention.
#include <windows.h>

#include "platform/irc_host.h"

namespace selk {

struct IrcHostWin32 final : IrcHost {
    void post(unsigned message, uintptr_t wParam, intptr_t lParam) override;
    void requestNextLine() override;
    void postConnectCommand() override;
    bool askNick() override;
    void frameChanged() override;
    void setAttention() override;
};

}  // namespace selk
