#pragma once
// Base64 (RFC 4648, standard alphabet, with padding) for binary values kept in text.
#include <optional>
#include <string>
#include <string_view>

namespace selk {

std::string encodeBase64(std::string_view bytes);
// nullopt for anything that is not a whole, canonical base64 text.
std::optional<std::string> decodeBase64(std::string_view text);

}  // namespace selk
