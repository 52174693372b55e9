#pragma once
// Finding the program's window among every top-level window of the Wine desktop.
// Several copies of the program may run at once (tests run in parallel), so a
// window is taken only when its process runs the executable the test started.
#include <windows.h>

#include <string>

namespace probe {

struct Target {
    std::wstring windowClass;
    std::wstring exePath;   // "*" takes a window of any process
};

// True when the window has the target's class and runs in the target's program.
bool isTarget(HWND window, const Target& target);

// The first top-level window of the target, or nullptr.
HWND findTarget(const Target& target);

// Polls until the target has a visible window (or, with gone, none at all) or the
// time runs out. Returns the window found (nullptr when waiting for it to go).
bool waitForTarget(const Target& target, DWORD timeoutMs, bool gone, HWND* found);

// The first visible control with that id anywhere under the window: a dialog's
// own control or one on a page inside it; nullptr when there is none.
HWND shownDescendant(HWND window, int id);

}  // namespace probe
