#pragma once
// Every size, margin and font of the program's windows goes through here: sizes
// are written for 96 DPI and scaled to the DPI of the window they are drawn in.
// A window's DPI is the one its top-level window last heard in WM_DPICHANGED,
// otherwise the system's answer for the window (per monitor where the system has
// it), otherwise the system DPI.
#include <windows.h>

namespace selk {

// The system's DPI messages, named here since the program builds for Windows 7.
inline constexpr UINT kDpiChanged = 0x02E0;              // WM_DPICHANGED
inline constexpr UINT kDpiChangedAfterParent = 0x02E3;   // WM_DPICHANGED_AFTERPARENT

unsigned systemDpi();
unsigned windowDpi(HWND window);
// What WM_DPICHANGED said, kept on the top-level window for windowDpi, until the
// window forgets it as it is destroyed.
void rememberWindowDpi(HWND topLevel, unsigned dpi);
void forgetWindowDpi(HWND topLevel);

int scale(HWND window, int px);
int scale(unsigned dpi, int px);

// The dialog font (the system's default GUI font) at that DPI, kept for the
// program's life: windows share it and never delete it.
HFONT dialogFont(unsigned dpi);
inline HFONT dialogFont(HWND window) { return dialogFont(windowDpi(window)); }
// The system font the main window's caption is written in, at that DPI.
HFONT captionFont(unsigned dpi);
// The variable-pitch font the menus start from, as a description at that DPI.
LOGFONTW menuFontDescription(unsigned dpi);

// Gives every descendant of the window that used the dialog font at fromDpi the
// one at toDpi.
void refreshDialogFonts(HWND window, unsigned fromDpi, unsigned toDpi);

}  // namespace selk
