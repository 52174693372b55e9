#pragma once
// Shift+F10 in a control: the same context-menu request without a point that
// the menu key makes. The system's default handling does it on Windows, not
// under Wine; the control takes it here on both, once.
#include <windows.h>

namespace selk {

// Installed on a control (a page's tree) once; removed when it is destroyed.
void installContextMenuKeys(HWND control);

}  // namespace selk
