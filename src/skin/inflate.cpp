#include "skin/inflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "skin/deflate_format.h"
#include "skin/inflate_codes.h"
#include "skin/report_budget.h"

namespace selk {
namespace {

using namespace deflate;

constexpr std::string_view kCaption = "error";

// How one block ended, as far as the block loop is concerned.
enum class BlockEnd {
    done,  // decoded, or reported as corrupt: the loop reads the next header
    inputEnded,
    outputFull,
    distanceTooFar,
    storedLengthBad,
};

struct Decoder {
    BitReader bits;
    InflateOutput out;
    ReportBudget& reports;
    unsigned errors = 0;
    // Kept across the blocks of an entry so that their storage is reused.
    HuffmanTable codeLengthTable, literalTable, distanceTable;

    void report(std::string_view text) {
        ++errors;
        reports.show(text, kCaption);
    }
};

BlockEnd fromCodes(Decoder& d, CodesEnd end) {
    switch (end) {
    case CodesEnd::endOfBlock: return BlockEnd::done;
    case CodesEnd::invalidCode: d.report("invalid code"); return BlockEnd::done;
    // "code error" was reported when the distance table could not be built.
    case CodesEnd::noDistances: return BlockEnd::done;
    case CodesEnd::inputEnded: return BlockEnd::inputEnded;
    case CodesEnd::outputFull: return BlockEnd::outputFull;
    case CodesEnd::distanceTooFar: return BlockEnd::distanceTooFar;
    }
    return BlockEnd::done;
}

// BTYPE 0: LEN, its complement NLEN, and LEN bytes as they are, from the next byte.
BlockEnd storedBlock(Decoder& d) {
    d.bits.alignToByte();
    auto raw = d.bits.rawBytes();
    if (raw.size() < 4) return BlockEnd::inputEnded;
    const unsigned length = raw[0] | raw[1] << 8;
    const unsigned complement = raw[2] | raw[3] << 8;
    if (length != (~complement & 0xFFFFu)) return BlockEnd::storedLengthBad;
    raw = raw.subspan(4);
    const size_t n = std::min({size_t{length}, raw.size(), d.out.room()});
    std::copy_n(raw.begin(), n, d.out.buffer.begin() + static_cast<std::ptrdiff_t>(d.out.position));
    d.out.position += n;
    d.bits.skipBytes(4 + n);
    if (n == length) return BlockEnd::done;
    return d.out.room() == 0 ? BlockEnd::outputFull : BlockEnd::inputEnded;
}

// The code lengths of the fixed codes of BTYPE 1, as RFC 1951 gives them.
struct FixedTables {
    HuffmanTable literals, distances;
    FixedTables() {
        std::array<uint8_t, kMaxLiteralLengthSymbols> lit{};
        std::fill(lit.begin(), lit.begin() + 144, 8);
        std::fill(lit.begin() + 144, lit.begin() + 256, 9);
        std::fill(lit.begin() + 256, lit.begin() + 280, 7);
        std::fill(lit.begin() + 280, lit.end(), 8);
        buildHuffmanTable(lit, CodeSet::literalLengths, kLiteralLengthRootBits, literals);
        std::array<uint8_t, kMaxDistanceSymbols> dist{};
        dist.fill(5);
        buildHuffmanTable(dist, CodeSet::distances, kDistanceRootBits, distances);
    }
};

BlockEnd fixedBlock(Decoder& d) {
    static const FixedTables tables;
    return fromCodes(d, decodeCodes(d.bits, d.out, tables.literals, tables.distances));
}

enum class LengthsRead { ok, reported, inputEnded };

// The literal/length and distance code lengths of a dynamic header (HLIT + HDIST
// of them), read in the code-length code, with the run-length symbols 16, 17 and 18.
LengthsRead readCodeLengths(Decoder& d, std::span<uint8_t> lengths) {
    uint8_t previous = 0;
    size_t i = 0;
    while (i < lengths.size()) {
        HuffmanSlot s;
        switch (readSymbol(d.bits, d.codeLengthTable, s)) {
        case SymbolRead::ok: break;
        case SymbolRead::invalid: d.report("invalid code"); return LengthsRead::reported;
        case SymbolRead::inputEnded: return LengthsRead::inputEnded;
        }
        const unsigned symbol = s.value;
        if (symbol < kRepeatPrevious) {
            lengths[i++] = previous = static_cast<uint8_t>(symbol);
            continue;
        }
        struct Run { unsigned extraBits, base; const char* overrun; };
        static constexpr Run kRuns[] = {{2, 3, "#1"}, {3, 3, "#2"}, {7, 11, "#3"}};
        const Run& run = kRuns[symbol - kRepeatPrevious];
        uint32_t extra;
        if (!d.bits.read(run.extraBits, extra)) return LengthsRead::inputEnded;
        const size_t count = run.base + extra;
        if (count > lengths.size() - i) {
            d.report(run.overrun);
            return LengthsRead::reported;
        }
        const uint8_t value = symbol == kRepeatPrevious ? previous : 0;
        std::fill_n(lengths.begin() + i, count, value);
        i += count;
        previous = value;
    }
    return LengthsRead::ok;
}

// BTYPE 2: the code-length code, then the literal/length and distance codes.
BlockEnd dynamicBlock(Decoder& d) {
    uint32_t header;
    if (!d.bits.read(14, header)) return BlockEnd::inputEnded;
    const unsigned literalCount = (header & 31) + 257;
    const unsigned distanceCount = ((header >> 5) & 31) + 1;
    const unsigned codeLengthCount = (header >> 10) + 4;

    std::array<uint8_t, kCodeLengthSymbols> codeLengthLengths{};
    for (unsigned i = 0; i < codeLengthCount; ++i) {
        uint32_t length;
        if (!d.bits.read(3, length)) return BlockEnd::inputEnded;
        codeLengthLengths[kCodeLengthOrder[i]] = static_cast<uint8_t>(length);
    }
    // All 19 lengths zero leaves nothing to decode the lengths with: reported as a
    // broken code set.
    if (buildHuffmanTable(codeLengthLengths, CodeSet::codeLengths, kCodeLengthRootBits, d.codeLengthTable) !=
        TableBuild::complete) {
        d.report("code error");
        return BlockEnd::done;
    }

    std::array<uint8_t, kMaxLiteralLengthSymbols + kMaxDistanceSymbols> lengths{};
    std::span<uint8_t> used(lengths.data(), literalCount + distanceCount);
    switch (readCodeLengths(d, used)) {
    case LengthsRead::ok: break;
    case LengthsRead::reported: return BlockEnd::done;
    case LengthsRead::inputEnded: return BlockEnd::inputEnded;
    }

    if (buildHuffmanTable(used.first(literalCount), CodeSet::literalLengths, kLiteralLengthRootBits,
                          d.literalTable) != TableBuild::complete) {
        d.report("code error");
        return BlockEnd::done;
    }
    // A broken distance code is reported, but the block is still decoded with what
    // could be built: its assigned codes work, the others are invalid.
    const TableBuild distances = buildHuffmanTable(used.subspan(literalCount), CodeSet::distances,
                                                   kDistanceRootBits, d.distanceTable);
    if (distances == TableBuild::incomplete || distances == TableBuild::oversubscribed ||
        (distances == TableBuild::empty && literalCount > kFirstLengthSymbol))
        d.report("code error");
    return fromCodes(d, decodeCodes(d.bits, d.out, d.literalTable, d.distanceTable));
}

BlockEnd decodeBlock(Decoder& d, unsigned type) {
    switch (type) {
    case kStoredBlock: return storedBlock(d);
    case kFixedBlock: return fixedBlock(d);
    case kDynamicBlock: return dynamicBlock(d);
    default: d.report("method unsupported"); return BlockEnd::done;
    }
}

}  // namespace

InflateResult inflate(std::span<const unsigned char> input, std::span<unsigned char> output) {
    ReportBudget reports;
    return inflate(input, output, reports);
}

InflateResult inflate(std::span<const unsigned char> input, std::span<unsigned char> output,
                      ReportBudget& reports) {
    Decoder d{BitReader(input), InflateOutput{output}, reports, 0, {}, {}, {}};
    InflateEnd end = InflateEnd::finalBlock;
    for (;;) {
        uint32_t header;
        if (!d.bits.read(3, header)) {
            end = InflateEnd::inputEnded;
            break;
        }
        const BlockEnd block = decodeBlock(d, header >> 1);
        if (block == BlockEnd::inputEnded) { end = InflateEnd::inputEnded; break; }
        if (block == BlockEnd::outputFull) { end = InflateEnd::outputFull; break; }
        if (block == BlockEnd::distanceTooFar || block == BlockEnd::storedLengthBad) {
            d.report("invalid code");
            end = block == BlockEnd::distanceTooFar ? InflateEnd::distanceTooFar : InflateEnd::storedLengthBad;
            break;
        }
        if (header & 1) break;
    }
    return {end, d.out.position, d.bits.bytesUsed(), d.errors};
}

}  // namespace selk
