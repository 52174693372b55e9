// The code page of one received line. Runs for every line the server sends, so it
// reads the bytes once for all four pages side by side, and only where a byte above
// 0x7F is (ASCII reads the same in every page); the letters are counted afterwards,
// in the one reading that may be taken.
#include "irc/charset_detection.h"

#include <algorithm>
#include <array>

#include "irc/charset_letters.h"
#include "text/code_pages.h"
#include "text/utf8.h"

namespace selk {
namespace {

using namespace letters;

// Fewer Russian letters than this in the best reading: too little to tell.
constexpr int32_t kMinimumLetters = 3;
// "Clearly better": 4 bits, the other page at least 16 times as likely.
constexpr int32_t kClearMargin = 4 * kScoreScale;
// A reading counts as Russian when its letter pairs average at least 2^-10 each;
// the wrong readings of Russian text and Latin text read as Cyrillic fall far below.
constexpr int32_t kRussianPairFloor = -10 * kScoreScale;

bool hasHighByte(std::string_view bytes) {
    return std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool readsAsRussian(const PageReading& r) {
    return r.letters >= kMinimumLetters && r.letterScore >= kRussianPairFloor * r.letterPairs;
}

int pageIndex(unsigned codePage) {
    for (int i = 0; i < kPageCount; ++i)
        if (kPageNumbers[i] == codePage) return i;
    return -1;
}

// Calls pair(state before, state) for every neighbour pair that touches a byte above
// 0x7F in the first kDetectionHighBytes of them, with the line's end as a gap.
template <typename Pair>
void walkHighPairs(std::string_view bytes, Pair&& pair) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t size = bytes.size();
    size_t high = 0;
    bool previousHigh = false;
    unsigned char previous = ' ';
    for (size_t at = 0; at < size && high < kDetectionHighBytes; ++at) {
        const unsigned char b = p[at];
        const bool isHigh = b >= 0x80;
        if (isHigh || previousHigh) pair(previous, b, isHigh);
        high += isHigh;
        previousHigh = isHigh;
        previous = b;
    }
    if (previousHigh) pair(previous, ' ', false);
}

std::array<int32_t, kPageCount> pageScores(std::string_view bytes) {
    std::array<int32_t, kPageCount> scores{};
    walkHighPairs(bytes, [&scores](unsigned char before, unsigned char b, bool) {
        const uint8_t* from = kByteStates[before];
        const uint8_t* to = kByteStates[b];
        for (int i = 0; i < kPageCount; ++i) scores[i] += kStateScore[from[i]][to[i]];
    });
    return scores;
}

}  // namespace

bool isMultibyteUtf8(std::string_view bytes) {
    return hasHighByte(bytes) && checkStrictUtf8(bytes).validLength == bytes.size();
}

PageReading readLine(std::string_view bytes, int page) {
    PageReading r;
    walkHighPairs(bytes, [&r, page](unsigned char before, unsigned char b, bool high) {
        const int from = kByteStates[before][page], to = kByteStates[b][page];
        const int32_t pair = kStateScore[from][to];
        const bool letter = classOf(to) < kRussianLetters;
        r.score += pair;
        if (letter || classOf(from) < kRussianLetters) {
            r.letterScore += pair;
            ++r.letterPairs;
        }
        r.letters += letter && high;
    });
    return r;
}

unsigned detectLineCodePage(std::string_view bytes, unsigned fallback) {
    if (!hasHighByte(bytes)) return fallback;
    if (checkStrictUtf8(bytes).validLength == bytes.size()) return kCodePageUtf8;
    const std::array<int32_t, kPageCount> scores = pageScores(bytes);
    int best = 0, second = -1;
    for (int i = 1; i < kPageCount; ++i) {
        if (scores[i] > scores[best]) {
            second = best;
            best = i;
        } else if (second < 0 || scores[i] > scores[second]) {
            second = i;
        }
    }
    const int selected = pageIndex(fallback);
    if (selected == best) return fallback;
    const int rival = selected >= 0 ? selected : second;
    if (scores[best] - scores[rival] < kClearMargin) return fallback;
    return readsAsRussian(readLine(bytes, best)) ? kPageNumbers[best] : fallback;
}

}  // namespace selk
