#include "platform/native/posix_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace selk {
namespace {

struct StdioFile final : File {
    std::FILE* f;
    explicit StdioFile(std::FILE* file) : f(file) {}
    ~StdioFile() override { std::fclose(f); }
    size_t read(char* buffer, size_t size) override { return std::fread(buffer, 1, size, f); }
    bool write(std::string_view bytes) override {
        return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    }
    bool flush() override { return std::fflush(f) == 0 && fsync(fileno(f)) == 0; }
};

const char* modeText(FileMode mode) {
    switch (mode) {
    case FileMode::read: return "rb";
    case FileMode::update: return "r+b";
    case FileMode::create: return "wb";
    case FileMode::append: return "ab";
    }
    return "rb";
}

}  // namespace

std::unique_ptr<File> PosixFiles::open(std::string_view path, FileMode mode) {
    std::FILE* f = std::fopen(std::string(path).c_str(), modeText(mode));
    if (!f) return nullptr;
    return std::make_unique<StdioFile>(f);
}

bool PosixFiles::replace(std::string_view from, std::string_view to) {
    return std::rename(std::string(from).c_str(), std::string(to).c_str()) == 0;
}

bool PosixFiles::remove(std::string_view path) { return std::remove(std::string(path).c_str()) == 0; }

bool PosixFiles::createDirectory(std::string_view path) {
    return mkdir(std::string(path).c_str(), 0777) == 0;
}

}  // namespace selk
