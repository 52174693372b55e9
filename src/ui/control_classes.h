#pragma once
// The process-wide control classes: WCEDIT (the input line over the rich edit
// control) and the skinned procedures put in place of the system ones.
#include <windows.h>

namespace selk {

// Once at start-up, after RICHED20.DLL is loaded and before any window is made:
// registers WCEDIT and replaces the class procedure of "listbox" for the whole
// process. False when the rich edit class is missing (WCEDIT is then not there).
bool installControlClasses(HINSTANCE instance, bool unicode);
// Once at exit: the system procedures are put back.
void restoreControlClasses();

}  // namespace selk
