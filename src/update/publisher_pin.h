#pragma once
// The comparison of a signer's certificate with the publisher the program was
// built to accept (its SHA-256 thumbprint in hex, set by the build).
#include <cstdint>
#include <span>
#include <string_view>

namespace selk {

// True when the 32 bytes of the thumbprint are the pin's 64 hex digits (either
// letter case). An empty or malformed pin matches nothing.
bool matchesPublisherPin(std::span<const uint8_t> thumbprint, std::string_view pin);

}  // namespace selk
