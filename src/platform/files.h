#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace selk {

// Paths are UTF-8 everywhere in the program; the Windows side opens them with
// the wide API so that any name the user can see can be opened.
enum class FileMode {
    read,        // existing file, read only
    update,      // existing file, read and write ("r+b"); fails on a read-only file
    create,      // create or truncate, write only
    append,      // create if missing, write at the end
};

struct File {
    virtual ~File() = default;
    // Bytes read; 0 at the end of the file or on error.
    virtual size_t read(char* buffer, size_t size) = 0;
    // False when not every byte was written.
    virtual bool write(std::string_view bytes) = 0;
    // Pushes buffered bytes to the disk; false on failure.
    virtual bool flush() = 0;
};

struct Files {
    virtual ~Files() = default;
    virtual std::unique_ptr<File> open(std::string_view path, FileMode mode) = 0;
    // Moves from over to, replacing to in one step; on failure to is untouched.
    virtual bool replace(std::string_view from, std::string_view to) = 0;
    virtual bool remove(std::string_view path) = 0;
    virtual bool createDirectory(std::string_view path) = 0;
};

// The whole content of a file opened with the given mode, or nothing when it does not open.
std::optional<std::string> readWholeFile(Files& files, std::string_view path, FileMode mode);

}  // namespace selk
