#include "update/publisher_pin.h"

#include "text/hex_digits.h"

namespace selk {
namespace {

constexpr size_t kThumbprintBytes = 32;

}  // namespace

bool matchesPublisherPin(std::span<const uint8_t> thumbprint, std::string_view pin) {
    if (thumbprint.size() != kThumbprintBytes || pin.size() != kThumbprintBytes * 2) return false;
    bool same = true;
    for (size_t i = 0; i < kThumbprintBytes; ++i) {
        const int high = hexDigit(pin[2 * i]), low = hexDigit(pin[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        same &= thumbprint[i] == (high << 4 | low);
    }
    return same;
}

}  // namespace selk
