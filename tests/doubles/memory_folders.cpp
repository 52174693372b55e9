#include "doubles/memory_folders.h"

namespace selk {
namespace {

// The name of path inside folder, or "" when path is not directly in it.
std::string_view nameIn(std::string_view folder, std::string_view path) {
    if (path.size() <= folder.size() + 1 || path.substr(0, folder.size()) != folder) return {};
    char separator = path[folder.size()];
    if (separator != '\\' && separator != '/') return {};
    std::string_view name = path.substr(folder.size() + 1);
    return name.find_first_of("\\/") == std::string_view::npos ? name : std::string_view{};
}

}  // namespace

PathKind MemoryFolders::kind(std::string_view path) {
    if (files.directories.count(std::string(path))) return PathKind::folder;
    if (files.content.count(std::string(path))) return PathKind::file;
    return PathKind::missing;
}

std::vector<FolderEntry> MemoryFolders::list(std::string_view folder) {
    std::vector<FolderEntry> entries;
    if (!files.directories.count(std::string(folder))) return entries;
    entries.push_back({".", true});
    entries.push_back({"..", true});
    for (const auto& dir : files.directories)
        if (auto name = nameIn(folder, dir); !name.empty()) entries.push_back({std::string(name), true});
    for (const auto& [path, data] : files.content)
        if (auto name = nameIn(folder, path); !name.empty()) entries.push_back({std::string(name), false});
    return entries;
}

}  // namespace selk
