// Skin bitmaps come from downloaded skin files: whatever checkBmp accepts must lie
// inside the entry, so reading every byte it promises must stay in bounds.
#include <cstddef>
#include <cstdint>
#include <span>

#include "skin/bmp_header.h"
#include "skin/region_pieces.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const unsigned char> bytes(data, size);
    const auto layout = selk::checkBmp(bytes);
    if (!layout) return 0;
    if (layout->pixelOffset + layout->pixelSize != size) __builtin_trap();
    if (layout->infoOffset + layout->infoSize != layout->pixelOffset) __builtin_trap();
    unsigned sum = 0;
    for (size_t i = layout->infoOffset; i < size; ++i) sum += data[i];
    // A 1-bit image's pixels are read as the shape mask of an element.
    if (layout->bitCount == 1 && layout->compression == selk::BmpCompression::rgb) {
        const size_t stride = (static_cast<size_t>(layout->width) + 31) / 32 * 4;
        sum += static_cast<unsigned>(
            selk::opaqueRuns(bytes.subspan(layout->pixelOffset), stride, layout->width,
                             layout->height).size());
    }
    return static_cast<int>(sum & 0);
}
