// Texts by number from the string resources. They are stored as Windows keeps them:
// blocks of 16 strings, block number = number / 16 + 1, each string a 16-bit length
// and that many UTF-16 units. The native build's generated tables share the layout.
#include "text/string_table.h"

#include <algorithm>
#include <span>

#include "platform/platform.h"
#include "text/utf8.h"

namespace selk {
namespace {

constexpr int kStringsPerBlock = 16;

// The UTF-16 text of a string; empty when its block or the string is missing. A
// damaged block (a length running past its end) gives what the block holds.
std::u16string_view findString(int number) {
    if (number < 0 || number > 0xFFFF) return {};
    std::span<const char16_t> block = platform().resources->stringBlock(number / kStringsPerBlock + 1);
    size_t pos = 0;
    for (int skip = number % kStringsPerBlock; skip > 0 && pos < block.size(); --skip)
        pos += 1 + block[pos];
    if (pos >= block.size()) return {};
    size_t length = std::min<size_t>(block[pos], block.size() - pos - 1);
    return {block.data() + pos + 1, length};
}

}  // namespace

size_t loadString(int number, char* out, size_t capacity) {
    if (!out || capacity == 0) return 0;
    std::u16string_view text = findString(number);
    size_t n = encodeUtf8(text.data(), static_cast<ptrdiff_t>(text.size()), out, capacity - 1);
    out[n] = '\0';
    return n;
}

std::string loadString(int number, size_t maxBytes) {
    std::u16string_view text = findString(number);
    std::string utf8(std::min(text.size() * 3, maxBytes), '\0');
    utf8.resize(encodeUtf8(text.data(), static_cast<ptrdiff_t>(text.size()), utf8.data(), utf8.size()));
    return utf8;
}

}  // namespace selk
