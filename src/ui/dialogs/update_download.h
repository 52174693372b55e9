#pragma once
// The downloaded program: written to the temporary folder, checked to come from
// the program's own publisher, and started to take over from this program.
#include <string_view>

namespace selk {

enum class DownloadOutcome {
    started,      // checked and started with --update=<this program> and its arguments
    notSaved,     // the file could not be written whole, or not started: deleted
    refused,      // not signed by the pinned publisher, changed since, or no newer
                  // version of this program: deleted
};

// pin: the SHA-256 thumbprint of the publisher's certificate in hex.
DownloadOutcome startDownloadedProgram(std::string_view body, std::string_view pin);

}  // namespace selk
