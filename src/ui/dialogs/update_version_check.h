#pragma once
// Whether a downloaded program is a newer version of this one: a sound signature
// by our publisher says who made a file, not which of the publisher's programs it
// is, nor whether it is older than the one running (an old build served as new).
#include <optional>
#include <string>

#include "update/program_version.h"

namespace selk {

struct FileVersion {
    std::string productName;   // ProductName of the file's first translation
    ProgramVersion version;    // the fixed product version's first three parts
};

// What a program file's version resource says; none without one.
std::optional<FileVersion> readFileVersion(const std::wstring& path);

// True when the file's product name is this program's own (from this program's
// version resource) and its version comes after the running one's.
bool isNewerOfThisProgram(const std::wstring& path);

}  // namespace selk
