#pragma once
// The nick prompt (8214) as the IRC engine asks it: the main window's
// IrcHost::askNick answers with askNickPrompt.
#include <windows.h>

namespace selk {

// Shows volatile.wishnick for editing over owner and stores the accepted nick
// there. While volatile.nocancel is "yes" it cannot be cancelled. True on OK.
bool askNickPrompt(HWND owner);

}  // namespace selk
