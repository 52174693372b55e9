// Lines between the wire code page and UTF-8, through the system's code page
// conversions and the program's own UTF-8 coder. With 65001 the bytes pass as they are.
#include <algorithm>

#include "irc/charset.h"
#include "irc/charset_detection.h"
#include "irc/charset_selection.h"
#include "platform/platform.h"
#include "text/utf8.h"

namespace selk {
namespace {

// Room for one UTF-16 unit in any code page, escapes and shift sequences included.
constexpr size_t kWireBytesPerUnit = 8;

// Receive side: code page -> UTF-16 in scratch -> UTF-8 in out.
size_t wireToUtf8Into(std::string_view bytes, unsigned codePage, std::span<char16_t> scratch,
                      std::span<char> out) {
    if (codePage == kCodePageUtf8) {
        size_t n = std::min(bytes.size(), out.size());
        std::copy_n(bytes.data(), n, out.data());
        return n;
    }
    size_t units = platform().codePages->toUtf16(codePage, bytes, scratch);
    return encodeUtf8(scratch.data(), static_cast<ptrdiff_t>(units), out.data(), out.size());
}

// Send side: UTF-8 -> UTF-16 in scratch -> code page in wide (kWireBytesPerUnit a
// unit) -> out, whole or not at all.
std::optional<size_t> utf8ToWireInto(std::string_view utf8, unsigned codePage,
                                     std::span<char16_t> scratch, std::span<char> wide,
                                     std::span<char> out) {
    if (codePage == kCodePageUtf8) {
        if (utf8.size() > out.size()) return std::nullopt;
        std::copy(utf8.begin(), utf8.end(), out.data());
        return utf8.size();
    }
    size_t consumed = 0;
    size_t units = decodeUtf8(utf8, scratch, &consumed);
    if (consumed < utf8.size()) return std::nullopt;
    size_t n = platform().codePages->fromUtf16(codePage, {scratch.data(), units}, wide);
    if (n > out.size()) return std::nullopt;
    std::copy_n(wide.data(), n, out.data());
    return n;
}

}  // namespace

unsigned wireCodePage(const ConfigTree& tree) {
    const ConfigNode* node = tree.find("volatile.charset");
    int selected = node ? node->intValue() : 0;
    // With auto, UTF-8 is the page of what has no conversation of its own.
    if (selected == kCharsetAuto) return kCodePageUtf8;
    return selected > 0 ? static_cast<unsigned>(selected) : platform().codePages->ansiCodePage();
}

unsigned receivedLineCodePage(const ConfigTree& tree, std::string_view line) {
    const unsigned wire = wireCodePage(tree);
    if (!tree.isYes("options.detectcharset")) {
        // With auto and no detection: UTF-8 when the line is, else the ANSI code page.
        if (!charsetIsAuto(tree) || checkStrictUtf8(line).validLength == line.size()) return wire;
        return platform().codePages->ansiCodePage();
    }
    if (wire != kCodePageUtf8) return detectLineCodePage(line, wire);
    // Valid UTF-8, ASCII too, passes as it is; only the other lines need a page.
    if (checkStrictUtf8(line).validLength == line.size()) return wire;
    return detectLineCodePage(line, platform().codePages->ansiCodePage());
}

size_t wireToUtf8(std::string_view bytes, unsigned codePage, std::span<char> out) {
    char16_t scratch[kReceiveUnits];
    return wireToUtf8Into(bytes, codePage, scratch, out);
}

std::optional<size_t> utf8ToWire(std::string_view utf8, unsigned codePage, std::span<char> out) {
    char16_t scratch[kSendUnits];
    char wide[kSendUnits * kWireBytesPerUnit + 16];
    return utf8ToWireInto(utf8, codePage, scratch, wide, out);
}

std::string wireToUtf8(std::string_view bytes, unsigned codePage) {
    // A byte gives at most one UTF-16 unit, a unit at most three UTF-8 bytes.
    std::u16string scratch(bytes.size(), u'\0');
    std::string text(bytes.size() * 3, '\0');
    text.resize(wireToUtf8Into(bytes, codePage, scratch, text));
    return text;
}

std::string utf8ToWire(std::string_view utf8, unsigned codePage) {
    std::u16string scratch(utf8.size(), u'\0');
    std::string wide(utf8.size() * kWireBytesPerUnit + 16, '\0');
    std::string text(wide.size(), '\0');
    text.resize(utf8ToWireInto(utf8, codePage, scratch, wide, text).value_or(0));
    return text;
}

}  // namespace selk
