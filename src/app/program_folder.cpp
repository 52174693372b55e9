#include "app/program_folder.h"

#include <windows.h>

namespace selk {

std::wstring programFile() {
    // Long paths exceed MAX_PATH; grow until the name fits.
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return {};
        if (n < path.size()) {
            path.resize(n);
            return path;
        }
        if (path.size() >= 32768) return {};
        path.resize(path.size() * 2);
    }
}

std::wstring_view folderOf(std::wstring_view path) {
    size_t cut = path.rfind(L'\\');
    if (cut == std::wstring_view::npos || cut == 0) return {};
    return path.substr(0, cut);
}

bool enterProgramFolder(std::wstring_view exePath) {
    std::wstring folder(folderOf(exePath));
    if (folder.empty()) return false;
    // "C:" alone would mean the drive's current directory, not its root.
    if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
    return SetCurrentDirectoryW(folder.c_str()) != 0;
}

std::string resolveInFolder(std::string_view folder, std::string_view name) {
    bool rooted = !name.empty() && (name[0] == '\\' || name[0] == '/');
    bool drive = name.size() >= 2 && name[1] == ':';
    if (folder.empty() || name.empty() || rooted || drive) return std::string(name);
    std::string path(folder);
    if (path.back() != '\\') path += '\\';
    path += name;
    return path;
}

}  // namespace selk
