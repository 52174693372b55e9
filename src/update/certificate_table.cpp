#include "update/certificate_table.h"

#include <optional>

namespace selk {
namespace {

constexpr uint16_t kRevision2 = 0x0200;        // WIN_CERT_REVISION_2_0
constexpr uint16_t kSignedData = 0x0002;       // WIN_CERT_TYPE_PKCS_SIGNED_DATA
constexpr uint32_t kEntryHeader = 8;           // dwLength, wRevision, wCertificateType
constexpr uint32_t kSecurityDirectory = 4;     // IMAGE_DIRECTORY_ENTRY_SECURITY

std::optional<uint32_t> read32(std::span<const uint8_t> file, uint64_t at) {
    if (at + 4 > file.size()) return std::nullopt;
    return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
           static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
}

std::optional<uint16_t> read16(std::span<const uint8_t> file, uint64_t at) {
    if (at + 2 > file.size()) return std::nullopt;
    return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

// The length of the DER SEQUENCE (a PKCS #7 signature) at at, with its tag and
// length bytes; none when there is none.
std::optional<uint64_t> derSequenceLength(std::span<const uint8_t> file, uint64_t at) {
    if (at + 2 > file.size() || file[at] != 0x30) return std::nullopt;
    const uint8_t first = file[at + 1];
    if (first < 0x80) return 2 + uint64_t{first};
    const unsigned bytes = first & 0x7F;
    if (bytes == 0 || bytes > 4 || at + 2 + bytes > file.size()) return std::nullopt;
    uint64_t length = 0;
    for (unsigned i = 0; i < bytes; ++i) length = length << 8 | file[at + 2 + i];
    return 2 + bytes + length;
}

}  // namespace

bool hasSoleCertificateTable(std::span<const uint8_t> file) {
    const std::optional<uint32_t> pe = read32(file, 0x3C);
    if (!pe || read32(file, *pe) != 0x00004550u) return false;   // "PE\0\0"
    const uint64_t optional = uint64_t{*pe} + 24;
    const std::optional<uint16_t> magic = read16(file, optional);
    if (magic != 0x10B && magic != 0x20B) return false;
    const uint64_t count = optional + (magic == 0x20B ? 108 : 92);
    const std::optional<uint32_t> directories = read32(file, count);
    if (!directories || *directories <= kSecurityDirectory) return false;
    const uint64_t entry = count + 4 + kSecurityDirectory * 8;
    const std::optional<uint32_t> offset = read32(file, entry), size = read32(file, entry + 4);
    if (!offset || !size || *size < kEntryHeader) return false;
    if (uint64_t{*offset} + *size != file.size()) return false;

    const std::optional<uint32_t> length = read32(file, *offset);
    if (!length || *length < kEntryHeader || *length > *size) return false;
    if (read16(file, uint64_t{*offset} + 4) != kRevision2 || read16(file, uint64_t{*offset} + 6) != kSignedData)
        return false;
    if ((uint64_t{*length} + 7) / 8 * 8 != *size) return false;
    // The entry holds one signature and at most the padding to 8 some tools count
    // in its length: nothing after the signature but zero bytes, fewer than 8.
    const std::optional<uint64_t> signature = derSequenceLength(file, uint64_t{*offset} + kEntryHeader);
    if (!signature || *signature > *length - kEntryHeader || *length - kEntryHeader - *signature >= 8) return false;
    for (uint64_t at = uint64_t{*offset} + kEntryHeader + *signature; at < file.size(); ++at)
        if (file[at] != 0) return false;
    return true;
}

}  // namespace selk
