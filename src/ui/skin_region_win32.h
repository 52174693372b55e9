#pragma once
// Window shapes from skin elements, and the routine that makes a window skinned:
// its region on size changes, its client area inside the element's margins, its
// hit test and its frame painting.
#include <windows.h>

#include "ui/skin_bitmap_win32.h"

namespace selk {

// The opaque pixels of a bitmap: everything but the set bits of its mask.
HRGN buildShapeRegion(HBITMAP mask, int width, int height);

// The region of a width x height window drawn with the element (window
// coordinates); the caller owns it.
HRGN buildWindowRegion(const SkinBitmap& element, HWND window, int width, int height);

// WM_SIZE (unless minimised), WM_NCCALCSIZE, WM_NCHITTEST and WM_NCPAINT of a
// skinned window; 0 for anything else. Without an element the message goes to
// the default window procedure.
LRESULT skinNonClient(const SkinBitmap* element, HWND window, UINT message, WPARAM wParam,
                      LPARAM lParam);

}  // namespace selk
