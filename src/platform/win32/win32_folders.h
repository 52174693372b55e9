#pragma once
#include "platform/folders.h"

namespace selk {

// Folders through GetFileAttributesW and FindFirstFileW/FindNextFileW.
struct Win32Folders final : Folders {
    PathKind kind(std::string_view path) override;
    std::vector<FolderEntry> list(std::string_view folder) override;
};

}  // namespace selk
