#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace selk {

enum class PathKind { missing, file, folder };

struct FolderEntry {
    std::string name;  // UTF-8, without the folder part
    bool folder = false;
};

// What the core needs of folders: whether a path is a file or a folder, and the
// names in one folder (not its sub-folders' contents).
struct Folders {
    virtual ~Folders() = default;
    virtual PathKind kind(std::string_view path) = 0;
    // Everything directly in the folder, in the order the system lists it ("." and
    // ".." may be among them, as folders); empty when it cannot be listed.
    virtual std::vector<FolderEntry> list(std::string_view folder) = 0;
};

}  // namespace selk
