#pragma once
// What the settings dialog and its pages say to each other.
#include <windows.h>

namespace selk {

// Page to dialog, sent, wParam the page: its controls differ from the configuration.
inline constexpr UINT kPageChanged = WM_USER + 104;     // 1128
// Page to dialog, sent, wParam the page: its controls equal the configuration.
inline constexpr UINT kPageUnchanged = WM_USER + 109;   // 1133

// The dialog's controls.
inline constexpr int kPageList = 20532;
inline constexpr int kApplyButton = 5126;

// A page tells the dialog whether it differs.
void reportPage(HWND page, bool differs);

// Whether the notification is the apply notification of the dialog.
bool isApplyNotification(LPARAM lParam);

}  // namespace selk
