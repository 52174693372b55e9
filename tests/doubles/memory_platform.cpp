#include "doubles/memory_platform.h"

#include <algorithm>

namespace selk {
namespace {

struct MemoryFile final : File {
    MemoryFiles& owner;
    std::string path;
    size_t position = 0;
    MemoryFile(MemoryFiles& files, std::string p) : owner(files), path(std::move(p)) {}
    size_t read(char* buffer, size_t size) override {
        const std::string& data = owner.content[path];
        size_t n = std::min(size, data.size() - std::min(position, data.size()));
        std::copy_n(data.data() + position, n, buffer);
        position += n;
        return n;
    }
    bool write(std::string_view bytes) override {
        if (owner.failWrites) return false;
        owner.content[path].append(bytes);
        return true;
    }
    bool flush() override { return !owner.failWrites; }
};

}  // namespace

std::unique_ptr<File> MemoryFiles::open(std::string_view p, FileMode mode) {
    std::string path(p);
    bool exists = content.count(path) != 0;
    bool locked = readOnly.count(path) != 0;
    switch (mode) {
    case FileMode::read:
        if (!exists) return nullptr;
        break;
    case FileMode::update:
        if (!exists || locked) return nullptr;
        break;
    case FileMode::create:
        if (locked) return nullptr;
        content[path].clear();
        break;
    case FileMode::append:
        if (locked) return nullptr;
        content[path];
        break;
    }
    return std::make_unique<MemoryFile>(*this, path);
}

bool MemoryFiles::replace(std::string_view from, std::string_view to) {
    auto it = content.find(std::string(from));
    if (it == content.end() || readOnly.count(std::string(to))) return false;
    content[std::string(to)] = std::move(it->second);
    content.erase(std::string(from));
    return true;
}

bool MemoryFiles::remove(std::string_view path) { return content.erase(std::string(path)) != 0; }

bool MemoryFiles::createDirectory(std::string_view path) {
    return directories.insert(std::string(path)).second;
}

ScopedPlatform::ScopedPlatform(Platform replacement) : saved_(platform()) {
    Platform& p = platform();
    if (replacement.clock) p.clock = replacement.clock;
    if (replacement.codePages) p.codePages = replacement.codePages;
    if (replacement.files) p.files = replacement.files;
    if (replacement.resources) p.resources = replacement.resources;
    if (replacement.messageBoxes) p.messageBoxes = replacement.messageBoxes;
    if (replacement.folders) p.folders = replacement.folders;
    if (replacement.crypto) p.crypto = replacement.crypto;
}

ScopedPlatform::~ScopedPlatform() { platform() = saved_; }

}  // namespace selk
