#include "irc/sasl_ecdsa.h"

#include "irc/base64.h"
#include "platform/platform.h"

namespace selk {
namespace {

// 1.2.840.10045.3.1.7, prime256v1, and 1.2.840.10045.2.1, an EC public key.
constexpr std::string_view kP256Oid("\x2a\x86\x48\xce\x3d\x03\x01\x07", 8);
constexpr std::string_view kEcKeyOid("\x2a\x86\x48\xce\x3d\x02\x01", 7);

// One DER element: its tag and content; the reader moves past it.
struct Element {
    unsigned char tag = 0;
    std::string_view content;
};

std::optional<Element> next(std::string_view& der) {
    if (der.size() < 2) return std::nullopt;
    Element e{static_cast<unsigned char>(der[0]), {}};
    size_t length = static_cast<unsigned char>(der[1]);
    size_t at = 2;
    if (length & 0x80) {
        size_t bytes = length & 0x7f;
        if (bytes == 0 || bytes > 2 || der.size() < 2 + bytes) return std::nullopt;
        length = 0;
        for (size_t i = 0; i < bytes; ++i) length = length << 8 | static_cast<unsigned char>(der[2 + i]);
        at += bytes;
    }
    if (der.size() - at < length) return std::nullopt;
    e.content = der.substr(at, length);
    der.remove_prefix(at + length);
    return e;
}

// ECPrivateKey (RFC 5915): version 1, the scalar, [0] the curve, [1] the point.
std::optional<P256Key> readEcPrivateKey(std::string_view der, bool curveKnown) {
    std::optional<Element> outer = next(der);
    if (!outer || outer->tag != 0x30) return std::nullopt;
    std::string_view body = outer->content;
    std::optional<Element> version = next(body);
    std::optional<Element> scalar = next(body);
    if (!version || version->tag != 0x02 || version->content != std::string_view("\x01", 1) || !scalar ||
        scalar->tag != 0x04 || scalar->content.size() != kP256Bytes)
        return std::nullopt;
    P256Key key;
    key.d = scalar->content;
    while (std::optional<Element> field = next(body)) {
        std::string_view inside = field->content;
        std::optional<Element> value = next(inside);
        if (!value) return std::nullopt;
        if (field->tag == 0xa0) {
            if (value->tag != 0x06 || value->content != kP256Oid) return std::nullopt;
            curveKnown = true;
        } else if (field->tag == 0xa1) {
            // A BIT STRING: no unused bits, then the uncompressed point 04 X Y.
            std::string_view point = value->content;
            if (value->tag != 0x03 || point.size() != 2 + 2 * kP256Bytes || point[0] != 0 || point[1] != 4)
                return std::nullopt;
            key.x = point.substr(2, kP256Bytes);
            key.y = point.substr(2 + kP256Bytes, kP256Bytes);
        }
    }
    if (!curveKnown || key.x.empty()) return std::nullopt;
    return key;
}

// PrivateKeyInfo (RFC 5208) holding an EC key on P-256.
std::optional<P256Key> readPrivateKeyInfo(std::string_view der) {
    std::optional<Element> outer = next(der);
    if (!outer || outer->tag != 0x30) return std::nullopt;
    std::string_view body = outer->content;
    std::optional<Element> version = next(body);
    std::optional<Element> algorithm = next(body);
    std::optional<Element> key = next(body);
    if (!version || version->tag != 0x02 || !algorithm || algorithm->tag != 0x30 || !key || key->tag != 0x04)
        return std::nullopt;
    std::string_view ids = algorithm->content;
    std::optional<Element> kind = next(ids);
    std::optional<Element> curve = next(ids);
    if (!kind || kind->content != kEcKeyOid || !curve || curve->content != kP256Oid) return std::nullopt;
    return readEcPrivateKey(key->content, true);
}

// The base64 between "-----BEGIN <label>-----" and its END line, decoded.
std::optional<std::string> pemBody(std::string_view pem, std::string_view label) {
    std::string begin = "-----BEGIN " + std::string(label) + "-----";
    std::string end = "-----END " + std::string(label) + "-----";
    size_t from = pem.find(begin);
    if (from == std::string_view::npos) return std::nullopt;
    from += begin.size();
    size_t to = pem.find(end, from);
    if (to == std::string_view::npos) return std::nullopt;
    std::string text;
    for (char ch : pem.substr(from, to - from))
        if (ch != '\r' && ch != '\n' && ch != ' ' && ch != '\t') text += ch;
    return decodeBase64(text);
}

// A DER INTEGER of a big-endian unsigned number.
std::string derInteger(std::string_view number) {
    size_t skip = 0;
    while (skip + 1 < number.size() && number[skip] == 0) ++skip;
    std::string content(number.substr(skip));
    if (static_cast<unsigned char>(content[0]) & 0x80) content.insert(content.begin(), '\0');
    return std::string("\x02", 1) + static_cast<char>(content.size()) + content;
}

}  // namespace

std::optional<P256Key> readP256Key(std::string_view pem) {
    if (std::optional<std::string> der = pemBody(pem, "EC PRIVATE KEY")) return readEcPrivateKey(*der, false);
    if (std::optional<std::string> der = pemBody(pem, "PRIVATE KEY")) return readPrivateKeyInfo(*der);
    return std::nullopt;
}

std::string derSignature(std::string_view rs) {
    std::string body = derInteger(rs.substr(0, kP256Bytes)) + derInteger(rs.substr(kP256Bytes));
    return std::string("\x30", 1) + static_cast<char>(body.size()) + body;
}

std::optional<std::string> answerEcdsaChallenge(const P256Key& key, std::string_view challenge) {
    if (challenge.size() != kEcdsaChallengeBytes) return std::nullopt;
    std::optional<std::string> rs = platform().crypto->signP256(key, challenge);
    if (!rs || rs->size() != 2 * kP256Bytes) return std::nullopt;
    return derSignature(*rs);
}

}  // namespace selk
