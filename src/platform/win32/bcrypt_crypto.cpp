#include "platform/win32/bcrypt_crypto.h"

#include <windows.h>
#include <bcrypt.h>

#include <climits>
#include <cstring>
#include <vector>

namespace selk {
namespace {

bool ok(NTSTATUS status) { return status >= 0; }

PUCHAR bytes(std::string_view text) { return reinterpret_cast<PUCHAR>(const_cast<char*>(text.data())); }

// An algorithm provider, closed when it goes.
class Provider {
public:
    Provider(LPCWSTR algorithm, ULONG flags) {
        if (!ok(BCryptOpenAlgorithmProvider(&handle_, algorithm, nullptr, flags))) handle_ = nullptr;
    }
    ~Provider() {
        if (handle_) BCryptCloseAlgorithmProvider(handle_, 0);
    }
    Provider(const Provider&) = delete;
    Provider& operator=(const Provider&) = delete;
    BCRYPT_ALG_HANDLE get() const { return handle_; }

private:
    BCRYPT_ALG_HANDLE handle_ = nullptr;
};

// SHA-256 of the data, keyed (HMAC) when the provider was opened for it. Made with
// create/hash/finish, which every Windows since 7 has.
std::optional<std::string> digest(ULONG flags, std::string_view key, std::string_view data) {
    if (key.size() > ULONG_MAX || data.size() > ULONG_MAX) return std::nullopt;
    Provider provider(BCRYPT_SHA256_ALGORITHM, flags);
    if (!provider.get()) return std::nullopt;
    BCRYPT_HASH_HANDLE hash = nullptr;
    if (!ok(BCryptCreateHash(provider.get(), &hash, nullptr, 0, key.empty() ? nullptr : bytes(key),
                             static_cast<ULONG>(key.size()), 0)))
        return std::nullopt;
    std::string out(kSha256Bytes, '\0');
    bool done = ok(BCryptHashData(hash, bytes(data), static_cast<ULONG>(data.size()), 0)) &&
                ok(BCryptFinishHash(hash, reinterpret_cast<PUCHAR>(out.data()), static_cast<ULONG>(out.size()), 0));
    BCryptDestroyHash(hash);
    if (!done) return std::nullopt;
    return out;
}

}  // namespace

std::optional<std::string> BcryptCrypto::sha256(std::string_view data) { return digest(0, {}, data); }

std::optional<std::string> BcryptCrypto::hmacSha256(std::string_view key, std::string_view data) {
    // An empty key is still a key: HMAC of it is not the plain hash.
    if (key.empty()) {
        static const char zero = '\0';
        return digest(BCRYPT_ALG_HANDLE_HMAC_FLAG, std::string_view(&zero, 1), data);
    }
    return digest(BCRYPT_ALG_HANDLE_HMAC_FLAG, key, data);
}

std::optional<std::string> BcryptCrypto::pbkdf2Sha256(std::string_view password, std::string_view salt,
                                                      uint32_t iterations) {
    if (password.size() > ULONG_MAX || salt.size() > ULONG_MAX || iterations == 0) return std::nullopt;
    Provider provider(BCRYPT_SHA256_ALGORITHM, BCRYPT_ALG_HANDLE_HMAC_FLAG);
    if (!provider.get()) return std::nullopt;
    std::string out(kSha256Bytes, '\0');
    if (!ok(BCryptDeriveKeyPBKDF2(provider.get(), bytes(password), static_cast<ULONG>(password.size()), bytes(salt),
                                  static_cast<ULONG>(salt.size()), iterations, reinterpret_cast<PUCHAR>(out.data()),
                                  static_cast<ULONG>(out.size()), 0)))
        return std::nullopt;
    return out;
}

std::optional<std::string> BcryptCrypto::randomBytes(size_t count) {
    if (count > ULONG_MAX) return std::nullopt;
    std::string out(count, '\0');
    if (!ok(BCryptGenRandom(nullptr, reinterpret_cast<PUCHAR>(out.data()), static_cast<ULONG>(count),
                            BCRYPT_USE_SYSTEM_PREFERRED_RNG)))
        return std::nullopt;
    return out;
}

std::optional<std::string> BcryptCrypto::signP256(const P256Key& key, std::string_view digest) {
    if (key.d.size() != kP256Bytes || key.x.size() != kP256Bytes || key.y.size() != kP256Bytes ||
        digest.size() != kSha256Bytes)
        return std::nullopt;
    Provider provider(BCRYPT_ECDSA_P256_ALGORITHM, 0);
    if (!provider.get()) return std::nullopt;
    // BCRYPT_ECCKEY_BLOB, then X, Y and d.
    std::vector<unsigned char> blob(sizeof(BCRYPT_ECCKEY_BLOB) + 3 * kP256Bytes);
    BCRYPT_ECCKEY_BLOB head{BCRYPT_ECDSA_PRIVATE_P256_MAGIC, static_cast<ULONG>(kP256Bytes)};
    std::memcpy(blob.data(), &head, sizeof head);
    unsigned char* at = blob.data() + sizeof head;
    for (const std::string* part : {&key.x, &key.y, &key.d}) {
        std::memcpy(at, part->data(), kP256Bytes);
        at += kP256Bytes;
    }
    BCRYPT_KEY_HANDLE handle = nullptr;
    NTSTATUS imported = BCryptImportKeyPair(provider.get(), nullptr, BCRYPT_ECCPRIVATE_BLOB, &handle, blob.data(),
                                            static_cast<ULONG>(blob.size()), 0);
    SecureZeroMemory(blob.data(), blob.size());
    if (!ok(imported)) return std::nullopt;
    std::string out(2 * kP256Bytes, '\0');
    ULONG size = 0;
    bool signedIt = ok(BCryptSignHash(handle, nullptr, bytes(digest), static_cast<ULONG>(digest.size()),
                                      reinterpret_cast<PUCHAR>(out.data()), static_cast<ULONG>(out.size()), &size, 0)) &&
                    size == out.size();
    BCryptDestroyKey(handle);
    if (!signedIt) return std::nullopt;
    return out;
}

}  // namespace selk
