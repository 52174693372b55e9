#pragma once
// The skinned list box: the class procedure that replaces the system "listbox"
// for the whole process. It keeps its rows in a ListModel (sorted by the nick
// collation whatever the window style says), paints fixed rows in the skin's list
// colours and reports clicks to its parent.
#include <windows.h>

namespace selk {

// Installed as the class procedure of "listbox" by installControlClasses. Texts of
// LB_ADDSTRING and LB_GETTEXT are UTF-8; send them with SendMessageW so the system
// leaves the pointers alone.
LRESULT CALLBACK skinnedListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// NM_RCLICK as the list box sends it (the code of a right-click notification).
inline constexpr int kListRightClick = -5;

}  // namespace selk
