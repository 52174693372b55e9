#pragma once
// Small skin files for tests: a ZIP archive of stored entries (local headers, the
// central directory and the end record), behind the "osk\n" prefix when asked.
#include <string>
#include <utility>
#include <vector>

namespace selk::testing {

using ZipFiles = std::vector<std::pair<std::string, std::string>>;   // name, content

std::string storedZip(const ZipFiles& files, bool prefix = true);

}  // namespace selk::testing
