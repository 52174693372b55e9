#pragma once
// The main window's message handlers, one small function each, grouped in files
// by what they drive. A handler that gives no value lets the message go on to
// default processing.
#include <windows.h>

#include "ui/message_table.h"

namespace selk {

// The chat windows (main_window_chat.cpp).
Handled onWindowOpened(HWND window, WPARAM wParam, LPARAM lParam);      // 1300
Handled onWindowPrinted(HWND window, WPARAM wParam, LPARAM lParam);     // 1301
Handled onWindowDestroyed(HWND window, WPARAM wParam, LPARAM lParam);   // 1302
Handled onSwitchWindow(HWND window, WPARAM wParam, LPARAM lParam);      // 1304

// The menus (main_window_menus.cpp).
Handled onMenuFill(HWND window, WPARAM wParam, LPARAM lParam);          // 1281

// The panes' mouse (main_window_panes.cpp).
Handled onNotify(HWND window, WPARAM wParam, LPARAM lParam);
Handled onCommand(HWND window, WPARAM wParam, LPARAM lParam);

// A move to a monitor of another DPI (main_window_dpi.cpp).
Handled onDpiChanged(HWND window, WPARAM wParam, LPARAM lParam);

// Docking (main_window_docking.cpp).
Handled onEnterSizeMove(HWND window, WPARAM wParam, LPARAM lParam);
Handled onExitSizeMove(HWND window, WPARAM wParam, LPARAM lParam);
Handled onMoving(HWND window, WPARAM wParam, LPARAM lParam);
Handled onSizing(HWND window, WPARAM wParam, LPARAM lParam);

}  // namespace selk
