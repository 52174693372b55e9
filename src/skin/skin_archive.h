#pragma once
// A skin as a set of named files held in memory: read from the program's own
// resource (the built-in skin), from a skin file (a ZIP archive behind the
// four-byte prefix "osk\n") or from a folder whose files are taken as they are.
// The container is walked when the archive is opened; an entry of a skin file is
// decoded when it is first looked up, so entries the skin never reads cost nothing,
// and what all entries together decode to is bounded (kMaxArchiveLength).
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reference_counted.h"
#include "skin/report_budget.h"

namespace selk {

// One file of a skin. Entries are owned by their archive and never move, so the
// pointers and views they hand out stay valid as long as the archive lives.
class SkinArchive;

struct ArchiveEntry {
    ArchiveEntry(std::string storedPath, char separator);
    ArchiveEntry(const ArchiveEntry&) = delete;
    ArchiveEntry& operator=(const ArchiveEntry&) = delete;

    // The entry read before this one: the list runs from the newest to the oldest.
    ArchiveEntry* next = nullptr;
    // The name as stored: the ZIP entry's name, or "folder\file" for a folder skin.
    std::string path;
    // The part of path after its last '/' (ZIP) or '\' (folder): what find() compares.
    std::string_view name;
    // The file's bytes. For a deflated entry what its data really decode to, up to
    // its uncompressed size as far as that is believed (see the container walk);
    // for a stored one its bytes; for a method without decoder zero bytes.
    mutable std::vector<unsigned char> data;

    // An entry of a skin file before its first lookup: where its data lie in the
    // container, their method and the size its header gives.
    struct Packed {
        std::span<const unsigned char> bytes;
        unsigned method = 0;
        size_t uncompressed = 0;
    };
    mutable std::optional<Packed> packed;
    // The archive that decodes a packed entry at its first use.
    const SkinArchive* owner = nullptr;

    uint32_t length() const { return static_cast<uint32_t>(unpacked().size()); }
    std::span<const unsigned char> bytes() const { return unpacked(); }
    std::string_view text() const {
        const std::vector<unsigned char>& d = unpacked();
        return {reinterpret_cast<const char*>(d.data()), d.size()};
    }
    const std::vector<unsigned char>& unpacked() const;
};

class SkinArchive : public RefCounted<SkinArchive> {
public:
    // A skin file or a skin folder. A path that does not exist or cannot be read
    // whole gives an empty archive without a name (hasName() false); no message.
    static std::unique_ptr<SkinArchive> openPath(std::string_view path);
    // The RCDATA resource with the given number of the program (the built-in skin is
    // kBuiltinSkinResource). Named ""; empty when the resource is missing.
    static std::unique_ptr<SkinArchive> openResource(int number);
    // A container already in memory (a copy is kept), named "".
    static std::unique_ptr<SkinArchive> openContainer(std::span<const unsigned char> bytes);

    SkinArchive() = default;
    ~SkinArchive();
    SkinArchive(const SkinArchive&) = delete;
    SkinArchive& operator=(const SkinArchive&) = delete;

    // Release destroys the archive at a count of 0, so only call it on an archive
    // released from its unique_ptr.

    // The newest entry whose base name equals name, ASCII case-insensitively; of two
    // entries with the same name the later one in the file. A name with a folder part
    // ("Arbor/main.bmp") never matches. nullptr when there is none.
    const ArchiveEntry* find(std::string_view name) const;
    // Head of the entry list (the entry read last); follow ArchiveEntry::next. Every
    // entry is decoded first (within the archive's bound): for tools and tests.
    const ArchiveEntry* entries() const;

    void setName(std::string_view text);
    const std::string& name() const { return name_; }
    bool hasName() const { return hasName_; }
    // False when opening failed or the container walk met a record it does not know.
    // The entries read before that stay usable.
    bool ok() const { return ok_; }
    std::span<const unsigned char> raw() const { return raw_; }

    // Used by the sources while the archive is being filled: a new entry of size
    // zero bytes at the head of the list; nullptr when that much memory is not there.
    ArchiveEntry* addEntry(std::string path, char separator, size_t size);
    // An entry of a skin file, decoded at its first lookup; nullptr without memory.
    ArchiveEntry* addPacked(std::string path, ArchiveEntry::Packed packed);
    // The message boxes of this skin file: its walk and the decoding of its entries.
    ReportBudget& reports() const { return reports_; }

    // Decodes a packed entry of this archive (within the archive's bound).
    void unpack(const ArchiveEntry& entry) const;

private:
    static std::unique_ptr<SkinArchive> fromRaw(std::vector<unsigned char> raw);

    std::vector<std::unique_ptr<ArchiveEntry>> owned_;
    ArchiveEntry* head_ = nullptr;
    std::string name_;
    bool hasName_ = false;
    bool ok_ = false;
    std::vector<unsigned char> raw_;
    mutable ReportBudget reports_;
    mutable size_t unpacked_ = 0;   // bytes the entries of the container hold so far
};

}  // namespace selk
