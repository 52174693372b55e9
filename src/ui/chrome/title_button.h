#pragma once
// The title buttons of the main window on screen: placed from the skin, drawn
// over the frame, and driven by the pointer (the rules live in
// ui/model/title_buttons.h).
#include <windows.h>

namespace selk {

// Rebuilds the slots for the window's current size.
void layoutTitleButtons(HWND window);
// Window coordinates; -1 for no button.
int titleButtonAt(int x, int y);
// Restores the frame under the button, then copies the button's cell.
void drawTitleButton(HWND window, int index);

void hoverTitleButton(HWND window, int index);
void pressTitleButton(HWND window, int index);
void releaseTitleButton(HWND window, int index);

}  // namespace selk
