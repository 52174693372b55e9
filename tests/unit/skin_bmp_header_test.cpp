// The checks a skin bitmap passes before the platform decodes it. The sound files
// are written by ImageMagick (fuzz/corpus/skin_bmp_fuzz, the fuzzer's seeds).
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "skin/bmp_header.h"

namespace selk {
namespace {

// Loads one seed file as raw bytes, so each test can cut or damage its own copy. The path is
// relative, so the tests must run from the directory that holds fuzz/. A file that cannot be
// opened gives an empty vector, not an error.
std::vector<unsigned char> seed(const char* name) {
    std::ifstream in(std::string("fuzz/corpus/skin_bmp_fuzz/") + name, std::ios::binary);
    // The stream buffer iterator takes every byte as it is, where formatted extraction would skip
    // bytes that look like white space.
    return {std::istreambuf_iterator<char>(in), {}};
}

// What checkBmp must report for each seed. Compression is a column of its own because the file
// name does not settle it: pal8.bmp is stored as rle8, pal4.bmp as rgb.
struct Sound {
    const char* file;
    int width, height, bits;
    BmpCompression compression;
} const kSound[] = {
    {"rgb24.bmp", 7, 5, 24, BmpCompression::rgb},
    {"pal4.bmp", 9, 4, 4, BmpCompression::rgb},
    {"pal8.bmp", 6, 3, 8, BmpCompression::rle8},
    {"rle8.bmp", 8, 6, 8, BmpCompression::rle8},
    {"mono1.bmp", 13, 3, 1, BmpCompression::rgb},
    {"core24.bmp", 5, 5, 24, BmpCompression::rgb},
    {"argb32.bmp", 4, 3, 32, BmpCompression::bitfields},
};

TEST(CheckBmp, AcceptsWhatAnImageToolWrites) {
    for (const Sound& s : kSound) {
        const auto bytes = seed(s.file);
        // Keeps a seed that could not be read from looking like a bitmap that checkBmp refused.
        ASSERT_FALSE(bytes.empty()) << s.file;
        const auto layout = checkBmp(bytes);
        ASSERT_TRUE(layout) << s.file;
        EXPECT_EQ(layout->width, s.width) << s.file;
        EXPECT_EQ(layout->height, s.height) << s.file;
        EXPECT_EQ(layout->bitCount, s.bits) << s.file;
        EXPECT_EQ(layout->compression, s.compression) << s.file;
        // The pixel data must end exactly at the end of the file. For rgb24.bmp a row is 7 * 3 =
        // 21 bytes, padded to 24, so five rows make 120 bytes after the pixel offset.
        EXPECT_EQ(layout->pixelOffset + layout->pixelSize, bytes.size()) << s.file;
    }
}

TEST(CheckBmp, RefusesEveryTruncatedCopy) {
    for (const Sound& s : kSound) {
        const auto bytes = seed(s.file);
        // Runs from the empty prefix to one byte short of the whole file. The full length is left
        // out because that copy is valid.
        for (size_t n = 0; n < bytes.size(); ++n)
            ASSERT_FALSE(checkBmp(std::span(bytes).first(n))) << s.file << " cut to " << n;
    }
}

// Overwrites four bytes at offset at in little-endian order, as BMP stores its fields: 1000
// becomes E8 03 00 00. Nothing is bounds-checked, so at + 3 must lie inside b.
void put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
// Two-byte form of put32. Planes (offset 26) and depth (offset 28) are neighbours, so a four-byte
// write to the first would also change the second.
void put16(std::vector<unsigned char>& b, size_t at, uint16_t v) {
    b[at] = static_cast<unsigned char>(v);
    b[at + 1] = static_cast<unsigned char>(v >> 8);
}

// Each case starts from an accepted seed and spoils one property, so a refusal points to that
// property. Several values sit just past a limit: a sixth row in rgb24.bmp needs 24 bytes the file
// lacks, and pixel offset 25 is one short of the 14 + 12 bytes of file and core header.
TEST(CheckBmp, RefusesHeadersThatLieAboutTheEntry) {
    struct Case {
        const char* description;
        const char* file;
        // A plain function pointer is enough because the lambdas capture nothing. Their auto&
        // parameter becomes the vector type on conversion.
        void (*damage)(std::vector<unsigned char>&);
    } cases[] = {
        {"pixel offset past the end", "rgb24.bmp", [](auto& b) { put32(b, 10, 1000); }},
        {"pixel offset inside the file header", "rgb24.bmp", [](auto& b) { put32(b, 10, 10); }},
        {"header runs past the pixel offset", "rgb24.bmp", [](auto& b) { put32(b, 14, 124); }},
        {"unknown header size", "rgb24.bmp", [](auto& b) { put32(b, 14, 41); }},
        {"width 0", "rgb24.bmp", [](auto& b) { put32(b, 18, 0); }},
        {"negative width", "rgb24.bmp", [](auto& b) { put32(b, 18, 0xFFFFFFF0); }},
        {"height 0", "rgb24.bmp", [](auto& b) { put32(b, 22, 0); }},
        {"rows past the end", "rgb24.bmp", [](auto& b) { put32(b, 22, 6); }},
        {"huge 1-bit image", "mono1.bmp",
         [](auto& b) { put32(b, 18, 100000); put32(b, 22, 100000); }},
        {"two planes", "rgb24.bmp", [](auto& b) { put16(b, 26, 2); }},
        {"depth 3", "rgb24.bmp", [](auto& b) { put16(b, 28, 3); }},
        {"JPEG inside", "rgb24.bmp", [](auto& b) { put32(b, 30, 4); }},
        {"bit fields on 24 bits", "rgb24.bmp", [](auto& b) { put32(b, 30, 3); }},
        {"colour table past the pixel offset", "pal4.bmp", [](auto& b) { put32(b, 46, 17); }},
        {"colour count overflowing", "pal4.bmp", [](auto& b) { put32(b, 46, 0xFFFFFFFF); }},
        {"RLE without image size", "rle8.bmp", [](auto& b) { put32(b, 34, 0); }},
        {"RLE image size past the end", "rle8.bmp", [](auto& b) { put32(b, 34, 27); }},
        {"RLE top-down", "rle8.bmp", [](auto& b) { put32(b, 22, static_cast<uint32_t>(-6)); }},
        {"core header past the pixel offset", "core24.bmp", [](auto& b) { put32(b, 10, 25); }},
    };
    for (const Case& c : cases) {
        // Loaded anew for each case, since damage changes the bytes in place and would otherwise
        // add up from case to case.
        auto bytes = seed(c.file);
        c.damage(bytes);
        EXPECT_FALSE(checkBmp(bytes)) << c.description;
    }
}

// A negative height marks rows stored from the top down. checkBmp must report the size as a
// positive height and the direction in topDown. This holds for uncompressed data; the same change
// to rle8.bmp is refused above.
TEST(CheckBmp, TopDownRowsAreAccepted) {
    auto bytes = seed("rgb24.bmp");
    // Stores -5 as 0xFFFFFFFB. The row count stays five, so the pixel data still fits the file.
    put32(bytes, 22, static_cast<uint32_t>(-5));
    const auto layout = checkBmp(bytes);
    ASSERT_TRUE(layout);
    EXPECT_TRUE(layout->topDown);
    EXPECT_EQ(layout->height, 5);
}

}  // namespace
}  // namespace selk
