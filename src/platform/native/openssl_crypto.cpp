#include "platform/native/openssl_crypto.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ecdsa.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/param_build.h>
#include <openssl/rand.h>

#include <climits>
#include <memory>

namespace selk {
namespace {

const unsigned char* bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using Bignum = std::unique_ptr<BIGNUM, Deleter<BIGNUM, BN_free>>;
using ParamBuilder = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD, OSSL_PARAM_BLD_free>>;
using Params = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM, OSSL_PARAM_free>>;
using KeyContext = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX, EVP_PKEY_CTX_free>>;
using Key = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using Signature = std::unique_ptr<ECDSA_SIG, Deleter<ECDSA_SIG, ECDSA_SIG_free>>;

// A big-endian number as exactly 32 bytes.
bool putNumber(const BIGNUM* n, std::string& out) {
    unsigned char buffer[kP256Bytes];
    if (BN_bn2binpad(n, buffer, sizeof buffer) != static_cast<int>(sizeof buffer)) return false;
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer);
    return true;
}

}  // namespace

std::optional<std::string> OpensslCrypto::sha256(std::string_view data) {
    std::string out(kSha256Bytes, '\0');
    unsigned int size = 0;
    if (!EVP_Digest(data.data(), data.size(), reinterpret_cast<unsigned char*>(out.data()), &size, EVP_sha256(),
                    nullptr) ||
        size != kSha256Bytes)
        return std::nullopt;
    return out;
}

std::optional<std::string> OpensslCrypto::hmacSha256(std::string_view key, std::string_view data) {
    if (key.size() > INT_MAX) return std::nullopt;
    std::string out(kSha256Bytes, '\0');
    unsigned int size = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), bytes(data), data.size(),
              reinterpret_cast<unsigned char*>(out.data()), &size) ||
        size != kSha256Bytes)
        return std::nullopt;
    return out;
}

std::optional<std::string> OpensslCrypto::pbkdf2Sha256(std::string_view password, std::string_view salt,
                                                       uint32_t iterations) {
    if (password.size() > INT_MAX || salt.size() > INT_MAX || iterations == 0 || iterations > INT_MAX)
        return std::nullopt;
    std::string out(kSha256Bytes, '\0');
    if (!PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), bytes(salt),
                           static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                           static_cast<int>(out.size()), reinterpret_cast<unsigned char*>(out.data())))
        return std::nullopt;
    return out;
}

std::optional<std::string> OpensslCrypto::randomBytes(size_t count) {
    std::string out(count, '\0');
    if (count > INT_MAX || RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1)
        return std::nullopt;
    return out;
}

std::optional<std::string> OpensslCrypto::signP256(const P256Key& key, std::string_view digest) {
    if (key.d.size() != kP256Bytes || key.x.size() != kP256Bytes || key.y.size() != kP256Bytes ||
        digest.size() != kSha256Bytes)
        return std::nullopt;
    std::string point = "\x04" + key.x + key.y;
    Bignum d(BN_bin2bn(bytes(key.d), static_cast<int>(key.d.size()), nullptr));
    ParamBuilder build(OSSL_PARAM_BLD_new());
    if (!d || !build ||
        !OSSL_PARAM_BLD_push_utf8_string(build.get(), OSSL_PKEY_PARAM_GROUP_NAME, "prime256v1", 0) ||
        !OSSL_PARAM_BLD_push_BN(build.get(), OSSL_PKEY_PARAM_PRIV_KEY, d.get()) ||
        !OSSL_PARAM_BLD_push_octet_string(build.get(), OSSL_PKEY_PARAM_PUB_KEY, point.data(), point.size()))
        return std::nullopt;
    Params params(OSSL_PARAM_BLD_to_param(build.get()));
    KeyContext making(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* made = nullptr;
    if (!params || !making || EVP_PKEY_fromdata_init(making.get()) != 1 ||
        EVP_PKEY_fromdata(making.get(), &made, EVP_PKEY_KEYPAIR, params.get()) != 1)
        return std::nullopt;
    Key pkey(made);
    KeyContext signing(EVP_PKEY_CTX_new(pkey.get(), nullptr));
    size_t size = 0;
    if (!signing || EVP_PKEY_sign_init(signing.get()) != 1 ||
        EVP_PKEY_sign(signing.get(), nullptr, &size, bytes(digest), digest.size()) != 1)
        return std::nullopt;
    std::string der(size, '\0');
    if (EVP_PKEY_sign(signing.get(), reinterpret_cast<unsigned char*>(der.data()), &size, bytes(digest),
                      digest.size()) != 1)
        return std::nullopt;
    const unsigned char* at = bytes(der);
    Signature signature(d2i_ECDSA_SIG(nullptr, &at, static_cast<long>(size)));
    std::string out;
    if (!signature || !putNumber(ECDSA_SIG_get0_r(signature.get()), out) ||
        !putNumber(ECDSA_SIG_get0_s(signature.get()), out))
        return std::nullopt;
    return out;
}

}  // namespace selk
