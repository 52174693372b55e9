#pragma once
// Decoding tables for one Huffman code set: a first-level table indexed by the
// next rootBits input bits, and second-level tables for the longer codes.
#include <cstdint>
#include <span>
#include <vector>

namespace selk {

// One table slot. op: kOpLiteral, kOpEndOfBlock, 0..13 extra bits of a length or
// distance, kOpSubTable + k (a k-bit sub-table at index value), or kOpInvalid.
struct HuffmanSlot {
    uint8_t op;
    uint8_t bits;    // bits this slot's code takes at its table level
    uint16_t value;  // literal or code-length symbol, base length or distance, sub-table index
};

inline constexpr uint8_t kOpEndOfBlock = 15;
inline constexpr uint8_t kOpLiteral = 16;
inline constexpr uint8_t kOpSubTable = 16;  // ops 17..32
inline constexpr uint8_t kOpInvalid = 99;

struct HuffmanTable {
    std::vector<HuffmanSlot> slots;  // first level at index 0, sub-tables after it
    unsigned rootBits = 0;           // 0: no table

    bool exists() const { return rootBits != 0; }
};

// What each symbol of a set stands for.
enum class CodeSet { codeLengths, literalLengths, distances };

enum class TableBuild {
    complete,        // every code used; also a single one-bit code
    empty,           // every length zero: no table, width 0
    incomplete,      // codes left over: the table is built, the unused codes are kOpInvalid
    oversubscribed,  // more codes than the lengths allow: nothing is built
};

// Builds the tables from one length per symbol (0 = symbol unused). The first-level
// width is requestedRoot clamped to the shortest and longest length present.
TableBuild buildHuffmanTable(std::span<const uint8_t> lengths, CodeSet set, unsigned requestedRoot,
                             HuffmanTable& table);

}  // namespace selk
