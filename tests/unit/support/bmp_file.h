#pragma once
// A 24-bit bottom-up BMP file for tests and benchmarks, from a function giving the
// colour of each pixel (red + green * 256 + blue * 65536, top row first). Header
// only, so that the Win32 tests can use it too.
#include <cstdint>
#include <functional>
#include <vector>

namespace selk::testing {

inline std::vector<unsigned char> bmpFile(int width, int height,
                                          const std::function<uint32_t(int x, int y)>& pixel) {
    const int stride = (width * 3 + 3) / 4 * 4;
    const uint32_t offset = 54, size = offset + static_cast<uint32_t>(stride * height);
    std::vector<unsigned char> b(size, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    b[0] = 'B';
    b[1] = 'M';
    put32(2, size);
    put32(10, offset);
    put32(14, 40);
    put32(18, static_cast<uint32_t>(width));
    put32(22, static_cast<uint32_t>(height));
    put32(26, 1 | 24 << 16);   // one plane, 24 bits
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const uint32_t c = pixel(x, y);
            unsigned char* p = &b[offset + static_cast<size_t>((height - 1 - y) * stride + x * 3)];
            p[0] = static_cast<unsigned char>(c >> 16);
            p[1] = static_cast<unsigned char>(c >> 8);
            p[2] = static_cast<unsigned char>(c);
        }
    return b;
}

}  // namespace selk::testing
