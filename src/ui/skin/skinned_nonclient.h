#pragma once
// The non-client handling of a skinned window: its region on size changes, its
// client area inside the element's margins, its hit test and its frame painting.
#include <windows.h>

#include "ui/skin/skin_bitmap_win32.h"

namespace selk {

// The region of a width x height window drawn with the element (window
// coordinates); the caller owns it.
HRGN buildWindowRegion(const SkinBitmap& element, HWND window, int width, int height);

// WM_SIZE (unless minimised), WM_NCCALCSIZE, WM_NCHITTEST and WM_NCPAINT of a
// skinned window; 0 for anything else. Without an element the message goes to
// the default window procedure.
LRESULT skinNonClient(const SkinBitmap* element, HWND window, UINT message, WPARAM wParam,
                      LPARAM lParam);

}  // namespace selk
