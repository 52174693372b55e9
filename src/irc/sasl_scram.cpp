#include "irc/sasl_scram.h"

#include <charconv>

#include "irc/base64.h"
#include "platform/platform.h"

namespace selk {
namespace {

// The value of the attribute "<letter>=" in a comma-separated message, or nullopt.
std::optional<std::string_view> attribute(std::string_view message, char letter) {
    while (!message.empty()) {
        size_t comma = message.find(',');
        std::string_view part = message.substr(0, comma);
        if (part.size() >= 2 && part[0] == letter && part[1] == '=') return part.substr(2);
        if (comma == std::string_view::npos) break;
        message.remove_prefix(comma + 1);
    }
    return std::nullopt;
}

std::string xorBytes(std::string_view a, std::string_view b) {
    std::string out(a);
    for (size_t i = 0; i < out.size() && i < b.size(); ++i) out[i] = static_cast<char>(out[i] ^ b[i]);
    return out;
}

}  // namespace

std::string scramName(std::string_view user) {
    std::string out;
    for (char ch : user) {
        if (ch == ',') out += "=2C";
        else if (ch == '=') out += "=3D";
        else out += ch;
    }
    return out;
}

std::string scramClientFirst(ScramState& state, std::string_view user, std::string_view nonce) {
    state = ScramState{};
    state.nonce = nonce;
    state.clientFirstBare = "n=" + scramName(user) + ",r=" + std::string(nonce);
    return "n,," + state.clientFirstBare;
}

ScramFinal scramClientFinal(ScramState& state, std::string_view serverFirst, std::string_view password) {
    if (serverFirst.starts_with("m=")) return {ScramError::mandatoryExtension, {}};
    std::optional<std::string_view> nonce = attribute(serverFirst, 'r');
    std::optional<std::string_view> saltText = attribute(serverFirst, 's');
    std::optional<std::string_view> count = attribute(serverFirst, 'i');
    if (!nonce || !saltText || !count) return {ScramError::malformed, {}};
    // The combined nonce: ours, then the server's own part, never empty.
    if (!nonce->starts_with(state.nonce) || nonce->size() == state.nonce.size()) return {ScramError::nonceMismatch, {}};
    std::optional<std::string> salt = decodeBase64(*saltText);
    if (!salt || salt->empty()) return {ScramError::malformed, {}};
    uint32_t iterations = 0;
    auto [end, error] = std::from_chars(count->data(), count->data() + count->size(), iterations);
    if (error != std::errc() || end != count->data() + count->size() || iterations == 0 ||
        iterations > kScramIterationLimit)
        return {ScramError::iterations, {}};

    Crypto& crypto = *platform().crypto;
    std::optional<std::string> salted = crypto.pbkdf2Sha256(password, *salt, iterations);
    if (!salted) return {ScramError::crypto, {}};
    std::optional<std::string> clientKey = crypto.hmacSha256(*salted, "Client Key");
    std::optional<std::string> serverKey = crypto.hmacSha256(*salted, "Server Key");
    if (!clientKey || !serverKey) return {ScramError::crypto, {}};
    std::optional<std::string> storedKey = crypto.sha256(*clientKey);
    // "biws" is "n,,", the header of the client first, in base64.
    std::string withoutProof = "c=biws,r=" + std::string(*nonce);
    std::string authMessage = state.clientFirstBare + "," + std::string(serverFirst) + "," + withoutProof;
    if (!storedKey) return {ScramError::crypto, {}};
    std::optional<std::string> clientSignature = crypto.hmacSha256(*storedKey, authMessage);
    std::optional<std::string> serverSignature = crypto.hmacSha256(*serverKey, authMessage);
    if (!clientSignature || !serverSignature) return {ScramError::crypto, {}};
    state.serverSignature = *serverSignature;
    return {ScramError::none, withoutProof + ",p=" + encodeBase64(xorBytes(*clientKey, *clientSignature))};
}

ScramError scramCheckServerFinal(const ScramState& state, std::string_view serverFinal) {
    if (state.serverSignature.empty()) return ScramError::malformed;
    if (attribute(serverFinal, 'e')) return ScramError::serverError;
    std::optional<std::string_view> verifier = attribute(serverFinal, 'v');
    if (!verifier) return ScramError::malformed;
    std::optional<std::string> signature = decodeBase64(*verifier);
    if (!signature) return ScramError::malformed;
    return *signature == state.serverSignature ? ScramError::none : ScramError::badSignature;
}

}  // namespace selk
