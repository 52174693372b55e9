#include "portable_ui/frame/frame_word_wrap.h"

namespace selk {

std::vector<PlacedWord> placeWords(std::u16string_view text, int areaWidth, const WordMetrics& metrics) {
    std::vector<PlacedWord> words;
    int x = 0;
    int y = 0;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(u' ', start);
        if (end == std::u16string_view::npos) end = text.size();
        const std::u16string_view word = text.substr(start, end - start);
        const int width = word.empty() ? 0 : metrics.width(word);
        // The first word of a line stays on it however wide it is.
        if (x > 0 && x + width > areaWidth) {
            x = 0;
            y += metrics.lineHeight;
        }
        if (!word.empty()) words.push_back({start, word.size(), x, y});
        x += width + metrics.spaceWidth;
        if (end == text.size()) break;
        start = end + 1;
    }
    return words;
}

}  // namespace selk
