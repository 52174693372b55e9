#pragma once
// Where the words of a static text go: left-aligned, broken only at single
// spaces, a word that would pass the right edge starting the next line.
#include <functional>
#include <string_view>
#include <vector>

namespace selk {

struct PlacedWord {
    size_t start = 0;    // in the text
    size_t length = 0;
    int x = 0;
    int y = 0;
};

struct WordMetrics {
    std::function<int(std::u16string_view)> width;   // of one word
    int spaceWidth = 0;
    int lineHeight = 0;
};

// Every word of text with its top-left corner; the first word starts at (0, 0).
// A word wider than the area still gets a line of its own (and is clipped).
// An empty word between two spaces takes no width but its gap.
std::vector<PlacedWord> placeWords(std::u16string_view text, int areaWidth, const WordMetrics& metrics);

}  // namespace selk
