#include "app/tray_icon.h"

#include <shellapi.h>

#include <array>
#include <cwchar>

#include "app/attention.h"
#include "config/config_node.h"
#include "platform/win32/wide.h"
#include "platform/window_messages.h"
#include "skin/tray_frames.h"
#include "text/string_table.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

constexpr size_t kTipBytes = 63;

std::array<size_t, kTrayFrameLists> frameCounts() {
    std::array<size_t, kTrayFrameLists> sizes{};
    for (int i = 0; i < kTrayFrameLists; ++i) sizes[i] = trayFrames(i).size();
    return sizes;
}

HICON currentFrame() {
    const TrayCursor& cursor = trayState().cursor;
    if (!trayHasFrame(cursor, frameCounts())) return nullptr;
    return trayFrames(cursor.list)[cursor.frame];
}

// The record in its first, smallest form, which every shell understands.
NOTIFYICONDATAW trayRecord(HWND window) {
    NOTIFYICONDATAW record{};
    record.cbSize = NOTIFYICONDATAW_V1_SIZE;
    record.hWnd = window;
    record.uID = 0;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = kTrayMessage;
    record.hIcon = currentFrame();
    const std::wstring tip = widen(loadString(kProgramAndVersion, kTipBytes));
    wcsncpy(record.szTip, tip.c_str(), std::size(record.szTip) - 1);
    return record;
}

void showTrayFrame(HWND window) {
    if (!config().isYes("options.taskbaricon") || !currentFrame()) return;
    NOTIFYICONDATAW record = trayRecord(window);
    // Modifying fails while the icon is not there yet.
    if (!Shell_NotifyIconW(NIM_MODIFY, &record)) Shell_NotifyIconW(NIM_ADD, &record);
}

void setClassIcon(HWND window) {
    if (HICON icon = currentFrame())
        SetClassLongPtrW(window, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(icon));
}

bool connectionOpen() {
    const ConnectionQuery query = trayState().connectionOpen;
    return query && query();
}

}  // namespace

TrayState& trayState() {
    static TrayState state;
    return state;
}

void updateTray(HWND window) {
    const int list = trayListFor(connectionOpen(), attentionState().attention);
    if (advanceTray(trayState().cursor, list, frameCounts())) setClassIcon(window);
    showTrayFrame(window);
}

void resetTray(HWND window) {
    trayState().cursor = {};
    setClassIcon(window);
    showTrayFrame(window);
}

void removeTray(HWND window) {
    NOTIFYICONDATAW record{};
    record.cbSize = NOTIFYICONDATAW_V1_SIZE;
    record.hWnd = window;
    record.uID = 0;
    Shell_NotifyIconW(NIM_DELETE, &record);
}

void applyTrayOption(HWND window) {
    if (!config().isYes("options.taskbaricon")) removeTray(window);
}

void applyAlwaysOnTop(HWND window) {
    const bool topmost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    const bool wanted = config().isYes("options.alwaysontop");
    if (topmost == wanted) return;
    SetWindowPos(window, wanted ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void applyHideTask(HWND window) {
    const LONG style = GetWindowLongW(window, GWL_EXSTYLE);
    const bool hide = config().isYes("options.hidetask");
    LONG changed;
    if ((style & WS_EX_APPWINDOW) && hide) changed = (style & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW;
    else if ((style & WS_EX_TOOLWINDOW) && !hide) changed = (style & ~WS_EX_TOOLWINDOW) | WS_EX_APPWINDOW;
    else return;
    // The taskbar takes a changed style only from a window that is shown anew.
    ShowWindow(window, SW_HIDE);
    SetWindowLongW(window, GWL_EXSTYLE, changed);
    ShowWindow(window, SW_SHOWNORMAL);
}

void onTrayMessage(HWND window, LPARAM mouseMessage) {
    if (mouseMessage == NIN_BALLOONUSERCLICK) {
        // The balloon of a highlight or a private message: its window, in front.
        ShowWindow(window, SW_RESTORE);
        SetForegroundWindow(window);
        if (const int32_t id = balloonWindow()) SendMessageW(window, kSwitchMessage, static_cast<WPARAM>(id), 0);
    } else if (mouseMessage == WM_LBUTTONDOWN) {
        // A minimised window may still be the active one; it is restored then.
        if (GetActiveWindow() == window && !IsIconic(window)) {
            ShowWindow(window, SW_MINIMIZE);
        } else {
            ShowWindow(window, SW_RESTORE);
            SetForegroundWindow(window);
        }
    } else if (mouseMessage == WM_RBUTTONDOWN) {
        POINT cursor{0, 0};
        GetCursorPos(&cursor);
        if (trayState().popup) trayState().popup(window, cursor);
    }
}

}  // namespace selk
