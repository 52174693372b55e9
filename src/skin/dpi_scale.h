#pragma once
// Sizes are written for 96 dots per inch and drawn at the window's DPI. The
// arithmetic lives here so that the layout, the fonts and the skin's bitmaps
// round the same way; the Win32 side (ui/metrics.h) only asks the system for the
// DPI.
#include <cstdint>

namespace selk {

inline constexpr unsigned kBaseDpi = 96;

// A DPI the program works with: 0 and absurd answers become 96, the rest is kept
// within 48..960 (half to ten times the base).
unsigned saneDpi(unsigned dpi);

// px at 96 DPI, at dpi: rounded to nearest, halves away from zero, so that a
// size and its negation scale alike (font heights are negative).
int scaleToDpi(int px, unsigned dpi);
// From one DPI to another, for a size already scaled (a window's rectangle).
int rescaleDpi(int px, unsigned fromDpi, unsigned toDpi);

// How a bitmap drawn for fromDpi reaches toDpi: not at all, by repeating pixels
// (a whole multiple: 200%, 300%), or with a smoothing filter (125%, 150%, 175%,
// and every shrink).
enum class ScaleFilter { none, nearest, smooth };
ScaleFilter scaleFilter(unsigned fromDpi, unsigned toDpi);

// A skin's double-size bitmap (name@2x.bmp) is used from 175% on.
bool wantsDoubleArt(unsigned dpi);

}  // namespace selk
