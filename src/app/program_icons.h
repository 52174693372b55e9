#pragma once
// The program's icons on the window classes: the skin's icon-strip cells named by
// skin.icons.program.small and .big, or the program's own icon resource.
#include <windows.h>

#include <span>
#include <vector>

namespace selk {

// The program icon of that size from the skin's cell named by the key (an
// icons.program.* key), or the program's own icon resource.
HICON programIcon(const char* key, int size);

// The icons the windows' classes hold now that are the classes' own: the tray
// frames that the main window's class borrows belong to the skin resources and
// are left out. Taken before the tray frames are rebuilt, while every handle in
// them is still alive.
std::vector<HICON> ownedClassIcons(std::span<const HWND> windows);

// A new small (16 x 16) and big (32 x 32) program icon from the current skin on
// every window's class; then the previous icons are destroyed.
void replaceClassIcons(std::span<const HWND> windows, const std::vector<HICON>& previous);

}  // namespace selk
