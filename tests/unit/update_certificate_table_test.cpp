// The certificate table a downloaded program may carry: only the form signing
// tools write passes, one entry that ends the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "update/certificate_table.h"

namespace selk {
namespace {

using Bytes = std::vector<uint8_t>;

void put32(Bytes& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void put16(Bytes& b, size_t at, uint16_t v) {
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

struct Table {
    uint32_t signature = 1203;    // the DER signature's whole length
    uint32_t length = 8 + 1203;   // the entry's dwLength: its header and what follows
    uint32_t padding = 5;         // bytes after the entry up to the table's end
    int64_t sizeChange = 0;       // the directory's size against length + padding
    uint16_t revision = 0x0200, type = 0x0002;
    uint8_t paddingByte = 0;      // the bytes after the entry
    uint8_t filler = 0x41;        // the bytes inside the entry after the signature
    Bytes after;                  // bytes after the table
    uint16_t magic = 0x20B;
};

// A PE32+ (or PE32) image of headers and a section's worth of bytes, then the table.
Bytes program(const Table& t) {
    constexpr size_t pe = 0x80, image = 0x400;
    const size_t optional = pe + 24;
    const size_t count = optional + (t.magic == 0x20B ? 108 : 92);
    Bytes b(image, 0x90);
    b[0] = 'M';
    b[1] = 'Z';
    put32(b, 0x3C, pe);
    put32(b, pe, 0x00004550);
    put16(b, optional, t.magic);
    put32(b, count, 16);
    for (size_t at = count + 4; at < count + 4 + 16 * 8; ++at) b[at] = 0;
    const size_t offset = b.size();
    b.resize(offset + t.length + t.padding, t.paddingByte);
    put32(b, offset, t.length);
    put16(b, offset + 4, t.revision);
    put16(b, offset + 6, t.type);
    // A SEQUENCE with a two-byte length, its content filled with 0x30.
    const size_t content = t.signature - 4;
    b[offset + 8] = 0x30;
    b[offset + 9] = 0x82;
    b[offset + 10] = static_cast<uint8_t>(content >> 8);
    b[offset + 11] = static_cast<uint8_t>(content);
    for (size_t at = offset + 12; at < offset + 8 + t.signature && at < b.size(); ++at) b[at] = 0x30;
    for (size_t at = offset + 8 + t.signature; at < offset + t.length && at < b.size(); ++at) b[at] = t.filler;
    put32(b, count + 4 + 4 * 8, static_cast<uint32_t>(offset));
    put32(b, count + 4 + 4 * 8 + 4, static_cast<uint32_t>(t.length + t.padding + t.sizeChange));
    b.insert(b.end(), t.after.begin(), t.after.end());
    return b;
}

TEST(UpdateCertificateTable, OnlyOneEntryThatEndsTheFilePasses) {
    using Change = void (*)(Table&);
    struct Case { const char* description; Change change; bool passes; } cases[] = {
        {"one entry padded to 8", [](Table&) {}, true},
        {"one entry of a length already a multiple of 8", [](Table& t) { t.signature = 1200, t.length = 1208, t.padding = 0; }, true},
        {"dwLength counting the zero padding", [](Table& t) { t.length = 8 + 1208, t.padding = 0, t.filler = 0; }, true},
        {"a PE32 image", [](Table& t) { t.magic = 0x10B; }, true},
        // Foreign bytes hidden in the table, the entry and the directory enlarged over them.
        {"the entry and the directory enlarged together", [](Table& t) { t.length += 4800; }, false},
        {"the directory larger than the entry", [](Table& t) { t.padding += 4800; }, false},
        {"padding that is not zero", [](Table& t) { t.paddingByte = 0x41; }, false},
        {"the directory smaller than the entry", [](Table& t) { t.sizeChange = -8; }, false},
        {"bytes after the table", [](Table& t) { t.after = Bytes(16, 0); }, false},
        {"a second entry", [](Table& t) { t.padding += 1216; }, false},
        {"another revision", [](Table& t) { t.revision = 0x0100; }, false},
        {"another certificate type", [](Table& t) { t.type = 0x0001; }, false},
        {"a signature longer than its entry", [](Table& t) { t.signature = 1300; }, false},
        {"an entry shorter than its header", [](Table& t) { t.length = 4, t.padding = 4; }, false},
    };
    for (const Case& c : cases) {
        Table table;
        c.change(table);
        EXPECT_EQ(hasSoleCertificateTable(program(table)), c.passes) << c.description;
    }
}

TEST(UpdateCertificateTable, FilesThatAreNoSignedProgramFail) {
    Bytes unsigned_ = program({});
    unsigned_.resize(0x400);
    put32(unsigned_, 0x80 + 24 + 108 + 4 + 32, 0);
    put32(unsigned_, 0x80 + 24 + 108 + 4 + 36, 0);
    EXPECT_FALSE(hasSoleCertificateTable(unsigned_));
    EXPECT_FALSE(hasSoleCertificateTable(Bytes{}));
    EXPECT_FALSE(hasSoleCertificateTable(Bytes{'M', 'Z'}));
    Bytes text = {'v', 'e', 'r', 's', 'i', 'o', 'n', '=', '2'};
    text.resize(0x100, ' ');
    EXPECT_FALSE(hasSoleCertificateTable(text));
    // A table that points past the end, and an image whose directories stop before it.
    Bytes past = program({});
    past.resize(past.size() - 100);
    EXPECT_FALSE(hasSoleCertificateTable(past));
    Bytes few = program({});
    put32(few, 0x80 + 24 + 108, 4);
    EXPECT_FALSE(hasSoleCertificateTable(few));
    // A header offset far beyond the file.
    Bytes far = program({});
    put32(far, 0x3C, 0xFFFFFFF0);
    EXPECT_FALSE(hasSoleCertificateTable(far));
}

}  // namespace
}  // namespace selk
