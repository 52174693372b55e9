// A skin file is a ZIP archive behind the four bytes "osk\n", read record by record
// from the front: every local file header gives an entry, the central directory and
// the end record are stepped over. Sizes and CRCs in the central directory are never
// consulted, so a skin whose CRCs are wrong still loads.
#include "skin/container_walk.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "skin/inflate.h"
#include "skin/report_budget.h"
#include "skin/skin_archive.h"

namespace selk {
namespace {

constexpr uint32_t kSkinPrefix = 0x0A6B736F;  // "osk\n" read little-endian
constexpr uint32_t kLocalHeader = 0x04034B50;
constexpr uint32_t kCentralHeader = 0x02014B50;
constexpr uint32_t kEndRecord = 0x06054B50;

constexpr size_t kSignatureSize = 4;
constexpr size_t kLocalHeaderSize = 30;
constexpr size_t kCentralHeaderSize = 46;
constexpr size_t kEndRecordSize = 22;

constexpr unsigned kStored = 0;
constexpr unsigned kImploded = 6;
constexpr unsigned kDeflated = 8;

struct Walk {
    std::span<const unsigned char> raw;
    size_t pos = 0;
    SkinArchive& archive;
    ReportBudget& reports;  // the archive's: shared by the walk and the decoding of every entry

    // True when size bytes from pos lie inside the container.
    bool fits(size_t size) const { return size <= raw.size() - pos; }
    unsigned u16(size_t offset) const { return raw[pos + offset] | raw[pos + offset + 1] << 8; }
    uint32_t u32(size_t offset) const { return u16(offset) | static_cast<uint32_t>(u16(offset + 2)) << 16; }
};

// Each handler moves pos past its record; false when the record runs past the end.
using RecordHandler = bool (*)(Walk&);

bool skinPrefix(Walk& w) {
    w.pos += kSignatureSize;
    return true;
}

// Name, extra field and file comment follow the 46 bytes; nothing of it is used.
bool centralHeader(Walk& w) {
    if (!w.fits(kCentralHeaderSize)) return false;
    const size_t size = kCentralHeaderSize + w.u16(28) + w.u16(30) + w.u16(32);
    if (!w.fits(size)) return false;
    w.pos += size;
    return true;
}

bool endRecord(Walk& w) {
    if (!w.fits(kEndRecordSize)) return false;
    const size_t size = kEndRecordSize + w.u16(20);
    if (!w.fits(size)) return false;
    w.pos += size;
    return true;
}

// How many bytes an entry gets: its uncompressed size, believed only as far as its
// compressed data can produce.
size_t believedLength(unsigned method, size_t uncompressed, size_t compressed) {
    const size_t possible = method == kStored ? compressed : compressed * kMaxDeflateRatio + kDeflateSlack;
    return std::min({uncompressed, possible, kMaxEntryLength});
}

// A deflated entry is decoded into a buffer that starts small and is doubled (the
// stream decoded again) while the stream goes on past it, so what it holds follows
// what the stream really produces, not the size its header claims. Trial runs are
// silent; a stream with faults is decoded once more at its final size to say so.
void inflateGrowing(std::span<const unsigned char> packed, size_t limit, std::vector<unsigned char>& data,
                    ReportBudget& reports) {
    constexpr size_t kFirstTry = size_t{64} << 10;
    size_t size = std::min(limit, kFirstTry);
    for (;;) {
        data.assign(size, 0);
        ReportBudget quiet(ReportBudget::quiet);
        InflateResult result = inflate(packed, data, quiet);
        if (result.end == InflateEnd::outputFull && size < limit) {
            size = std::min(limit, size * 2);
            continue;
        }
        if (result.errors > 0) {
            std::fill(data.begin(), data.end(), 0);
            result = inflate(packed, data, reports);
        }
        data.resize(result.produced);
        data.shrink_to_fit();
        return;
    }
}

}  // namespace

void unpackEntry(const ArchiveEntry& entry, size_t limit, ReportBudget& reports) {
    if (!entry.packed) return;
    const ArchiveEntry::Packed packed = *entry.packed;
    entry.packed.reset();
    const size_t length = std::min(believedLength(packed.method, packed.uncompressed, packed.bytes.size()), limit);
    try {
        switch (packed.method) {
        case kStored:
            entry.data.assign(packed.bytes.begin(), packed.bytes.begin() + static_cast<std::ptrdiff_t>(length));
            break;
        case kDeflated: inflateGrowing(packed.bytes, length, entry.data, reports); break;
        // No decoder for imploded entries (silently) nor for other methods (said
        // by the walk): zero bytes.
        default: entry.data.assign(length, 0); break;
        }
    } catch (const std::bad_alloc&) {
        entry.data.clear();
        entry.data.shrink_to_fit();
    }
}

namespace {

bool localHeader(Walk& w) {
    if (!w.fits(kLocalHeaderSize)) return false;
    const unsigned method = w.u16(8);
    const size_t compressed = w.u32(18);
    const size_t uncompressed = w.u32(22);
    const size_t nameLength = w.u16(26);
    const size_t dataOffset = kLocalHeaderSize + nameLength + w.u16(28);
    if (!w.fits(dataOffset) || compressed > w.raw.size() - w.pos - dataOffset) return false;

    const char* name = reinterpret_cast<const char*>(w.raw.data() + w.pos + kLocalHeaderSize);
    // The name is kept as a terminated text: a NUL inside it ends it.
    std::string path(name, std::find(name, name + nameLength, '\0'));
    auto data = w.raw.subspan(w.pos + dataOffset, compressed);
    if (method != kStored && method != kDeflated && method != kImploded)
        w.reports.show("unsupported method", "error reading archive");
    // Decoded at its first lookup. Without the memory for it the entry is left out;
    // the walk goes on.
    w.archive.addPacked(std::move(path), ArchiveEntry::Packed{data, method, uncompressed});
    w.pos += dataOffset + compressed;
    return true;
}

struct Record {
    uint32_t signature;
    RecordHandler handler;
};

constexpr Record kRecords[] = {
    {kSkinPrefix, skinPrefix},      // accepted at any record boundary
    {kLocalHeader, localHeader},
    {kCentralHeader, centralHeader},
    {kEndRecord, endRecord},
};

RecordHandler handlerAt(const Walk& w) {
    if (!w.fits(kSignatureSize)) return nullptr;
    const uint32_t signature = w.u32(0);
    for (const Record& r : kRecords)
        if (r.signature == signature) return r.handler;
    return nullptr;
}

}  // namespace

bool walkContainer(std::span<const unsigned char> raw, SkinArchive& archive) {
    Walk w{raw, 0, archive, archive.reports()};
    while (w.pos < raw.size()) {
        RecordHandler handler = handlerAt(w);
        if (!handler || !handler(w)) {
            w.reports.show("Wrong File Format", "Error");
            return false;
        }
    }
    return true;
}

}  // namespace selk
