// The signer's thumbprint against the pinned publisher.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "update/publisher_pin.h"

namespace selk {
namespace {

TEST(UpdatePublisherPin, OnlyTheSameThumbprintMatches) {
    std::vector<uint8_t> thumbprint(32);
    for (size_t i = 0; i < thumbprint.size(); ++i) thumbprint[i] = static_cast<uint8_t>(i * 37 + 5);
    std::string pin;
    for (uint8_t b : thumbprint) {
        const char* hex = "0123456789abcdef";
        pin += hex[b >> 4];
        pin += hex[b & 15];
    }
    std::string upper = pin;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_TRUE(matchesPublisherPin(thumbprint, pin));
    EXPECT_TRUE(matchesPublisherPin(thumbprint, upper));

    std::string other = pin;
    other[63] = other[63] == '0' ? '1' : '0';
    EXPECT_FALSE(matchesPublisherPin(thumbprint, other));
    std::vector<uint8_t> changed = thumbprint;
    changed[0] ^= 0x80;
    EXPECT_FALSE(matchesPublisherPin(changed, pin));
    for (std::string bad : {std::string(), pin.substr(0, 62), pin + "00", std::string(64, 'g'), "  " + pin.substr(2)})
        EXPECT_FALSE(matchesPublisherPin(thumbprint, bad)) << bad;
    EXPECT_FALSE(matchesPublisherPin(std::span<const uint8_t>(thumbprint).first(20), pin.substr(0, 40)));
}

}  // namespace
}  // namespace selk
