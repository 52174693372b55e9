#pragma once
// The main window (class WCMAIN): the program's one top-level window and the hub
// that every command, socket notification and timer reaches.
#include <windows.h>

namespace selk {

inline constexpr wchar_t kMainWindowClass[] = L"WCMAIN";
inline constexpr int kMainWindowTitle = 16454;   // "Selk IRC v1.0"

// Process-wide state of the main window.
struct MainWindow {
    HWND window = nullptr;
    // Resource 4353; destroyed when the window closes, so the loop stops offering
    // keys to it.
    HACCEL accelerators = nullptr;
};

MainWindow& mainWindow();

// Registers WCMAIN, creates the window where options.window puts it, shows it and
// loads the accelerator table. False when the window cannot be created.
bool createMainWindow(HINSTANCE instance, int showCommand);

// What the main window does before it is destroyed: saves the configuration and
// releases what it holds.
void closeMainWindow(HWND window);

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace selk
