#pragma once
// The constants of the DEFLATE format (RFC 1951) and of our decoding tables.
#include <array>
#include <cstdint>

namespace selk::deflate {

inline constexpr unsigned kMaxCodeBits = 15;           // longest Huffman code
inline constexpr unsigned kCodeLengthSymbols = 19;     // code-length alphabet
inline constexpr unsigned kLiteralLengthCodes = 286;   // literal/length symbols that mean something
inline constexpr unsigned kMaxLiteralLengthSymbols = 288;  // HLIT can name 286 and 287 too
inline constexpr unsigned kDistanceCodes = 30;         // distance symbols that mean something
inline constexpr unsigned kMaxDistanceSymbols = 32;    // HDIST can name 30 and 31 too
inline constexpr unsigned kEndOfBlock = 256;
inline constexpr unsigned kFirstLengthSymbol = 257;
inline constexpr unsigned kMaxMatch = 258;

// First-level widths of the three decoding tables.
inline constexpr unsigned kCodeLengthRootBits = 7;
inline constexpr unsigned kLiteralLengthRootBits = 9;
inline constexpr unsigned kDistanceRootBits = 6;

// Block types (BTYPE).
inline constexpr unsigned kStoredBlock = 0;
inline constexpr unsigned kFixedBlock = 1;
inline constexpr unsigned kDynamicBlock = 2;

// The order in which a dynamic block lists the code-length code lengths.
inline constexpr std::array<uint8_t, kCodeLengthSymbols> kCodeLengthOrder{
    16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// Length symbols 257..285: base length and extra bits.
inline constexpr std::array<uint16_t, 29> kLengthBase{
    3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 15, 17, 19, 23, 27, 31,
    35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
inline constexpr std::array<uint8_t, 29> kLengthExtra{
    0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2,
    3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// Distance symbols 0..29: base distance and extra bits.
inline constexpr std::array<uint16_t, kDistanceCodes> kDistanceBase{
    1, 2, 3, 4, 5, 7, 9, 13, 17, 25, 33, 49, 65, 97, 129, 193,
    257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
inline constexpr std::array<uint8_t, kDistanceCodes> kDistanceExtra{
    0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6,
    7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

// Run-length symbols of the code-length alphabet.
inline constexpr unsigned kRepeatPrevious = 16;  // 3..6 copies of the previous length
inline constexpr unsigned kRepeatZero = 17;      // 3..10 zeros
inline constexpr unsigned kRepeatZeroLong = 18;  // 11..138 zeros

}  // namespace selk::deflate
