#pragma once
// The accessible object of a message view, so that a screen reader can read the
// chat: a read-only text whose value is the view's lines, CR LF between them. It
// holds only the window and reads the text through WM_GETTEXT when asked, so it
// stays harmless after the view has gone.
#include <windows.h>

namespace selk {

// The answer to WM_GETOBJECT for OBJID_CLIENT.
LRESULT answerAccessibleObject(HWND view, WPARAM wParam);

}  // namespace selk
