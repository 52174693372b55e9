#pragma once
// The certificate table of a downloaded program, read before its signature is
// checked. The platform's check hashes the file without its certificate table, so
// bytes hidden inside an enlarged table (or a second entry) would go unchecked and
// still run; only the plain form signing tools write is accepted: one
// WIN_CERTIFICATE holding one signature, the table's size that entry's length
// rounded up to 8 (the padding zero), and the table at the very end of the file.
#include <cstdint>
#include <span>

namespace selk {

bool hasSoleCertificateTable(std::span<const uint8_t> file);

}  // namespace selk
