#include "app/hot_key.h"

#include <commctrl.h>

#include "config/config_node.h"
#include "ui/model/hot_key.h"

namespace selk {

bool registerHotKey(HWND window) {
    const HotKeyChoice choice = parseHotKey(config().value("options.hotkey"));
    if (choice.kind == HotKeyChoice::none) return true;
    if (choice.kind == HotKeyChoice::invalid) return false;
    BYTE modifiers = 0;
    if (choice.control) modifiers |= HOTKEYF_CONTROL;
    if (choice.shift) modifiers |= HOTKEYF_SHIFT;
    if (choice.alt) modifiers |= HOTKEYF_ALT;
    // The window hot key: the system activates the window when the keys are pressed.
    const LRESULT result =
        SendMessageW(window, WM_SETHOTKEY, MAKEWORD(static_cast<BYTE>(choice.letter), modifiers), 0);
    return result > 0;
}

}  // namespace selk
