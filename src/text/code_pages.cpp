// Code page names: what "!charset" and options.charset accept, and how a choice is shown.
#include "text/code_pages.h"

#include <algorithm>
#include <cstdint>

#include "platform/platform.h"
#include "text/ascii_case.h"

namespace selk {
namespace {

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

}  // namespace selk
