/*
 * Makes repeatable test data from a seed: plain random bytes, text with natural word frequencies,
 * and padded rows of a skin-like picture. A separate function packs data with zlib into raw
 * deflate, with a choice of level, strategy and flush points. Each generator seeds its own engine,
 * so calls do not affect one another.
 */
#include "support/sample_data.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <random>

namespace selk::testing {

Bytes randomBytes(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes out(size);
    // Keeps the low byte of each 32-bit number.
    for (auto& b : out) b = static_cast<unsigned char>(rng());
    return out;
}

namespace {

// Common English words first, then made-up words of two to four syllables, so the
// text has a vocabulary as large as a real one.
std::vector<std::string> vocabulary(std::mt19937& rng) {
    static constexpr std::array<const char*, 48> kCommon{
        "the", "of", "and", "to", "a", "in", "is", "that", "it", "was", "for", "on", "are", "as",
        "with", "his", "they", "at", "be", "this", "from", "have", "or", "by", "one", "had", "not",
        "but", "what", "all", "were", "when", "we", "there", "can", "an", "your", "which", "their",
        "said", "each", "she", "do", "how", "if", "will", "up", "other"};
    static constexpr std::array<const char*, 24> kSyllables{
        "an", "ber", "con", "de", "el", "for", "gra", "in", "ly", "ment", "ne", "or",
        "per", "qui", "re", "sta", "tion", "un", "ver", "wor", "ing", "ed", "ous", "ter"};
    // The common words must stay in front, since sampleText() weights words by position.
    std::vector<std::string> words(kCommon.begin(), kCommon.end());
    std::uniform_int_distribution<size_t> syllable(0, kSyllables.size() - 1);
    std::uniform_int_distribution<int> syllables(2, 4);
    // Repeats are not filtered out, so 3000 counts entries and not distinct words.
    while (words.size() < 3000) {
        std::string w;
        for (int n = syllables(rng); n > 0; --n) w += kSyllables[syllable(rng)];
        words.push_back(w);
    }
    return words;
}

}  // namespace

Bytes sampleText(size_t size, uint32_t seed) {
    std::mt19937 rng(seed);
    // Takes its draws from the same engine before any word is picked, so a change to the
    // vocabulary alters the whole text.
    const std::vector<std::string> words = vocabulary(rng);
    // Zipf-like: the k-th word about 1/k as often as the first.
    std::vector<double> weights;
    // The weights add up to about 8.58, so the first word is drawn roughly 12 times in 100.
    for (size_t k = 1; k <= words.size(); ++k) weights.push_back(1.0 / static_cast<double>(k));
    std::discrete_distribution<size_t> word(weights.begin(), weights.end());
    std::uniform_int_distribution<int> percent(0, 99);
    Bytes out;
    // The last word may overshoot by at most 17 bytes (16 letters, a mark and a space, less one),
    // so the buffer never has to grow.
    out.reserve(size + 32);
    bool capital = true;
    size_t lineLength = 0;
    while (out.size() < size) {
        std::string w = words[word(rng)];
        // Relies on every word starting with a lower-case letter.
        if (capital) w[0] = static_cast<char>(w[0] - 'a' + 'A');
        capital = false;
        out.insert(out.end(), w.begin(), w.end());
        lineLength += w.size();
        int p = percent(rng);
        if (p < 6) { out.push_back('.'); capital = true; }
        else if (p < 12) out.push_back(',');
        if (lineLength > 64) { out.push_back('\n'); lineLength = 0; }
        else { out.push_back(' '); ++lineLength; }
    }
    // Cuts off the overshoot, perhaps in mid-word.
    out.resize(size);
    return out;
}

Bytes bitmapPixels(int width, int height, uint32_t seed) {
    std::mt19937 rng(seed);
    // Rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes of pixels and a
    // stride of 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    Bytes out(stride * static_cast<size_t>(height), 0);
    std::uniform_int_distribution<int> noise(-2, 2);
    for (int y = 0; y < height; ++y) {
        unsigned char* row = out.data() + stride * static_cast<size_t>(y);
        for (int x = 0; x < width; ++x) {
            // Tiles of 64 by 48 pixels, shifted by one kind per tile row: x = 130, y = 50 gives (2
            // + 1) % 4 = 3. Kinds 2 and 3 are both bevelled panels.
            int panel = (x / 64 + y / 48) % 4;
            int r, g, b;
            if (panel == 0) { r = 0xFF; g = 0x00; b = 0xFF; }            // transparency colour
            else if (panel == 1) { r = 40 + x % 64; g = 60 + y % 48; b = 120; }  // gradient
            else if (x % 64 == 0 || y % 48 == 0) { r = g = b = 0xF0; }   // bevel light
            else if (x % 64 == 63 || y % 48 == 47) { r = g = b = 0x30; } // bevel shadow
            else { r = 0xC0 + noise(rng); g = 0xC4 + noise(rng); b = 0xCC + noise(rng); }
            row[x * 3 + 0] = static_cast<unsigned char>(b);
            row[x * 3 + 1] = static_cast<unsigned char>(g);
            row[x * 3 + 2] = static_cast<unsigned char>(r);
        }
    }
    return out;
}

Bytes zlibDeflateRaw(std::span<const unsigned char> data, int level, int strategy, size_t flushEvery,
                     int flush) {
    z_stream s{};
    // Negative window bits make zlib write raw deflate, with no header or checksum.
    if (deflateInit2(&s, level, Z_DEFLATED, -15, 9, strategy) != Z_OK) return {};
    // deflateBound() allows for a single finishing call, so each flush gets 16 bytes more: 1000
    // bytes flushed every 100 add 160.
    Bytes out(deflateBound(&s, data.size()) + 64 + (flushEvery ? data.size() / flushEvery * 16 : 0));
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    size_t at = 0;
    for (;;) {
        // Without flushEvery all data is one piece. 250 bytes by 100 go as 100, 100 and 50, the
        // last with Z_FINISH; empty data finishes at once.
        size_t piece = flushEvery ? std::min(flushEvery, data.size() - at) : data.size() - at;
        s.next_in = const_cast<unsigned char*>(data.data() + at);
        s.avail_in = static_cast<uInt>(piece);
        at += piece;
        bool last = at == data.size();
        int rc = deflate(&s, last ? Z_FINISH : flush);
        if (last) {
            // Even empty input packs to a few bytes, so an empty result can only mean failure.
            if (rc != Z_STREAM_END) out.clear();
            break;
        }
        if (rc != Z_OK) { out.clear(); break; }
    }
    if (!out.empty()) out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

}  // namespace selk::testing
