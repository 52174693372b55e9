#include "app/attention.h"

#include <shellapi.h>

#include <cwchar>

#include "app/tray_icon.h"
#include "config/config_node.h"
#include "platform/win32/wide.h"
#include "platform/window_messages.h"

namespace selk {

AttentionState& attentionState() {
    static AttentionState state;
    return state;
}

void raiseAttention(HWND window) {
    AttentionState& state = attentionState();
    if (state.attention || GetForegroundWindow() == window) return;
    state.attention = true;
    updateTray(window);
}

void setAttention() { attentionState().attention = true; }

namespace {

void flashOnce(HWND window) {
    FlashWindow(window, TRUE);
    ++attentionState().flashCount;
}

}  // namespace

void flashTick(HWND window) {
    if (attentionState().attention && config().isYes("options.flashwindow")) flashOnce(window);
}

namespace {

int32_t lastBalloonWindow = 0;

// The main window or one of its own (a dialog, a menu) is in front.
bool programInFront(HWND window) {
    HWND front = GetForegroundWindow();
    return front && (front == window || GetAncestor(front, GA_ROOTOWNER) == window);
}

// Cut at a whole character that fits count - 1 units.
void copyWide(wchar_t* out, size_t count, std::string_view text) {
    std::wstring wide = widen(text);
    if (wide.size() >= count) {
        size_t cut = count - 1;
        if (cut > 0 && wide[cut - 1] >= 0xD800 && wide[cut - 1] < 0xDC00) --cut;
        wide.resize(cut);
    }
    wcsncpy(out, wide.c_str(), count - 1);
    out[count - 1] = L'\0';
}

void showBalloon(HWND window, std::string_view caption, std::string_view line) {
    NOTIFYICONDATAW record{};
    record.cbSize = sizeof record;
    record.hWnd = window;
    record.uID = 0;
    record.uFlags = NIF_INFO;
    record.dwInfoFlags = NIIF_INFO;
    copyWide(record.szInfoTitle, std::size(record.szInfoTitle), caption);
    copyWide(record.szInfo, std::size(record.szInfo), line);
    Shell_NotifyIconW(NIM_MODIFY, &record);
}

}  // namespace

bool announceLine(HWND window, int32_t windowId, std::string_view caption, std::string_view line) {
    if (programInFront(window)) return false;
    if (config().isYes("options.highlight.flashtaskbar")) {
        FLASHWINFO flash{sizeof flash, window, FLASHW_TRAY | FLASHW_TIMERNOFG, 0, 0};
        FlashWindowEx(&flash);
    }
    // The balloon is the tray icon's: none without the icon.
    if (config().isYes("options.highlight.balloon") && config().isYes("options.taskbaricon")) {
        lastBalloonWindow = windowId;
        showBalloon(window, caption, line);
    }
    return true;
}

int32_t balloonWindow() { return lastBalloonWindow; }

void endAttention(HWND window) {
    AttentionState& state = attentionState();
    if (!state.attention) return;
    // The window must end in the look of its real state. The activation that ends
    // attention has already drawn it active, so one more inversion after an odd
    // number of flashes would leave an active window looking inactive: the look
    // is set from the state instead, whatever the count.
    if (state.flashCount > 0) SendMessageW(window, WM_NCACTIVATE, GetActiveWindow() == window, 0);
    state.flashCount = 0;
    state.attention = false;
}

}  // namespace selk
