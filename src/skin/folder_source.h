#pragma once
#include <string_view>

namespace selk {

class SkinArchive;

// Adds every file directly in the folder as an entry named "folder\file"; sub-folders
// and files that cannot be opened are left out.
void readFolder(std::string_view folder, SkinArchive& archive);

}  // namespace selk
