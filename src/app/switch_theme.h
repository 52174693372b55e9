#pragma once
// Taking a changed options.theme into use while the program runs: the new skin is
// accepted first (changeTheme); then the windows are hidden, everything drawn from
// the skin is built again, and the windows are shown and laid out with it.
#include <windows.h>

#include <functional>
#include <vector>

namespace selk {

class WindowList;

// What a skin change redraws. Every member may be missing; what needs it is skipped.
struct ThemeSwitchWindows {
    // Top-level windows hidden and shown again around the switch; their classes
    // take the new program icons. The settings dialog passes itself and the main
    // window. Every class that shows the program icon must be in it each time:
    // the previous icons of these classes are destroyed.
    std::vector<HWND> topLevel;
    HWND menuBar = nullptr;    // WCMENU bars whose entry icons are made again
    HWND tabStrip = nullptr;
    // The input line; afterwards the one applyInputLineSettings returned, which the
    // owner keeps (it is a new window when the control had to be re-created).
    HWND inputLine = nullptr;
    // Chat windows: their view backgrounds, and their stored lines shown again in
    // the new skin's colours and font.
    WindowList* chatWindows = nullptr;
    // The owner reads its own skin keys here (the main window's layout string),
    // after the new skin is in and before the windows are laid out again.
    std::function<void()> readSkinSettings;
    // Set by the switch when it took a new skin in: the windows are then laid out,
    // the input line set up and the lines shown again already.
    bool switched = false;
};

// True when options.theme already named the current skin or the switch was made;
// false when the new skin was rejected (message 16457 / 16456 shown, the old skin
// with all its resources stays in use and no window is touched).
bool switchTheme(ThemeSwitchWindows& windows);

// The chat panes hidden at the last switch are reshaped when they are shown: the
// main window calls this once it has shown a chat window's panes.
void reshapeShownPanes();

}  // namespace selk
