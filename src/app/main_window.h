#pragma once
// The main window (class WCMAIN): the program's one top-level window and the hub
// that every command, socket notification and timer reaches.
#include <windows.h>

#include <string>

#include "platform/command_window.h"
#include "platform/pane.h"
#include "portable_ui/frame/docking.h"
#include "portable_ui/frame/main_layout.h"
#include "text/string_names.h"

namespace selk {

inline constexpr wchar_t kMainWindowClass[] = L"WCMAIN";
using text::kProgramAndVersion;   // "Selk IRC v@VERSION@"
using text::kChatWindowTitle;     // "%s - Selk IRC"

inline constexpr UINT_PTR kTrayTimer = 1;    // the tray animation period
inline constexpr UINT_PTR kBlinkTimer = 2;   // the caret blink time: window flashing
inline constexpr UINT_PTR kLineTimer = 3;    // the next turn of a flood's lines (line_pump.h)

// Where a move or size of the window began, for docking.
struct DockingState {
    bool enabled = false;      // options.docking, taken at the start of each drag
    bool moving = false;
    DockPoint offset;          // window corner minus cursor
    DockPoint cursor;          // the cursor at the start
    DockRect start;
    DockRect work;
};

// Process-wide state of the main window.
struct MainWindow {
    HWND window = nullptr;
    HWND menuBar = nullptr;     // WCMENU
    HWND tabStrip = nullptr;    // WCMENU, a tab bar
    HWND inputLine = nullptr;   // WCEDIT
    // Resource 4353; destroyed when the window closes, so the loop stops offering
    // keys to it.
    HACCEL accelerators = nullptr;
    LayoutTable layout;
    DockingState docking;
    // What the popup being shown is about (a nick, a channel list row).
    PopupSubject popupSubject;
    // The area the chat panes share, as the last layout left it. Only the shown
    // window is laid out there at once; a hidden one is when it is switched to, so
    // that a layout costs the same with 5 windows as with 500.
    PaneRect panes{};
    int32_t shownId = 0;   // the chat window whose panes are shown, 0 before the first
    // A layout of the whole window is asked for and waits in the queue: the tabs
    // and panes a turn of lines opens are laid out once, when it ends.
    bool layoutWaiting = false;
};

MainWindow& mainWindow();

// Reads skin.main.layout into the layout table: at start-up and after a skin change.
void applyLayout();

// Registers WCMAIN, creates the window where options.window puts it with its tab
// strip, menu bar and input line, starts the timers, applies the window options,
// shows it and loads the accelerator table. False when the window cannot be created.
bool createMainWindow(HINSTANCE instance, int showCommand);

// What the main window does before it is destroyed: saves the configuration,
// disconnects, releases the chat windows, stops the timers, removes the tray icon.
void closeMainWindow(HWND window);

// Lays out the bars, the input line and the shown chat window in the client area.
void layoutMainWindow(HWND window, int width, int height);
// The same at the client area's size, once, after what waits in the queue: tabs
// added or removed, panes created.
void requestMainLayout();

// The popup menu with that id at a screen point, about that subject.
void showMainPopup(int menuId, int x, int y, const PopupSubject& subject);

// The tray icon's popup (menu id 4997), with the main window in front.
void showTrayPopup(HWND window, POINT cursor);

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace selk
