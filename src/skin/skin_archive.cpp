#include "skin/skin_archive.h"

#include <algorithm>
#include <new>

#include "platform/platform.h"
#include "skin/container_walk.h"
#include "skin/folder_source.h"

namespace selk {
namespace {

bool equalsAsciiCaseless(std::string_view a, std::string_view b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

const std::vector<unsigned char>& ArchiveEntry::unpacked() const {
    if (packed && owner) owner->unpack(*this);
    return data;
}

ArchiveEntry::ArchiveEntry(std::string storedPath, char separator) : path(std::move(storedPath)) {
    size_t cut = path.rfind(separator);
    name = std::string_view(path).substr(cut == std::string::npos ? 0 : cut + 1);
}

SkinArchive::~SkinArchive() = default;

std::unique_ptr<SkinArchive> SkinArchive::fromRaw(std::vector<unsigned char> raw) {
    auto archive = std::make_unique<SkinArchive>();
    archive->raw_ = std::move(raw);
    archive->ok_ = walkContainer(archive->raw_, *archive);
    return archive;
}

std::unique_ptr<SkinArchive> SkinArchive::openPath(std::string_view path) {
    Platform& p = platform();
    PathKind kind = p.folders ? p.folders->kind(path) : PathKind::file;
    if (kind == PathKind::missing) return std::make_unique<SkinArchive>();
    if (kind == PathKind::folder) {
        auto archive = std::make_unique<SkinArchive>();
        archive->setName(path);
        readFolder(path, *archive);
        archive->ok_ = true;
        return archive;
    }
    std::optional<std::string> content;
    try {
        content = readWholeFile(*p.files, path, FileMode::read);
    } catch (const std::bad_alloc&) {
        content.reset();  // a file too big to hold: as if it could not be read
    }
    if (!content) return std::make_unique<SkinArchive>();
    auto archive = fromRaw(std::vector<unsigned char>(content->begin(), content->end()));
    archive->setName(path);
    return archive;
}

std::unique_ptr<SkinArchive> SkinArchive::openResource(int number) {
    std::span<const unsigned char> bytes;
    if (platform().resources) bytes = platform().resources->rcdata(number);
    if (bytes.empty()) {
        auto archive = std::make_unique<SkinArchive>();
        archive->setName("");
        return archive;
    }
    return openContainer(bytes);
}

std::unique_ptr<SkinArchive> SkinArchive::openContainer(std::span<const unsigned char> bytes) {
    auto archive = fromRaw(std::vector<unsigned char>(bytes.begin(), bytes.end()));
    archive->setName("");
    return archive;
}

const ArchiveEntry* SkinArchive::find(std::string_view name) const {
    for (const ArchiveEntry* e = head_; e; e = e->next)
        if (equalsAsciiCaseless(e->name, name)) {
            unpack(*e);
            return e;
        }
    return nullptr;
}

const ArchiveEntry* SkinArchive::entries() const {
    for (const ArchiveEntry* e = head_; e; e = e->next) unpack(*e);
    return head_;
}

// An entry gets what is left of the archive's bound, at most its own.
void SkinArchive::unpack(const ArchiveEntry& entry) const {
    if (!entry.packed) return;
    unpackEntry(entry, std::min(kMaxEntryLength, kMaxArchiveLength - unpacked_), reports_);
    unpacked_ += entry.data.size();
}

ArchiveEntry* SkinArchive::addPacked(std::string path, ArchiveEntry::Packed packed) {
    ArchiveEntry* entry = addEntry(std::move(path), '/', 0);
    if (entry) {
        entry->packed = packed;
        entry->owner = this;
    }
    return entry;
}

void SkinArchive::setName(std::string_view text) {
    name_ = text;
    hasName_ = true;
}

ArchiveEntry* SkinArchive::addEntry(std::string path, char separator, size_t size) {
    try {
        auto entry = std::make_unique<ArchiveEntry>(std::move(path), separator);
        entry->data.resize(size);
        owned_.push_back(std::move(entry));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    ArchiveEntry* entry = owned_.back().get();
    entry->next = head_;
    head_ = entry;
    return entry;
}

}  // namespace selk
