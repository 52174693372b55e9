#include "support/stored_zip.h"

#include <zlib.h>

#include <cstdint>

namespace selk::testing {
namespace {

void put16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8 & 0xFF);
}

void put32(std::string& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

}  // namespace

std::string storedZip(const ZipFiles& files, bool prefix) {
    std::string out = prefix ? "osk\n" : "";
    std::string directory;
    for (const auto& [name, content] : files) {
        const uint32_t offset = static_cast<uint32_t>(out.size());
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(content.data()), static_cast<uInt>(content.size())));
        const auto size = static_cast<uint32_t>(content.size());
        const auto nameLength = static_cast<uint32_t>(name.size());
        put32(out, 0x04034B50);
        put16(out, 10);           // version needed
        put16(out, 0);            // flags
        put16(out, 0);            // stored
        put32(out, 0);            // time, date
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, nameLength);
        put16(out, 0);
        out += name;
        out += content;

        put32(directory, 0x02014B50);
        put16(directory, 20);
        put16(directory, 10);
        put16(directory, 0);
        put16(directory, 0);
        put32(directory, 0);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, nameLength);
        put16(directory, 0);      // extra
        put16(directory, 0);      // comment
        put16(directory, 0);      // disk
        put16(directory, 0);      // internal attributes
        put32(directory, 0);      // external attributes
        put32(directory, offset);
        directory += name;
    }
    const uint32_t directoryOffset = static_cast<uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(files.size()));
    put16(out, static_cast<uint32_t>(files.size()));
    put32(out, static_cast<uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

}  // namespace selk::testing
