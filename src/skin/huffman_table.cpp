#include "skin/huffman_table.h"

#include <algorithm>
#include <array>

#include "skin/deflate_format.h"

namespace selk {
namespace {

using namespace deflate;

constexpr HuffmanSlot kInvalidSlot{kOpInvalid, 0, 0};

// The slot a symbol's code leads to, with its bits still to be filled in.
HuffmanSlot symbolSlot(CodeSet set, unsigned symbol) {
    switch (set) {
    case CodeSet::codeLengths:
        return {kOpLiteral, 0, static_cast<uint16_t>(symbol)};
    case CodeSet::literalLengths:
        if (symbol < kEndOfBlock) return {kOpLiteral, 0, static_cast<uint16_t>(symbol)};
        if (symbol == kEndOfBlock) return {kOpEndOfBlock, 0, 0};
        if (symbol < kLiteralLengthCodes) {
            unsigned i = symbol - kFirstLengthSymbol;
            return {kLengthExtra[i], 0, kLengthBase[i]};
        }
        return kInvalidSlot;  // 286 and 287 never occur in a valid stream
    case CodeSet::distances:
        if (symbol < kDistanceCodes) return {kDistanceExtra[symbol], 0, kDistanceBase[symbol]};
        return kInvalidSlot;  // 30 and 31 likewise
    }
    return kInvalidSlot;
}

// Moves a canonical code, held bit-reversed, on to the next code of the same length.
unsigned nextReversedCode(unsigned code, unsigned length) {
    unsigned increment = 1u << (length - 1);
    while (code & increment) increment >>= 1;
    return increment ? (code & (increment - 1)) + increment : 0;
}

// The width of the sub-table that starts with a code of the given length: the
// smallest that holds every remaining code sharing its first-level prefix.
unsigned subTableBits(const std::array<unsigned, kMaxCodeBits + 1>& remaining, unsigned length,
                      unsigned root, unsigned longest) {
    unsigned bits = length - root;
    int left = 1 << bits;
    while (bits + root < longest) {
        left -= static_cast<int>(remaining[bits + root]);
        if (left <= 0) break;
        ++bits;
        left <<= 1;
    }
    return bits;
}

}  // namespace

TableBuild buildHuffmanTable(std::span<const uint8_t> lengths, CodeSet set, unsigned requestedRoot,
                             HuffmanTable& table) {
    table.slots.clear();
    table.rootBits = 0;

    std::array<uint16_t, kMaxLiteralLengthSymbols> sorted{};
    if (lengths.size() > sorted.size()) lengths = lengths.first(sorted.size());
    std::array<unsigned, kMaxCodeBits + 1> count{};
    for (uint8_t length : lengths) ++count[std::min<unsigned>(length, kMaxCodeBits)];
    unsigned longest = kMaxCodeBits;
    while (longest > 0 && count[longest] == 0) --longest;
    if (longest == 0) return TableBuild::empty;
    unsigned shortest = 1;
    while (count[shortest] == 0) ++shortest;

    int left = 1;
    for (unsigned length = 1; length <= kMaxCodeBits; ++length) {
        left = (left << 1) - static_cast<int>(count[length]);
        if (left < 0) return TableBuild::oversubscribed;
    }

    // Symbols sorted by (length, symbol): the order of the canonical codes.
    std::array<unsigned, kMaxCodeBits + 2> offset{};
    for (unsigned length = 1; length <= kMaxCodeBits; ++length) offset[length + 1] = offset[length] + count[length];
    for (unsigned symbol = 0; symbol < lengths.size(); ++symbol)
        if (lengths[symbol]) sorted[offset[std::min<unsigned>(lengths[symbol], kMaxCodeBits)]++] = static_cast<uint16_t>(symbol);

    const unsigned root = std::clamp(requestedRoot, shortest, longest);
    const unsigned rootMask = (1u << root) - 1;
    // Codes left unassigned by an incomplete set keep these invalid slots.
    table.slots.assign(size_t{1} << root, HuffmanSlot{kOpInvalid, static_cast<uint8_t>(root), 0});
    table.rootBits = root;

    unsigned code = 0;            // the current code, bit-reversed
    size_t tableStart = 0;        // where the table being filled starts
    unsigned tableBits = root;    // its width
    unsigned drop = 0;            // bits the first level takes before this table
    unsigned current = ~0u;       // first-level index of the current sub-table
    std::array<unsigned, kMaxCodeBits + 1> remaining = count;
    const unsigned total = offset[kMaxCodeBits + 1];
    unsigned length = shortest;
    for (unsigned i = 0; i < total; ++i) {
        while (remaining[length] == 0) ++length;
        if (length > root && (code & rootMask) != current) {
            // A new sub-table for the codes that share this first-level prefix.
            drop = root;
            tableBits = subTableBits(remaining, length, root, longest);
            tableStart = table.slots.size();
            table.slots.resize(tableStart + (size_t{1} << tableBits),
                               HuffmanSlot{kOpInvalid, static_cast<uint8_t>(tableBits), 0});
            current = code & rootMask;
            table.slots[current] = {static_cast<uint8_t>(kOpSubTable + tableBits), static_cast<uint8_t>(root),
                                    static_cast<uint16_t>(tableStart)};
        }
        HuffmanSlot slot = symbolSlot(set, sorted[i]);
        slot.bits = static_cast<uint8_t>(length - drop);
        // A code shorter than its table fills every slot whose low bits equal it.
        const unsigned step = 1u << (length - drop);
        for (unsigned index = code >> drop; index < (1u << tableBits); index += step)
            table.slots[tableStart + index] = slot;
        --remaining[length];
        code = nextReversedCode(code, length);
    }

    if (left == 0 || longest == 1) return TableBuild::complete;
    return TableBuild::incomplete;
}

}  // namespace selk
