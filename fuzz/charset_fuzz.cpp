// Any bytes as a received line and as text to send. The decoder's three forms must
// agree, a decoded line must encode as valid UTF-8 that decodes back to the same
// units, and the wire conversions (whose input comes from the server) must stay
// inside their buffers in every code page the program speaks. The page a line is
// read in is the selected one, UTF-8 for valid UTF-8, or one of the four Cyrillic
// pages the detection knows.
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "irc/charset.h"
#include "irc/charset_detection.h"
#include "platform/platform.h"
#include "text/utf8.h"

namespace {

using namespace selk;

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "charset_fuzz: %s\n", what);
    std::abort();
}

constexpr unsigned kPages[] = {1251, 1252, 866, 20866, 932, 50220, 65001};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The native seam's iconv conversions, as the tests use them.
    require(platform().codePages != nullptr, "no code pages");
    std::string_view bytes(reinterpret_cast<const char*>(data), size);

    std::u16string units = utf8ToUtf16(bytes);
    require(units.size() <= bytes.size(), "more units than bytes");

    // The counted form reads exactly as many sequences as the span form found (the
    // input may run on past the count: give it a NUL-terminated copy to stand on).
    size_t consumed = 0;
    std::u16string spanUnits(bytes.size(), u'\0');
    spanUnits.resize(decodeUtf8(bytes, spanUnits, &consumed));
    require(spanUnits == units && consumed == bytes.size(), "span form differs");

    // Up to its first NUL, the -1 form agrees with the span form over those bytes.
    std::string terminated(bytes.substr(0, bytes.find('\0')));
    std::u16string nulUnits(terminated.size() + 1, u'#');
    nulUnits.resize(decodeUtf8(terminated.c_str(), -1, nulUnits.data(), nulUnits.size()));
    require(!nulUnits.empty() && nulUnits.back() == u'\0', "-1 form not terminated");
    nulUnits.pop_back();
    require(nulUnits == utf8ToUtf16(terminated), "-1 form differs");

    std::string utf8 = utf16ToUtf8(units);
    require(utf8ToUtf16(utf8) == units, "units do not survive a round trip");

    const bool validUtf8 = isMultibyteUtf8(bytes);
    for (unsigned page : kPages) {
        unsigned read = detectLineCodePage(bytes, page);
        require(read == page || read == kCodePageUtf8 || read == kCodePageCp1251 || read == kCodePageKoi8R ||
                    read == kCodePageCp866 || read == kCodePageIso88595,
                "a line read in a page the detection does not know");
        require(!validUtf8 || read == kCodePageUtf8, "valid UTF-8 not read as UTF-8");
        std::array<char, 4095> line;
        size_t n = wireToUtf8(bytes, page, line);
        require(n <= line.size(), "received line overflows");
        std::array<char, 1024> send;
        std::optional<size_t> sent = utf8ToWire({line.data(), n}, page, send);
        require(!sent || *sent <= send.size(), "sent line overflows");
    }
    return 0;
}
