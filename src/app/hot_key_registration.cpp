#include "app/hot_key_registration.h"

#include <commctrl.h>

#include "config/config_node.h"
#include "portable_ui/input/hot_key_setting.h"

namespace selk {

bool registerHotKey(HWND window) {
    const HotKeyChoice choice = parseHotKey(config().value("options.hotkey"));
    if (choice.kind == HotKeyChoice::none) return true;
    if (choice.kind == HotKeyChoice::invalid) return false;
    BYTE windowModifiers = 0;
    UINT threadModifiers = 0;
    if (choice.control) windowModifiers |= HOTKEYF_CONTROL, threadModifiers |= MOD_CONTROL;
    if (choice.shift) windowModifiers |= HOTKEYF_SHIFT, threadModifiers |= MOD_SHIFT;
    if (choice.alt) windowModifiers |= HOTKEYF_ALT, threadModifiers |= MOD_ALT;
    const auto key = static_cast<BYTE>(choice.letter);
    // The window hot key: the system activates the window when the keys are pressed.
    if (SendMessageW(window, WM_SETHOTKEY, MAKEWORD(key, windowModifiers), 0) > 0) return true;
    UnregisterHotKey(window, kHotKeyId);
    return RegisterHotKey(window, kHotKeyId, threadModifiers, key) != FALSE;
}

void onHotKey(HWND window) {
    if (IsIconic(window) || !IsWindowVisible(window)) ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
}

}  // namespace selk
