#pragma once
// The in-place label editor of a tree view inside a dialog: it takes all keys
// and swallows the characters of Enter and Escape, so those end the edit through
// the tree instead of pressing the dialog's OK or Cancel.
#include <windows.h>

namespace selk {

// Installed on the editor when the tree starts a label edit; removed with it.
void installLabelEditKeys(HWND edit);

}  // namespace selk
