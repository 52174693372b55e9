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

// The number versions compare by: major × 10000 + minor × 100 + patch.
long long versionNumber(const ProgramVersion& version);

}  // namespace selk
