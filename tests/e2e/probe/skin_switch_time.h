#pragma once
// How long a skin switch takes, driven as a user drives it: the settings dialog
// opened with Alt+S, its skin page, a skin chosen in the box, OK.
#include <windows.h>

#include <string>

namespace probe {

// "dialog=N painted=N": milliseconds from OK to the dialog gone and to the main
// window painted again; or what went wrong, with measured false.
struct SkinSwitchTime {
    bool measured = false;
    std::wstring line;
};

// skin: the name the skin box shows for it.
SkinSwitchTime skinSwitchTime(HWND mainWindow, const std::wstring& skin);

}  // namespace probe
