#include "doubles/reversible_data_protection.h"

namespace selk {
namespace {

// A blob starts with this tag, so that foreign bytes are told apart.
constexpr std::string_view kTag = "SELKRDP1";
constexpr unsigned char kMask = 0x5A;

std::string masked(std::string_view bytes) {
    std::string out(bytes);
    for (char& c : out) c = static_cast<char>(static_cast<unsigned char>(c) ^ kMask);
    return out;
}

}  // namespace

std::optional<std::string> ReversibleDataProtection::protect(std::string_view plain) {
    if (refuse) return std::nullopt;
    return std::string(kTag) + masked(plain);
}

std::optional<std::string> ReversibleDataProtection::unprotect(std::string_view blob) {
    if (blob.substr(0, kTag.size()) != kTag) return std::nullopt;
    return masked(blob.substr(kTag.size()));
}

}  // namespace selk
