#pragma once
// The program's message views and clipboard as the probe reaches them from another
// process: only messages that the system carries across processes are used
// (WM_GETTEXT, EM_POSFROMCHAR in its by-value form, WM_NULL).
#include <windows.h>

#include <string>

namespace probe {

// The text of one view, read within the time; *answered is false when it did not
// answer.
std::wstring paneText(HWND view, DWORD timeoutMs, bool* answered);
// The visible view holding text, or nullptr; *index is the position of its first
// occurrence in the view's WM_GETTEXT text (CR LF between lines), which the view's
// EM_POSFROMCHAR takes.
HWND findPaneWith(HWND main, const std::wstring& text, LONG* index);
// Every view (shown or hidden) whose text holds text.
int countPanesWith(HWND main, const std::wstring& text);
// The texts of every view (shown or hidden), in the order of the child windows.
std::wstring allPaneTexts(HWND main, wchar_t between);
// Screen point inside the character at index of the view; false when not shown.
bool charPoint(HWND view, LONG index, POINT* at);
// Puts UTF-16 text on the clipboard as the only format.
bool setClipboardText(const std::wstring& text);

}  // namespace probe
