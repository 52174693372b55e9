#pragma once
// The program's own file and folder: every relative file name of the program
// (configuration file, skins, log folder) resolves against that folder.
#include <string>
#include <string_view>

namespace selk {

// Full path of the running executable, as the system gives it.
std::wstring programFile();

// The folder part of a path: up to the last backslash, provided that backslash
// comes after the first character; otherwise empty (the path names no folder).
std::wstring_view folderOf(std::wstring_view path);

// Makes the folder of the program the current directory; false when the path
// names no folder or the change fails.
bool enterProgramFolder(std::wstring_view exePath);

// A relative name joined to the folder; absolute names (drive or root) unchanged.
std::string resolveInFolder(std::string_view folder, std::string_view name);

}  // namespace selk
