#pragma once
// The DEFLATE decoder (RFC 1951, raw: no zlib or gzip wrapper, no checksum) used
// for the deflated entries of skin files. The entry's whole output buffer is the
// history, so there is no sliding window.
#include <cstddef>
#include <span>

namespace selk {

// Why decoding of an entry stopped.
enum class InflateEnd {
    finalBlock,      // a block with BFINAL set was handled
    inputEnded,      // the compressed data ended before that
    outputFull,      // the stream goes on past the entry's size: what fits is kept
    distanceTooFar,  // a back-reference before the first byte ("invalid code")
    storedLengthBad, // a stored block whose LEN and NLEN disagree ("invalid code")
};

struct InflateResult {
    InflateEnd end;
    size_t produced;  // bytes written from the start of the output
    size_t consumed;  // input bytes used (a partly used byte counts)
    unsigned errors;  // corrupt blocks met, each reported while the budget lasts
};

class ReportBudget;

// Decodes the deflate stream in input into output, which must come zero-filled.
// Never reads past input, never writes past output, never copies from before the
// output's start. Corrupt blocks are reported through the platform's message boxes
// (caption "error") and end only their block, as the stream's own structure allows;
// the cases in InflateEnd end the entry. Bytes past `produced` are zero on return.
// The reports come out of the budget given, or out of one of the entry's own.
InflateResult inflate(std::span<const unsigned char> input, std::span<unsigned char> output);
InflateResult inflate(std::span<const unsigned char> input, std::span<unsigned char> output,
                      ReportBudget& reports);

}  // namespace selk
