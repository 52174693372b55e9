#pragma once
#include <span>

namespace selk {

class SkinArchive;

// Walks a skin file's records from front to back ("osk\n" prefixes, ZIP local
// headers with their data, central directory and end records), adding an entry for
// every local header. False when the walk met a record it does not know, or one
// that runs past the end of the container; the entries read before stay.
bool walkContainer(std::span<const unsigned char> raw, SkinArchive& archive);

// The most bytes an entry is given: far beyond any skin bitmap, and a bound on what
// a forged size in a local header can make the reader allocate.
inline constexpr size_t kMaxEntryLength = size_t{64} << 20;
// Deflate produces at most 258 bytes from 2 bits: about 1032 bytes per input byte.
inline constexpr size_t kMaxDeflateRatio = 1032;
inline constexpr size_t kDeflateSlack = 1024;

}  // namespace selk
