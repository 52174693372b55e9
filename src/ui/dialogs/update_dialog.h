#pragma once
// The update dialog (8216): asks whether to look for a newer version; "Искать
// сейчас" (6) fetches the version file from the update server and, when it
// announces a newer version, downloads that program, checks that our publisher
// signed it and starts it to replace this one; "Позже" (7) postpones the
// reminder; "отмена" (2) stops a running check. Each request has 10 seconds for
// its first answer.
#include <windows.h>

namespace selk {

// 6 when a newer program has been started (the caller then closes this one so it
// can be replaced), otherwise 7 or 2.
int runUpdateDialog(HWND owner);

}  // namespace selk
