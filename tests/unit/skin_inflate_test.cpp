#include "skin/inflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "doubles/memory_platform.h"
#include "skin/huffman_table.h"
#include "skin/report_budget.h"
#include "support/sample_data.h"

namespace selk {
namespace {

using testing::Bytes;

// Every test sees the message boxes the decoder shows.
class InflateTest : public ::testing::Test {
protected:
    MemoryMessageBoxes boxes;
    ScopedPlatform scoped{Platform{.messageBoxes = &boxes}};

    std::vector<std::string> messages() const {
        std::vector<std::string> texts;
        for (const auto& shown : boxes.shown) {
            EXPECT_EQ(shown.caption, "error");
            texts.push_back(shown.text);
        }
        return texts;
    }
};

// --- against zlib -------------------------------------------------------------

struct Corpus {
    const char* name;
    Bytes data;
};

std::vector<Corpus> corpora() {
    return {
        {"empty", {}},
        {"one byte", {'x'}},
        {"random 100", testing::randomBytes(100, 1)},
        {"random 70000", testing::randomBytes(70000, 2)},
        {"text 300", testing::sampleText(300, 3)},
        {"text 200000", testing::sampleText(200000, 4)},
        {"bitmap 64x40", testing::bitmapPixels(64, 40, 5)},
        {"bitmap 500x300", testing::bitmapPixels(500, 300, 6)},
        {"one byte repeated", Bytes(100000, 0x55)},
    };
}

// Decodes zlib's raw deflate of data into a buffer of exactly its size.
void expectRoundTrip(const Bytes& data, const Bytes& stream, const std::string& what) {
    ASSERT_FALSE(stream.empty()) << what;
    Bytes out(data.size(), 0);
    InflateResult r = inflate(stream, out);
    EXPECT_EQ(r.end, InflateEnd::finalBlock) << what;
    EXPECT_EQ(r.produced, data.size()) << what;
    EXPECT_EQ(r.consumed, stream.size()) << what;
    EXPECT_EQ(r.errors, 0u) << what;
    EXPECT_TRUE(out == data) << what;
}

TEST_F(InflateTest, DecodesZlibAtEveryLevelAndStrategy) {
    struct Mode { int level, strategy; };
    std::vector<Mode> modes;
    for (int level = 0; level <= 9; ++level) modes.push_back({level, Z_DEFAULT_STRATEGY});
    for (int strategy : {Z_FIXED, Z_HUFFMAN_ONLY, Z_RLE, Z_FILTERED}) modes.push_back({6, strategy});
    modes.push_back({1, Z_FIXED});
    modes.push_back({9, Z_FIXED});
    for (const auto& corpus : corpora())
        for (const Mode& m : modes)
            expectRoundTrip(corpus.data, testing::zlibDeflateRaw(corpus.data, m.level, m.strategy),
                            std::string(corpus.name) + " level " + std::to_string(m.level) + " strategy " +
                                std::to_string(m.strategy));
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(InflateTest, DecodesManyBlocksWhoseReferencesCrossBlockBoundaries) {
    // Flushing after every piece ends a block there (plus an empty stored block for
    // a sync flush, an empty fixed one for a partial flush) while the history goes on,
    // so matches in a later block reach back into earlier ones.
    Bytes text = testing::sampleText(120000, 7);
    Bytes pixels = testing::bitmapPixels(300, 200, 8);
    for (const Bytes* data : {&text, &pixels})
        for (int flush : {Z_SYNC_FLUSH, Z_PARTIAL_FLUSH, Z_BLOCK})
            for (size_t piece : {size_t{1000}, size_t{4093}})
                for (int level : {1, 6, 9})
                    expectRoundTrip(*data, testing::zlibDeflateRaw(*data, level, Z_DEFAULT_STRATEGY, piece, flush),
                                    "flush " + std::to_string(flush) + " piece " + std::to_string(piece) +
                                        " level " + std::to_string(level));
}

TEST_F(InflateTest, KeepsTheDecodedPrefixOfACutStreamAndStopsAtTheEnd) {
    Bytes data = testing::sampleText(50000, 9);
    for (int level : {0, 9})
    for (Bytes stream = testing::zlibDeflateRaw(data, level);
         size_t cut : {size_t{0}, size_t{1}, size_t{2}, size_t{7}, stream.size() / 3, stream.size() - 1}) {
        Bytes part(stream.begin(), stream.begin() + static_cast<long>(cut));
        Bytes out(data.size(), 0);
        InflateResult r = inflate(part, out);
        EXPECT_EQ(r.end, InflateEnd::inputEnded) << cut;
        EXPECT_LE(r.consumed, cut);
        EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<long>(r.produced), data.begin())) << cut;
        EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(r.produced), out.end(), [](auto b) { return b == 0; }))
            << cut;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(InflateTest, FillsASmallerBufferAndStopsThere) {
    Bytes data = testing::bitmapPixels(200, 100, 10);
    for (int level : {0, 9}) {
        Bytes stream = testing::zlibDeflateRaw(data, level);
        for (size_t size : {size_t{0}, size_t{1}, size_t{300}, data.size() - 1}) {
            Bytes out(size + 16, 0);  // the tail past size proves nothing is written there
            InflateResult r = inflate(stream, std::span(out).first(size));
            EXPECT_EQ(r.end, InflateEnd::outputFull) << size;
            EXPECT_EQ(r.produced, size);
            EXPECT_TRUE(std::equal(out.begin(), out.begin() + static_cast<long>(size), data.begin())) << size;
            EXPECT_TRUE(std::all_of(out.end() - 16, out.end(), [](auto b) { return b == 0; }));
        }
    }
}

// --- hand-built streams ---------------------------------------------------------

class BitWriter {
public:
    void bits(uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) {
            if (used_ % 8 == 0) bytes_.push_back(0);
            if (value >> i & 1) bytes_.back() |= static_cast<unsigned char>(1u << (used_ % 8));
            ++used_;
        }
    }
    // A Huffman code goes out most significant bit first.
    void code(uint32_t code, unsigned length) {
        for (unsigned i = length; i-- > 0;) bits(code >> i & 1, 1);
    }
    void alignToByte() { used_ = (used_ + 7) & ~7u; }
    void byte(unsigned char b) { alignToByte(); bytes_.push_back(b); used_ += 8; }
    const Bytes& bytes() const { return bytes_; }

private:
    Bytes bytes_;
    unsigned used_ = 0;
};

// Canonical codes of RFC 1951 section 3.2.2 for a set of lengths.
std::vector<uint32_t> canonicalCodes(const std::vector<uint8_t>& lengths) {
    std::array<uint32_t, 16> count{}, next{};
    for (auto l : lengths) if (l) ++count[l];
    uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<uint32_t> codes(lengths.size());
    for (size_t s = 0; s < lengths.size(); ++s) if (lengths[s]) codes[s] = next[lengths[s]]++;
    return codes;
}

struct Code {
    std::vector<uint8_t> lengths;
    std::vector<uint32_t> codes;
    explicit Code(std::vector<uint8_t> l) : lengths(std::move(l)), codes(canonicalCodes(lengths)) {}
    void put(BitWriter& w, unsigned symbol) const { w.code(codes.at(symbol), lengths.at(symbol)); }
};

// A code-length code where every one of the 19 symbols has a code: 13 of 4 bits and
// 6 of 5 bits fill the code space exactly.
const Code& everyCodeLengthSymbol() {
    static const Code code([] {
        std::vector<uint8_t> l(19, 4);
        for (int s : {13, 14, 15, 16, 17, 18}) l[s] = 5;
        return l;
    }());
    return code;
}

// One code-length symbol with its extra bits.
struct LengthSymbol { unsigned symbol, extra = 0; };

std::vector<LengthSymbol> plainLengths(const std::vector<uint8_t>& lengths) {
    std::vector<LengthSymbol> out;
    for (auto l : lengths) out.push_back({l});
    return out;
}

// The header of a dynamic block: HLIT, HDIST, HCLEN = 19, the code-length code
// lengths in their order, then the given code-length symbols.
void dynamicHeader(BitWriter& w, bool final, unsigned literalCount, unsigned distanceCount,
                   const Code& codeLengths, const std::vector<LengthSymbol>& symbols) {
    static constexpr unsigned kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    static constexpr unsigned kExtraBits[3] = {2, 3, 7};
    w.bits(final, 1);
    w.bits(2, 2);
    w.bits(literalCount - 257, 5);
    w.bits(distanceCount - 1, 5);
    w.bits(19 - 4, 4);
    for (unsigned s : kOrder) w.bits(codeLengths.lengths[s], 3);
    for (const auto& ls : symbols) {
        codeLengths.put(w, ls.symbol);
        if (ls.symbol >= 16) w.bits(ls.extra, kExtraBits[ls.symbol - 16]);
    }
}

// A dynamic block with the given literal/length and distance lengths.
struct DynamicBlock {
    Code literals, distances;
    DynamicBlock(BitWriter& w, bool final, std::vector<uint8_t> lit, std::vector<uint8_t> dist)
        : literals(lit), distances(dist) {
        std::vector<uint8_t> all = lit;
        all.insert(all.end(), dist.begin(), dist.end());
        dynamicHeader(w, final, static_cast<unsigned>(lit.size()), static_cast<unsigned>(dist.size()),
                      everyCodeLengthSymbol(), plainLengths(all));
    }
};

// Literal/length lengths: the given symbols get the given lengths, all others 0.
std::vector<uint8_t> lengthsOf(size_t count, std::initializer_list<std::pair<unsigned, uint8_t>> set) {
    std::vector<uint8_t> l(count, 0);
    for (auto [symbol, length] : set) l.at(symbol) = length;
    return l;
}

std::string decodeText(const Bytes& stream, size_t size, InflateResult* result = nullptr) {
    Bytes out(size, 0);
    InflateResult r = inflate(stream, out);
    if (result) *result = r;
    return std::string(out.begin(), out.begin() + static_cast<long>(r.produced));
}

TEST_F(InflateTest, SingleOneBitDistanceCodeDecodes) {
    // 'a', then length 3 at distance 1 (distance symbol 0, the only code, one bit).
    BitWriter w;
    DynamicBlock b(w, true, lengthsOf(258, {{'a', 1}, {256, 2}, {257, 2}}), {1});
    b.literals.put(w, 'a');
    b.literals.put(w, 257);
    b.distances.put(w, 0);
    b.literals.put(w, 256);
    InflateResult r;
    EXPECT_EQ(decodeText(w.bytes(), 10, &r), "aaaa");
    EXPECT_EQ(r.end, InflateEnd::finalBlock);
    EXPECT_TRUE(messages().empty());
}

TEST_F(InflateTest, LiteralsOnlyBlockNeedsNoDistanceCodes) {
    BitWriter w;
    DynamicBlock b(w, true, lengthsOf(257, {{'h', 2}, {'i', 2}, {256, 1}}), {0});
    for (char c : std::string("hihi")) b.literals.put(w, static_cast<unsigned char>(c));
    b.literals.put(w, 256);
    EXPECT_EQ(decodeText(w.bytes(), 10), "hihi");
    EXPECT_TRUE(messages().empty());
}

TEST_F(InflateTest, RepeatCodeFirstRepeatsLengthZero) {
    // Symbol 16 as the very first code length: six copies of "previous" = 0, so
    // literals 0..5 have no code; 'z' and end of block are what follow.
    std::vector<uint8_t> lit = lengthsOf(257, {{'z', 1}, {256, 1}});
    std::vector<LengthSymbol> symbols{{16, 3}};
    for (size_t s = 6; s < lit.size(); ++s) symbols.push_back({lit[s]});
    symbols.push_back({0});  // one distance length
    BitWriter w;
    dynamicHeader(w, true, 257, 1, everyCodeLengthSymbol(), symbols);
    Code code(lit);
    code.put(w, 'z');
    code.put(w, 'z');
    code.put(w, 256);
    EXPECT_EQ(decodeText(w.bytes(), 4), "zz");
    EXPECT_TRUE(messages().empty());
}

TEST_F(InflateTest, LongestMatchAndDistanceEqualToThePosition) {
    // "abc", a copy from the very first byte (distance 3 at position 3), then the
    // longest match (symbol 285: 258 bytes, no extra bits) at distance 1.
    BitWriter w;
    std::vector<uint8_t> dist(4, 0);
    dist[0] = 1;  // distance 1
    dist[2] = 1;  // distance 3
    DynamicBlock b(w, true, lengthsOf(286, {{'a', 3}, {'b', 3}, {'c', 3}, {'d', 3}, {'e', 3}, {256, 3}, {257, 3}, {285, 3}}), dist);
    for (unsigned c : {'a', 'b', 'c'}) b.literals.put(w, c);
    b.literals.put(w, 257);
    b.distances.put(w, 2);
    b.literals.put(w, 285);
    b.distances.put(w, 0);
    b.literals.put(w, 256);
    InflateResult r;
    std::string out = decodeText(w.bytes(), 6 + 258, &r);
    EXPECT_EQ(r.end, InflateEnd::finalBlock);
    EXPECT_EQ(out, "abcabc" + std::string(258, 'c'));
    EXPECT_TRUE(messages().empty());
}

TEST_F(InflateTest, StoredAndFixedBlocksAreDecoded) {
    // A stored block "ab" after a bit of padding, then a fixed block with 'c' and a
    // copy of length 3 at distance 3.
    BitWriter w;
    w.bits(0, 1);
    w.bits(0, 2);
    w.alignToByte();
    for (unsigned char c : std::initializer_list<unsigned char>{0x02, 0x00, 0xFD, 0xFF, 'a', 'b'}) w.byte(c);
    w.bits(1, 1);
    w.bits(1, 2);
    w.code(0x30 + 'c', 8);  // literals 0..143: 8 bits from 00110000
    w.code(1, 7);           // length symbol 257: 7 bits from 0000000
    w.code(2, 5);           // distance symbol 2 (distance 3)
    w.code(0, 7);           // end of block
    InflateResult r;
    EXPECT_EQ(decodeText(w.bytes(), 6, &r), "abcabc");
    EXPECT_EQ(r.end, InflateEnd::finalBlock);
    EXPECT_TRUE(messages().empty());
}

// Streams with a broken part: the message, what the entry keeps, and why it ended.
struct Broken {
    const char* description;
    Bytes stream;
    std::vector<std::string> messages;
    std::string kept;
    InflateEnd end;
};

Bytes reservedTypeThenLiteral() {
    BitWriter w;
    w.bits(0, 1);
    w.bits(3, 2);  // type 3
    w.bits(1, 1);
    w.bits(1, 2);
    w.code(0x30 + 'k', 8);
    w.code(0, 7);
    return w.bytes();
}

Bytes codeLengthCode(std::vector<uint8_t> codeLengthLengths) {
    BitWriter w;
    Code code(codeLengthLengths);
    dynamicHeader(w, true, 257, 1, code, {});
    return w.bytes();
}

Bytes literalCode(std::vector<uint8_t> lit) {
    BitWriter w;
    DynamicBlock b(w, true, lit, {0});
    return w.bytes();
}

Bytes runOverrun(unsigned symbol, unsigned extra) {
    // 257 + 1 lengths; a run that starts at the last length and claims more.
    std::vector<LengthSymbol> symbols;
    for (int i = 0; i < 257; ++i) symbols.push_back({i == 256 || i == 'q' ? 1u : 0u});
    symbols.push_back({symbol, extra});
    BitWriter w;
    dynamicHeader(w, true, 257, 1, everyCodeLengthSymbol(), symbols);
    return w.bytes();
}

Bytes invalidLengthSymbol() {
    // HLIT 287 gives symbol 286 a code; a valid stream never uses it.
    BitWriter w;
    DynamicBlock b(w, true, lengthsOf(287, {{'q', 2}, {256, 2}, {257, 2}, {286, 2}}), {1});
    b.literals.put(w, 'q');
    b.literals.put(w, 286);
    return w.bytes();
}

Bytes distanceCodes(std::vector<uint8_t> dist, std::vector<unsigned> distanceSymbols) {
    // 'q', then for each distance symbol a length-3 match with it.
    BitWriter w;
    DynamicBlock b(w, true, lengthsOf(258, {{'q', 2}, {256, 2}, {257, 1}}), dist);
    b.literals.put(w, 'q');
    for (unsigned d : distanceSymbols) {
        b.literals.put(w, 257);
        if (b.distances.lengths.at(d)) b.distances.put(w, d);
        else w.bits(0xFF, 8);  // ones: a code the incomplete set left unassigned
    }
    b.literals.put(w, 256);
    return w.bytes();
}

Bytes oneBitCodeLengthCodeThenItsUnusedCode() {
    // The only code-length code is symbol 0 with the one-bit code 0; a 1 bit has no
    // symbol.
    std::vector<uint8_t> lengths(19, 0);
    lengths[0] = 1;
    BitWriter w;
    dynamicHeader(w, true, 257, 1, Code(lengths), {{0}, {0}});
    w.bits(1, 1);
    return w.bytes();
}

Bytes storedWithBadComplement() {
    BitWriter w;
    w.bits(1, 1);
    w.bits(0, 2);
    for (unsigned char c : std::initializer_list<unsigned char>{0x02, 0x00, 0xFD, 0xFE, 'a', 'b'}) w.byte(c);
    return w.bytes();
}

Bytes manyReservedBlocks() {
    BitWriter w;
    for (unsigned i = 0; i < kMaxReports + 5; ++i) { w.bits(0, 1); w.bits(3, 2); }
    w.bits(1, 1);
    w.bits(3, 2);
    return w.bytes();
}

TEST_F(InflateTest, BrokenStreamsReportAndKeepWhatWasDecoded) {
    std::vector<uint8_t> oversubscribed(19, 0);
    oversubscribed[0] = oversubscribed[1] = oversubscribed[2] = 1;
    std::vector<uint8_t> incomplete(19, 0);
    incomplete[0] = 2;
    incomplete[1] = 2;
    std::vector<uint8_t> dist32(32, 0);
    dist32[0] = 1;
    dist32[30] = 1;
    const Broken cases[] = {
        {"reserved block type, the loop goes on", reservedTypeThenLiteral(), {"method unsupported"}, "k",
         InflateEnd::finalBlock},
        {"code-length code over-subscribed", codeLengthCode(oversubscribed), {"code error"}, "", InflateEnd::finalBlock},
        {"code-length code incomplete", codeLengthCode(incomplete), {"code error"}, "", InflateEnd::finalBlock},
        {"all code-length code lengths zero", codeLengthCode(std::vector<uint8_t>(19, 0)), {"code error"}, "",
         InflateEnd::finalBlock},
        {"literal code incomplete", literalCode(lengthsOf(257, {{'a', 2}, {256, 2}})), {"code error"}, "",
         InflateEnd::finalBlock},
        {"literal code over-subscribed", literalCode(lengthsOf(257, {{'a', 1}, {'b', 1}, {256, 1}})),
         {"code error"}, "", InflateEnd::finalBlock},
        {"no literal codes at all", literalCode(std::vector<uint8_t>(257, 0)), {"code error"}, "",
         InflateEnd::finalBlock},
        {"repeat previous past the end", runOverrun(16, 0), {"#1"}, "", InflateEnd::finalBlock},
        {"zeros past the end", runOverrun(17, 0), {"#2"}, "", InflateEnd::finalBlock},
        {"long zeros past the end", runOverrun(18, 0), {"#3"}, "", InflateEnd::finalBlock},
        {"length symbol 286", invalidLengthSymbol(), {"invalid code"}, "q", InflateEnd::finalBlock},
        {"incomplete distances: assigned codes work, others are invalid", distanceCodes({2, 0, 0, 0}, {0, 1}),
         {"code error", "invalid code"}, "qqqq", InflateEnd::finalBlock},
        {"over-subscribed distances: a length code ends the block", distanceCodes({1, 1, 1}, {0}),
         {"code error"}, "q", InflateEnd::finalBlock},
        {"distance symbol 30", distanceCodes(dist32, {0, 30}), {"invalid code"}, "qqqq", InflateEnd::finalBlock},
        {"distance before the first byte", distanceCodes({0, 0, 0, 1}, {3}), {"invalid code"}, "q",
         InflateEnd::distanceTooFar},
        {"unused code of a one-bit code-length code", oneBitCodeLengthCodeThenItsUnusedCode(), {"invalid code"}, "",
         InflateEnd::finalBlock},
        {"stored block with a wrong complement", storedWithBadComplement(), {"invalid code"}, "",
         InflateEnd::storedLengthBad},
        {"many broken blocks show few boxes", manyReservedBlocks(),
         std::vector<std::string>(kMaxReports, "method unsupported"), "", InflateEnd::finalBlock},
    };
    // Each stream ends in its broken final block; with bytes after it the decoder's
    // fast loop meets the fault instead of the careful one.
    for (const Broken& c : cases)
    for (size_t padding : {0, 16}) {
        boxes.shown.clear();
        Bytes stream = c.stream;
        stream.resize(stream.size() + padding, 0xA5);
        Bytes out(300 + padding * 40, 0);
        InflateResult r = inflate(stream, out);
        EXPECT_EQ(messages(), c.messages) << c.description;
        EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<long>(r.produced)), c.kept) << c.description;
        EXPECT_EQ(r.end, c.end) << c.description;
        EXPECT_TRUE(std::all_of(out.begin() + static_cast<long>(r.produced), out.end(), [](auto b) { return b == 0; }))
            << c.description;
    }
}

// --- the table builder ------------------------------------------------------------

TEST(HuffmanTable, ClampsTheFirstLevelAndUsesSubTablesForLongCodes) {
    HuffmanTable t;
    // Lengths 2..3 only: the requested 9 bits shrink to the longest length.
    EXPECT_EQ(buildHuffmanTable(std::vector<uint8_t>{2, 2, 2, 3, 3}, CodeSet::literalLengths, 9, t),
              TableBuild::complete);
    EXPECT_EQ(t.rootBits, 3u);
    EXPECT_EQ(t.slots.size(), 8u);
    // All lengths 12 (4096 codes would be needed): incomplete, width grows to 12.
    EXPECT_EQ(buildHuffmanTable(std::vector<uint8_t>(40, 12), CodeSet::literalLengths, 9, t), TableBuild::incomplete);
    EXPECT_EQ(t.rootBits, 12u);
    // A complete code with lengths 1..15: the 15-bit codes live in sub-tables.
    std::vector<uint8_t> deep;
    for (uint8_t l = 1; l <= 15; ++l) deep.push_back(l);
    deep.push_back(15);
    EXPECT_EQ(buildHuffmanTable(deep, CodeSet::distances, 6, t), TableBuild::complete);
    EXPECT_EQ(t.rootBits, 6u);
    EXPECT_GT(t.slots.size(), 64u);
    EXPECT_EQ(t.slots[0b111111].op, kOpSubTable + 9);
    EXPECT_EQ(buildHuffmanTable(std::vector<uint8_t>(19, 0), CodeSet::codeLengths, 7, t), TableBuild::empty);
    EXPECT_FALSE(t.exists());
}

}  // namespace
}  // namespace selk
