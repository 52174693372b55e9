#pragma once
// Decoding the literal/length and distance symbols of one compressed block.
#include <cstddef>
#include <span>

#include "skin/bit_reader.h"
#include "skin/huffman_table.h"

namespace selk {

struct InflateOutput {
    std::span<unsigned char> buffer;
    size_t position = 0;

    size_t room() const { return buffer.size() - position; }
};

enum class CodesEnd {
    endOfBlock,
    invalidCode,     // a slot with kOpInvalid
    noDistances,     // a length code in a block that has no distance table
    inputEnded,
    outputFull,
    distanceTooFar,
};

// One symbol read with every bit checked against the end of the input.
enum class SymbolRead { ok, invalid, inputEnded };
SymbolRead readSymbol(BitReader& bits, const HuffmanTable& table, HuffmanSlot& slot);

// Decodes symbols until the end of block or a reason to stop.
CodesEnd decodeCodes(BitReader& bits, InflateOutput& out, const HuffmanTable& literals,
                     const HuffmanTable& distances);

}  // namespace selk
