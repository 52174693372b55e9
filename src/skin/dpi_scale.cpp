/*
 * Converts pixel sizes between DPIs and picks how bitmaps follow; both DPIs pass through saneDpi
 * first, so the division never meets a zero.
 */
#include "skin/dpi_scale.h"

#include <algorithm>
#include <cstdint>

namespace selk {

unsigned saneDpi(unsigned dpi) {
    if (dpi == 0) return kBaseDpi;
    return std::clamp(dpi, kBaseDpi / 2, kBaseDpi * 10);
}

int rescaleDpi(int px, unsigned fromDpi, unsigned toDpi) {
    fromDpi = saneDpi(fromDpi);
    toDpi = saneDpi(toDpi);
    const int64_t scaled = static_cast<int64_t>(px < 0 ? -px : px) * toDpi;
    // Adding half the divisor rounds to nearest: 2 px from 96 to 120 gives 576 / 192 = 3, and -2
    // gives -3.
    const int64_t rounded = (scaled * 2 + fromDpi) / (2 * static_cast<int64_t>(fromDpi));
    const int64_t value = px < 0 ? -rounded : rounded;
    return static_cast<int>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
}

int scaleToDpi(int px, unsigned dpi) { return rescaleDpi(px, kBaseDpi, dpi); }

ScaleFilter scaleFilter(unsigned fromDpi, unsigned toDpi) {
    fromDpi = saneDpi(fromDpi);
    toDpi = saneDpi(toDpi);
    if (fromDpi == toDpi) return ScaleFilter::none;
    if (toDpi > fromDpi && toDpi % fromDpi == 0) return ScaleFilter::nearest;
    return ScaleFilter::smooth;
}

// The threshold is 168.
bool wantsDoubleArt(unsigned dpi) { return saneDpi(dpi) >= kBaseDpi * 7 / 4; }

}  // namespace selk
