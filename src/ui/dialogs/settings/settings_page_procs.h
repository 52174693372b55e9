#pragma once
// The dialog procedures of the settings pages. Each fills its controls when
// created, reports after every command whether it differs from the configuration,
// and writes its controls into the configuration on the apply notification.
#include <windows.h>

#include "portable_ui/forms/settings_pages.h"

namespace selk {

// The page of that kind; created with its BoundPage as parameter where it has one.
DLGPROC settingsPageProc(PageKind kind);

INT_PTR CALLBACK boundPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK aliasesPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK skinPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK serverPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
INT_PTR CALLBACK integrationPageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);

// The server editor (8212) over entry N of the working copy; kAnswerOk or kAnswerCancel.
int openServerEditor(HWND owner, int server);

}  // namespace selk
