#pragma once
// The notification-area icon of the main window: its picture follows the
// connection state and animates while attention is wanted; the same frame is the
// small icon of the window's class. Also the window options the settings dialog
// changes: tray icon on or off, always on top, hidden from the taskbar.
#include <windows.h>

#include "portable_ui/frame/tray_animation.h"
#include "text/string_names.h"

namespace selk {

using text::kProgramAndVersion;   // "Selk IRC v@VERSION@"
inline constexpr int kTrayPopupMenu = 4997;

// Whether the server connection is open; the tray shows the disconnected frames
// while there is no answer.
using ConnectionQuery = bool (*)();
// The tray popup (menu id 4997) at a screen point.
using TrayPopup = void (*)(HWND window, POINT cursor);

struct TrayState {
    TrayCursor cursor;
    ConnectionQuery connectionOpen = nullptr;
    TrayPopup popup = nullptr;
};

TrayState& trayState();

// Timer 1 and raiseAttention: the next frame of the list the state asks for,
// then the tray icon modified (or added) while options.taskbaricon is "yes".
void updateTray(HWND window);
// Back to the first frame of the first list after the skin's frames were rebuilt,
// and that frame shown.
void resetTray(HWND window);
void removeTray(HWND window);
// Removes the icon when options.taskbaricon is not "yes"; the next updateTray adds it.
void applyTrayOption(HWND window);
void applyAlwaysOnTop(HWND window);
// Switches between the application-window and tool-window styles by
// options.hidetask; a window with neither style is left as it is.
void applyHideTask(HWND window);

// kTrayMessage with the mouse message in lParam.
void onTrayMessage(HWND window, LPARAM mouseMessage);

}  // namespace selk
