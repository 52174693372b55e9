#pragma once
// The update reminder at start-up (from the second start on): when the interval
// of options.updatereminder has passed since action.lastupdate, the update dialog
// asks whether to look for a newer version.
#include <windows.h>

namespace selk {

// True when a newer program was downloaded and started: the caller then closes
// the main window so that it can replace this one.
bool checkUpdateReminder(HWND owner);

}  // namespace selk
