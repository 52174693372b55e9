#include "update/program_version.h"

#include <tuple>

#include "selk_version.h"

namespace selk {

ProgramVersion programVersion() { return {SELK_VERSION_MAJOR, SELK_VERSION_MINOR, SELK_VERSION_PATCH}; }

std::string programVersionText() { return SELK_VERSION_TEXT; }

long long versionNumber(const ProgramVersion& version) {
    return version.major * 10000LL + version.minor * 100LL + version.patch;
}

bool isNewerVersion(const ProgramVersion& version, const ProgramVersion& than) {
    return std::tie(version.major, version.minor, version.patch) > std::tie(than.major, than.minor, than.patch);
}

}  // namespace selk
