#pragma once
// The process-wide control classes: WCEDIT (the input line over the rich edit
// control) and the skinned procedures put in place of the system ones.
#include <windows.h>

namespace selk {

// Once at start-up, after RICHED20.DLL is loaded and before any window is made:
// registers WCEDIT and replaces the class procedures of the dialog class,
// "static", "button" and "listbox" for the whole process, so every dialog and
// control made later is skinned. False when the rich edit class is missing (WCEDIT
// is then not there; the other classes are hooked all the same).
bool installControlClasses(HINSTANCE instance);
// The same in two steps, for a start that paints its main window first: WCEDIT
// now (the input line is in the first frame); the skinned procedures with
// hookControlClasses, at the latest just before the first dialog, list box or
// static text is made (each maker asks for it) and otherwise after the first
// frame. Making the first dialog and controls of the process costs tens of
// milliseconds under Wine.
bool installInputLineClass(HINSTANCE instance);
// Replaces the class procedures once; later calls do nothing.
void hookControlClasses();
// Once at exit: the system procedures are put back.
void restoreControlClasses();

}  // namespace selk
