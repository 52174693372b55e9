#include "doubles/fake_secure_session.h"

namespace selk {
namespace {

constexpr char kMask = 0x5a;

std::string masked(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(c ^ kMask);
    return out;
}

struct Parsed {
    bool whole = false;
    char type = 0;
    std::string payload;
    size_t size = 0;
};

Parsed parse(std::string_view bytes) {
    Parsed p;
    if (bytes.size() < 3) return p;
    const size_t length = (static_cast<unsigned char>(bytes[1]) << 8) | static_cast<unsigned char>(bytes[2]);
    if (bytes.size() < 3 + length) return p;
    p.whole = true;
    p.type = bytes[0];
    p.payload = bytes.substr(3, length);
    p.size = 3 + length;
    return p;
}

}  // namespace

std::string fakeRecord(char type, std::string_view payload) {
    std::string out{type, static_cast<char>((payload.size() >> 8) & 0xff), static_cast<char>(payload.size() & 0xff)};
    out += type == 'D' ? masked(payload) : std::string(payload);
    return out;
}

std::string fakeOpenData(std::string_view bytes) {
    std::string out;
    while (!bytes.empty()) {
        Parsed p = parse(bytes);
        if (!p.whole) return out + "<cut>";
        if (p.type == 'D') out += masked(p.payload);
        else out += std::string("<") + p.type + ":" + p.payload + ">";
        bytes.remove_prefix(p.size);
    }
    return out;
}

HandshakeStep FakeSecureSession::handshake(std::span<const char> input) {
    if (input.empty()) return {HandshakeStep::Outcome::more, handshakes == 0 ? fakeRecord('H', "hello") : "", 0, 0};
    Parsed p = parse(std::string_view(input.data(), input.size()));
    if (!p.whole) return {};
    if (p.type != 'H') return {HandshakeStep::Outcome::failed, "", p.size, kFakeHandshakeError};
    if (p.payload == "more") return {HandshakeStep::Outcome::more, fakeRecord('H', "again"), p.size, 0};
    if (p.payload == "done") {
        ++handshakes;
        return {HandshakeStep::Outcome::done, fakeRecord('H', "finished"), p.size, 0};
    }
    if (p.payload == "refuse") refused = "!!! refused certificate\n    of " + host;
    return {HandshakeStep::Outcome::failed, "", p.size, kFakeHandshakeError};
}

bool FakeSecureSession::encrypt(std::span<const char> plaintext, std::string& out) {
    if (failEncrypt || plaintext.size() > maxChunk) return false;
    out += fakeRecord('D', std::string_view(plaintext.data(), plaintext.size()));
    return true;
}

Decrypted FakeSecureSession::decrypt(std::span<const char> input) {
    Parsed p = parse(std::string_view(input.data(), input.size()));
    if (!p.whole) return {};
    switch (p.type) {
    case 'D': return {Decrypted::Outcome::data, masked(p.payload), p.size, 0};
    case 'N': return {Decrypted::Outcome::renegotiate, "", p.size, 0};
    case 'C': return {Decrypted::Outcome::closed, "", p.size, 0};
    default: return {Decrypted::Outcome::failed, "", 0, kFakeHandshakeError};
    }
}

}  // namespace selk
