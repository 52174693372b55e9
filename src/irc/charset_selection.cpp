// Choosing the wire code page by name ("!charset", options.charset at start-up)
// and how the choice is reported.
#include <algorithm>
#include <cstdint>

#include "irc/charset.h"
#include "irc/string_table.h"
#include "platform/platform.h"

namespace selk {
namespace {

inline constexpr int kCodepageIsText = 16673;   // "*** Codepage is %s"
inline constexpr size_t kNameBytes = 63;

// The leading decimal digits of a name; 0 when it starts with none. Saturates
// instead of wrapping, so a long row of digits cannot turn into a small number.
unsigned leadingNumber(std::string_view name) {
    uint64_t value = 0;
    for (char c : name) {
        if (c < '0' || c > '9') break;
        value = std::min<uint64_t>(value * 10 + static_cast<unsigned>(c - '0'), INT32_MAX);
    }
    return static_cast<unsigned>(value);
}

}  // namespace

unsigned codePageOfName(std::string_view name) {
    if (equalsNoCase(name, "acp")) return platform().codePages->ansiCodePage();
    if (equalsNoCase(name, "shift_jis")) return kCodePageShiftJis;
    if (equalsNoCase(name, "iso-2022-jp")) return kCodePageIso2022Jp;
    if (equalsNoCase(name, "utf-8")) return kCodePageUtf8;
    return leadingNumber(name);
}

std::string codePageReportName(unsigned codePage) {
    if (codePage == 0) codePage = platform().codePages->ansiCodePage();
    switch (codePage) {
    case kCodePageShiftJis: return "shift_jis";
    case kCodePageIso2022Jp: return "iso-2022-jp";
    case kCodePageUtf8: return "utf-8";
    default: return std::to_string(codePage);
    }
}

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
