#include "chat/cut_text.h"

namespace selk {

std::string_view cutText(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t n = limit;
    // Back to the first byte of the character the cut would split.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    return text.substr(0, n);
}

}  // namespace selk
