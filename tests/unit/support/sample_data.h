#pragma once
// Data to compress in the inflate tests and benchmark, and zlib as the compressor
// whose output our decoder must read back.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace selk::testing {

using Bytes = std::vector<unsigned char>;

Bytes randomBytes(size_t size, uint32_t seed);
// Text built from a fixed vocabulary with word frequencies falling off as in
// natural language, with punctuation and line breaks.
Bytes sampleText(size_t size, uint32_t seed);
// The pixel rows of a 24-bit bottom-up bitmap (rows padded to 4 bytes): flat
// panels, gradients, bevel lines and a little noise, like skin art.
Bytes bitmapPixels(int width, int height, uint32_t seed);

inline std::span<const unsigned char> asBytes(const std::string& s) {
    return {reinterpret_cast<const unsigned char*>(s.data()), s.size()};
}

// A raw deflate stream (no zlib header) of data from zlib. flushEvery > 0 feeds the
// data in pieces of that size with the given flush after each piece.
Bytes zlibDeflateRaw(std::span<const unsigned char> data, int level, int strategy = 0,
                     size_t flushEvery = 0, int flush = 0);

}  // namespace selk::testing
