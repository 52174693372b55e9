#pragma once
// The update server's version file ("version.dat"): a text that begins with
// "version=" in any letter case, followed by three decimal numbers joined by dots;
// whatever follows them is not read.
//
//   version=1.3.1
//   VERSION=2.0.0 (the rest of the line and any further lines are ignored)
#include <optional>
#include <string_view>

#include "update/program_version.h"

namespace selk {

// The announced version, or none when the text does not have that form.
std::optional<ProgramVersion> readVersionFile(std::string_view text);

// True when the text announces a version after current's (compared part by part).
// A text of any other form announces nothing newer.
bool announcesNewer(std::string_view text, const ProgramVersion& current);

}  // namespace selk
