#pragma once
// The skinned list box: the class procedure that replaces the system "listbox"
// for the whole process. It keeps its rows in a ListModel (sorted by the nick
// collation whatever the window style says), paints fixed rows in the skin's list
// colours and reports clicks to its parent.
#include <windows.h>

namespace selk {

class ListModel;

// Installed as the class procedure of "listbox" by installControlClasses. Texts of
// LB_ADDSTRING and LB_GETTEXT are UTF-8; send them with SendMessageW so the system
// leaves the pointers alone.
LRESULT CALLBACK skinnedListProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The rows of a skinned list box, for the one program part that owns the box to
// change directly while the box's redraw is held (WM_SETREDRAW FALSE): what a
// LB_* message would do to the rows, without a message per row, which costs the
// system several window-property look-ups each time. WM_SETREDRAW TRUE then brings
// the scroll bar and the painting in line. nullptr for a window of another class.
ListModel* skinnedListModel(HWND window);

// Draws the row dimmed or as usual and repaints that row alone (redraw held: the
// row changes and is painted with the rest when redraw comes back). False for an
// index out of range or a window of another class.
bool setListRowDimmed(HWND window, int index, bool dimmed);

// NM_RCLICK as the list box sends it (the code of a right-click notification).
inline constexpr int kListRightClick = -5;

}  // namespace selk
