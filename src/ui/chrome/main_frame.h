#pragma once
// The skinned frame of the main window: the main element's border with an
// active and an inactive look, the caption text where the skin puts it, and up
// to sixteen title buttons. The main window procedure hands every message it
// does not handle itself to mainFrameProc, unless options.theme.main is "no".
#include <windows.h>

#include <string>

#include "portable_ui/frame/title_buttons.h"

namespace selk {

struct MainFrame {
    bool active = false;      // from every WM_NCACTIVATE
    bool maximized = false;   // a minimise leaves it
    std::wstring caption;     // as last set through WM_SETTEXT
    TitleButtonBar titleButtons;
};

// The one instance, for the main window.
MainFrame& mainFrame();

// True unless options.theme.main is exactly "no": then the main window keeps the
// system frame and its default processing is the platform's.
bool mainFrameSkinned();

// Default processing of the main window: mainFrameProc when skinned, else the
// platform's default window procedure.
LRESULT mainWindowDefault(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

LRESULT mainFrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The frame and its caption into rect (the window rectangle moved to 0, 0).
void drawMainCaption(HWND window, HDC dc, const RECT& rect);

// The default procedure of a skinned window for a message after which the
// platform would paint its own caption (WM_SETTEXT, WM_NCACTIVATE): it runs
// while the window is marked invisible.
LRESULT withoutSystemCaption(WNDPROC defaultProc, HWND window, UINT message, WPARAM wParam,
                             LPARAM lParam);

}  // namespace selk
