#pragma once
// The program's own version, as the build sets it: the about box shows it and the
// updater compares an announced version with it.
#include <string>

namespace selk {

struct ProgramVersion {
    int major = 0, minor = 0, patch = 0;
};

ProgramVersion programVersion();
// "major.minor.patch"
std::string programVersionText();

// The number versions were once compared by: major × 10000 + minor × 100 + patch
// (it makes 1.2.101 greater than 1.3.0).
long long versionNumber(const ProgramVersion& version);
// Versions compare as (major, minor, patch): true when version comes after than.
bool isNewerVersion(const ProgramVersion& version, const ProgramVersion& than);

}  // namespace selk
