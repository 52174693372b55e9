#pragma once
// The checks a skin bitmap passes before it is handed to the platform: a BMP file
// whose headers, colour table and pixels all lie inside the bytes of its entry.
// Anything else "cannot be made" and leaves its element not loaded.
//
// Layout of a BMP file:
//   0   14-byte file header; at offset 10, 32-bit offset of the pixel data
//   14  bitmap information: a header (12 bytes for the old core form, 40 or more
//       for the info forms), three colour masks after a 40-byte header with bit
//       fields, then the colour table (3-byte entries for the core form, 4-byte
//       ones otherwise)
//   pixel offset .. end: the pixels, rows padded to 4 bytes, or RLE codes whose
//       length the header's image size gives
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace selk {

inline constexpr size_t kBmpFileHeaderSize = 14;
// Skins are small; a bitmap above this many pixels would cost the screen-depth
// copies hundreds of megabytes and is refused.
inline constexpr uint64_t kBmpPixelLimit = uint64_t{1} << 24;

enum class BmpCompression : uint32_t { rgb = 0, rle8 = 1, rle4 = 2, bitfields = 3 };

struct BmpLayout {
    size_t infoOffset = kBmpFileHeaderSize;
    size_t infoSize = 0;          // header, masks and colour table: [14, pixelOffset)
    size_t headerSize = 0;
    size_t pixelOffset = 0;
    size_t pixelSize = 0;         // bytes from pixelOffset to the end of the entry
    int width = 0;
    int height = 0;               // always positive
    bool topDown = false;
    int bitCount = 0;
    BmpCompression compression = BmpCompression::rgb;
    uint32_t colors = 0;          // entries of the colour table
};

// The layout of a BMP whose every part lies inside bytes, or nothing.
std::optional<BmpLayout> checkBmp(std::span<const unsigned char> bytes);

}  // namespace selk
