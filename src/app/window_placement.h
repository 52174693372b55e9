#pragma once
// The main window's place on the screen, kept in options.window as
// "left,top,width,height" followed by ",maximized" and/or ",minimized".
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "config/config_node.h"

namespace selk {

struct WindowOption {
    int left = 0, top = 0, width = 0, height = 0;
    bool maximized = false, minimized = false;
};

inline constexpr int kDefaultWindowWidth = 640;
inline constexpr int kDefaultWindowHeight = 480;

// Reads "%i,%i,%i,%i"; fields that are missing stay 0. The two flags follow the
// show-command rule: any 'x' means maximised, any 'n' minimised.
WindowOption parseWindowOption(std::string_view text);
std::string formatWindowOption(const WindowOption& option);

// Where the main window is created: the stored rectangle, or 640 x 480 at 96 DPI
// (scaled to dpi) centred on a screen of the given size when the stored width or
// height is not above 0.
RECT initialWindowRect(const WindowOption& option, int screenWidth, int screenHeight, unsigned dpi = 96);

// The show command the main window starts with: only the default one
// (SW_SHOWDEFAULT) gives way to the state stored in options.window.
int startShowCommand(int showCommand, const WindowOption& option);

// The window's restored rectangle in screen coordinates and its state; nothing
// when the window's placement cannot be read.
std::optional<WindowOption> readWindowPlacement(HWND window);

// Stores the window's placement in options.window; false when it cannot be read.
bool storeWindowPlacement(HWND window, ConfigTree& tree);

}  // namespace selk
