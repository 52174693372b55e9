#include "platform/native/posix_folders.h"

#include <dirent.h>
#include <sys/stat.h>

#include <string>

namespace selk {

PathKind PosixFolders::kind(std::string_view path) {
    struct stat info {};
    if (stat(std::string(path).c_str(), &info) != 0) return PathKind::missing;
    return S_ISDIR(info.st_mode) ? PathKind::folder : PathKind::file;
}

std::vector<FolderEntry> PosixFolders::list(std::string_view folder) {
    std::vector<FolderEntry> entries;
    const std::string base(folder);
    DIR* dir = opendir(base.c_str());
    if (!dir) return entries;
    while (const dirent* e = readdir(dir))
        entries.push_back({e->d_name, kind(base + "/" + e->d_name) == PathKind::folder});
    closedir(dir);
    return entries;
}

}  // namespace selk
