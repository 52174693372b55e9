#pragma once
// Starting the next copy of the program in the update hand-over, and taking the
// proof of it in the copy started (see handOverProof).
#include <string>
#include <string_view>

namespace selk {

// The proof the starting copy left in this process's environment, taken out of it
// so that no program this one starts inherits it; empty when there is none.
std::string takeHandOverProof();

// Starts program through the shell with the proof of the hand-over value in its
// environment (the proof leaves this process's environment again at once).
bool startWithHandOver(const std::wstring& program, const std::wstring& parameters, const std::wstring& folder,
                       std::string_view value);

}  // namespace selk
