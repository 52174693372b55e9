#pragma once
// A skin as a set of named files held in memory: read from the program's own
// resource (the built-in skin), from a skin file (a ZIP archive behind the
// four-byte prefix "osk\n") or from a folder whose files are taken as they are.
// Everything is read and decoded when the archive is opened; it is read-only
// afterwards.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/reference_counted.h"

namespace selk {

// One file of a skin. Entries are owned by their archive and never move, so the
// pointers and views they hand out stay valid as long as the archive lives.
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
    // The file's bytes, zero-filled before anything was decoded into them; as many
    // as the entry's uncompressed size (see the container walk for how far that
    // size is believed).
    std::vector<unsigned char> data;

    uint32_t length() const { return static_cast<uint32_t>(data.size()); }
    std::span<const unsigned char> bytes() const { return data; }
    std::string_view text() const {
        return {reinterpret_cast<const char*>(data.data()), data.size()};
    }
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
    // Head of the entry list (the entry read last); follow ArchiveEntry::next.
    const ArchiveEntry* entries() const { return head_; }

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

private:
    static std::unique_ptr<SkinArchive> fromRaw(std::vector<unsigned char> raw);

    std::vector<std::unique_ptr<ArchiveEntry>> owned_;
    ArchiveEntry* head_ = nullptr;
    std::string name_;
    bool hasName_ = false;
    bool ok_ = false;
    std::vector<unsigned char> raw_;
};

}  // namespace selk
