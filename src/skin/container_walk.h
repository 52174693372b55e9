#pragma once
#include <cstddef>
#include <span>

namespace selk {

class SkinArchive;

// Walks a skin file's records from front to back ("osk\n" prefixes, ZIP local
// headers with their data, central directory and end records), adding an entry for
// every local header. False when the walk met a record it does not know, or one
// that runs past the end of the container; the entries read before stay.
bool walkContainer(std::span<const unsigned char> raw, SkinArchive& archive);

struct ArchiveEntry;
class ReportBudget;

// Decodes an entry's packed data into its data, at most limit bytes: a deflated
// entry into memory that grows with what the stream really produces.
void unpackEntry(const ArchiveEntry& entry, size_t limit, ReportBudget& reports);

// The most bytes an entry is given: beyond the largest skin bitmap (a 2048 x 2048
// bitmap of 32 bits is 16 MB), and a bound on what a forged size in a local header
// or a small stream that inflates hugely can make the reader hold.
inline constexpr size_t kMaxEntryLength = size_t{16} << 20;
// The most bytes all the entries of one skin file hold together.
inline constexpr size_t kMaxArchiveLength = size_t{32} << 20;
// Deflate produces at most 258 bytes from 2 bits: about 1032 bytes per input byte.
inline constexpr size_t kMaxDeflateRatio = 1032;
inline constexpr size_t kDeflateSlack = 1024;

}  // namespace selk
