#include "skin/bmp_header.h"

namespace selk {
namespace {

constexpr size_t kCoreHeaderSize = 12;
constexpr size_t kInfoHeaderSize = 40;
constexpr size_t kMaxHeaderSize = 124;   // the newest (version 5) header

uint32_t read16(std::span<const unsigned char> b, size_t at) {
    return b[at] | b[at + 1] << 8;
}

uint32_t read32(std::span<const unsigned char> b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

bool validDepth(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

bool validCompression(BmpCompression c, int bits, bool topDown) {
    switch (c) {
    case BmpCompression::rgb: return true;
    case BmpCompression::rle8: return bits == 8 && !topDown;
    case BmpCompression::rle4: return bits == 4 && !topDown;
    case BmpCompression::bitfields: return bits == 16 || bits == 32;
    }
    return false;
}

}  // namespace

std::optional<BmpLayout> checkBmp(std::span<const unsigned char> bytes) {
    if (bytes.size() < kBmpFileHeaderSize + 4) return std::nullopt;
    BmpLayout bmp;
    bmp.pixelOffset = read32(bytes, 10);
    bmp.headerSize = read32(bytes, kBmpFileHeaderSize);
    if (bmp.pixelOffset > bytes.size() || bmp.pixelOffset < kBmpFileHeaderSize) return std::nullopt;
    bmp.infoSize = bmp.pixelOffset - kBmpFileHeaderSize;
    bmp.pixelSize = bytes.size() - bmp.pixelOffset;
    if (bmp.headerSize > bmp.infoSize) return std::nullopt;
    const auto h = bytes.subspan(kBmpFileHeaderSize, bmp.headerSize);

    int64_t width, height;
    uint32_t planes, imageSize = 0, colorsUsed = 0;
    size_t entrySize = 4, masks = 0;
    if (bmp.headerSize == kCoreHeaderSize) {
        width = read16(h, 4);
        height = read16(h, 6);
        planes = read16(h, 8);
        bmp.bitCount = static_cast<int>(read16(h, 10));
        entrySize = 3;
    } else if (bmp.headerSize >= kInfoHeaderSize && bmp.headerSize <= kMaxHeaderSize) {
        width = static_cast<int32_t>(read32(h, 4));
        height = static_cast<int32_t>(read32(h, 8));
        planes = read16(h, 12);
        bmp.bitCount = static_cast<int>(read16(h, 14));
        bmp.compression = static_cast<BmpCompression>(read32(h, 16));
        imageSize = read32(h, 20);
        colorsUsed = read32(h, 32);
        if (bmp.compression == BmpCompression::bitfields && bmp.headerSize == kInfoHeaderSize)
            masks = 12;
    } else {
        return std::nullopt;
    }

    bmp.topDown = height < 0;
    if (height < 0) height = -height;
    if (planes != 1 || !validDepth(bmp.bitCount) || width <= 0 || height <= 0) return std::nullopt;
    if (!validCompression(bmp.compression, bmp.bitCount, bmp.topDown)) return std::nullopt;
    if (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) > kBmpPixelLimit)
        return std::nullopt;
    bmp.width = static_cast<int>(width);
    bmp.height = static_cast<int>(height);

    // A table of colorsUsed entries is read whole when given; a palette depth
    // without one has the full table of its depth.
    bmp.colors = colorsUsed;
    if (bmp.colors == 0 && bmp.bitCount <= 8) bmp.colors = 1u << bmp.bitCount;
    const uint64_t infoNeeded = uint64_t{bmp.headerSize} + masks + uint64_t{bmp.colors} * entrySize;
    if (infoNeeded > bmp.infoSize) return std::nullopt;

    if (bmp.compression == BmpCompression::rle8 || bmp.compression == BmpCompression::rle4) {
        // The decoder stops at the image size, so it must be given and lie inside.
        if (imageSize == 0 || imageSize > bmp.pixelSize) return std::nullopt;
    } else {
        const uint64_t stride = (static_cast<uint64_t>(bmp.width) * bmp.bitCount + 31) / 32 * 4;
        if (stride * static_cast<uint64_t>(bmp.height) > bmp.pixelSize) return std::nullopt;
    }
    return bmp;
}

}  // namespace selk
