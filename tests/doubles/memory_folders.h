#pragma once
#include "doubles/memory_platform.h"
#include "platform/folders.h"

namespace selk {

// The folders of a MemoryFiles: its directories set, and its files and directories
// whose path is the folder, a separator ('\' or '/') and a name without one.
struct MemoryFolders final : Folders {
    explicit MemoryFolders(MemoryFiles& f) : files(f) {}
    MemoryFiles& files;

    PathKind kind(std::string_view path) override;
    std::vector<FolderEntry> list(std::string_view folder) override;
};

}  // namespace selk
