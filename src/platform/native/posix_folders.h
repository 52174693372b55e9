#pragma once
#include "platform/folders.h"

namespace selk {

// Folders through stat and opendir, for the native build.
struct PosixFolders final : Folders {
    PathKind kind(std::string_view path) override;
    std::vector<FolderEntry> list(std::string_view folder) override;
};

}  // namespace selk
