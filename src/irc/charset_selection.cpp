// Choosing the wire code page by name ("!charset", options.charset at start-up)
// and the report of the choice.
#include <algorithm>

#include "irc/charset.h"
#include "platform/platform.h"
#include "text/string_table.h"

namespace selk {
namespace {

inline constexpr int kCodepageIsText = 16673;   // "*** Codepage is %s"
inline constexpr size_t kNameBytes = 63;

}  // namespace

std::string selectCharset(ConfigTree& tree, std::string_view name) {
    const ConfigNode* selected = tree.find("volatile.charset");
    unsigned codePage = static_cast<unsigned>(std::max(0, selected ? selected->intValue() : 0));
    if (!name.empty()) {
        name = name.substr(0, kNameBytes);
        codePage = codePageOfName(name);
        tree.at("options.charset").setValue(name);
        tree.at("volatile.charset").setInt(static_cast<int>(codePage));
    }
    std::string line = loadString(kCodepageIsText);
    if (size_t at = line.find("%s"); at != std::string::npos) line.replace(at, 2, codePageReportName(codePage));
    return line;
}

}  // namespace selk
