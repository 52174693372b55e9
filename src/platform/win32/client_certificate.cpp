#include "platform/win32/client_certificate.h"

#include <ncrypt.h>

#include <optional>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "text/hex_digits.h"

namespace selk {
namespace {

// A PKCS #12 file of one identity is a few kilobytes; anything far larger is not one.
constexpr size_t kPfxLimit = 1 << 20;

struct StoreClose {
    void operator()(HCERTSTORE store) const { CertCloseStore(store, 0); }
};
using StoreHandle = std::unique_ptr<void, StoreClose>;

// The certificate's key provider information, empty when it has none.
std::vector<BYTE> keyProviderInfo(PCCERT_CONTEXT certificate) {
    DWORD size = 0;
    if (!CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &size) || size == 0)
        return {};
    std::vector<BYTE> bytes(size);
    if (!CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, bytes.data(), &size)) return {};
    bytes.resize(size);
    return bytes;
}

bool sameName(const wchar_t* a, const wchar_t* b) {
    return (a == nullptr) == (b == nullptr) && (a == nullptr || lstrcmpiW(a, b) == 0);
}

// Whether a certificate of the user's personal store keeps its key in the same
// container. Some systems put every imported key into the user's one default
// container: deleting it after a file's session would take the key of a
// certificate the user imported for good.
bool containerOfAStoredCertificate(const CRYPT_KEY_PROV_INFO& info) {
    StoreHandle store(CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0,
                                    CERT_SYSTEM_STORE_CURRENT_USER | CERT_STORE_OPEN_EXISTING_FLAG |
                                        CERT_STORE_READONLY_FLAG,
                                    L"MY"));
    if (!store) return false;
    PCCERT_CONTEXT at = nullptr;
    while ((at = CertEnumCertificatesInStore(store.get(), at)) != nullptr) {
        const std::vector<BYTE> bytes = keyProviderInfo(at);
        if (bytes.empty()) continue;
        const auto* other = reinterpret_cast<const CRYPT_KEY_PROV_INFO*>(bytes.data());
        if (sameName(other->pwszContainerName, info.pwszContainerName) &&
            sameName(other->pwszProvName, info.pwszProvName)) {
            CertFreeCertificateContext(at);
            return true;
        }
    }
    return false;
}

// Deletes the key container the certificate's key lives in (a legacy provider's or
// a key storage provider's), unless a certificate of the personal store uses it.
void deleteKey(PCCERT_CONTEXT certificate) {
    const std::vector<BYTE> bytes = keyProviderInfo(certificate);
    if (bytes.empty()) return;
    const auto* info = reinterpret_cast<const CRYPT_KEY_PROV_INFO*>(bytes.data());
    if (!info->pwszContainerName || containerOfAStoredCertificate(*info)) return;
    if (info->dwProvType != 0) {
        HCRYPTPROV provider = 0;
        CryptAcquireContextW(&provider, info->pwszContainerName, info->pwszProvName, info->dwProvType,
                             CRYPT_DELETEKEYSET | (info->dwFlags & CRYPT_MACHINE_KEYSET));
        return;
    }
    NCRYPT_PROV_HANDLE provider = 0;
    if (NCryptOpenStorageProvider(&provider, info->pwszProvName, 0) != ERROR_SUCCESS) return;
    NCRYPT_KEY_HANDLE key = 0;
    if (NCryptOpenKey(provider, &key, info->pwszContainerName, 0, info->dwFlags & NCRYPT_MACHINE_KEY_FLAG) ==
        ERROR_SUCCESS)
        NCryptDeleteKey(key, 0);   // frees the handle too
    NCryptFreeObject(provider);
}

bool hasPrivateKey(PCCERT_CONTEXT certificate) {
    DWORD size = 0;
    return CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &size) ||
           CertGetCertificateContextProperty(certificate, CERT_KEY_CONTEXT_PROP_ID, nullptr, &size);
}

// The first certificate of the store that comes with its key. Walked by hand: not
// every system's search for "has a private key" finds an imported one.
CertificateHandle firstWithKey(HCERTSTORE store) {
    PCCERT_CONTEXT at = nullptr;
    while ((at = CertEnumCertificatesInStore(store, at)) != nullptr)
        if (hasPrivateKey(at)) return CertificateHandle(CertDuplicateCertificateContext(at));
    return nullptr;
}

ClientCertificate fromStore(const std::string& thumbprint) {
    StoreHandle store(CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0,
                                    CERT_SYSTEM_STORE_CURRENT_USER | CERT_STORE_OPEN_EXISTING_FLAG |
                                        CERT_STORE_READONLY_FLAG,
                                    L"MY"));
    if (!store) return {nullptr, ClientCertificateError::notInStore};
    CRYPT_HASH_BLOB hash{static_cast<DWORD>(thumbprint.size()),
                         reinterpret_cast<BYTE*>(const_cast<char*>(thumbprint.data()))};
    CertificateHandle found(CertFindCertificateInStore(store.get(), X509_ASN_ENCODING | PKCS_7_ASN_ENCODING, 0,
                                                       CERT_FIND_SHA1_HASH, &hash, nullptr));
    if (!found || !hasPrivateKey(found.get())) return {nullptr, ClientCertificateError::notInStore};
    return {std::move(found), ClientCertificateError::none};
}

ClientCertificate fromFile(std::string_view path, std::string_view password) {
    std::optional<std::string> data = readWholeFile(*platform().files, path, FileMode::read);
    if (!data || data->empty() || data->size() > kPfxLimit) return {nullptr, ClientCertificateError::unreadable};
    CRYPT_DATA_BLOB blob{static_cast<DWORD>(data->size()), reinterpret_cast<BYTE*>(data->data())};
    if (!PFXIsPFXBlob(&blob)) return {nullptr, ClientCertificateError::notOpened};
    std::wstring wide = widen(password);
    // The key goes to the user's key set: the security package, which signs the
    // handshake in another process, cannot reach a key held only in this one.
    StoreHandle store(PFXImportCertStore(&blob, wide.c_str(), CRYPT_USER_KEYSET));
    // A file exported without a password may have been sealed with no password
    // at all rather than with the empty one.
    if (!store && password.empty()) store.reset(PFXImportCertStore(&blob, nullptr, CRYPT_USER_KEYSET));
    SecureZeroMemory(wide.data(), wide.size() * sizeof(wchar_t));
    if (!store) return {nullptr, ClientCertificateError::notOpened};
    CertificateHandle found = firstWithKey(store.get());
    // Every key the import made goes with its store but the one kept: a file may
    // hold more than one identity.
    const std::vector<BYTE> kept = found ? keyProviderInfo(found.get()) : std::vector<BYTE>();
    PCCERT_CONTEXT at = nullptr;
    while ((at = CertEnumCertificatesInStore(store.get(), at)) != nullptr) {
        if (!hasPrivateKey(at) || (found && CertCompareCertificate(X509_ASN_ENCODING, at->pCertInfo, found->pCertInfo)))
            continue;
        // Not when the kept key shares the container (one default container for all).
        const std::vector<BYTE> other = keyProviderInfo(at);
        if (!kept.empty() && !other.empty() &&
            sameName(reinterpret_cast<const CRYPT_KEY_PROV_INFO*>(other.data())->pwszContainerName,
                     reinterpret_cast<const CRYPT_KEY_PROV_INFO*>(kept.data())->pwszContainerName))
            continue;
        deleteKey(at);
    }
    if (!found) return {nullptr, ClientCertificateError::noPrivateKey};
    return {CertificateHandle(found.release(), CertificateRelease{true}), ClientCertificateError::none};
}

}  // namespace

void CertificateRelease::operator()(PCCERT_CONTEXT certificate) const {
    if (importedKey) deleteKey(certificate);
    CertFreeCertificateContext(certificate);
}

std::string thumbprintBytes(std::string_view named) {
    std::string bytes;
    int high = -1;
    for (char c : named) {
        if (c == ' ' || c == ':') {
            if (high >= 0) return {};   // a separator inside a byte
            continue;
        }
        int digit = hexDigit(c);
        if (digit < 0) return {};
        if (high < 0) {
            high = digit;
        } else {
            bytes += static_cast<char>(high << 4 | digit);
            high = -1;
        }
    }
    if (high >= 0 || bytes.size() != 20) return {};
    return bytes;
}

ClientCertificate loadClientCertificate(std::string_view named, std::string_view password) {
    if (std::string thumbprint = thumbprintBytes(named); !thumbprint.empty()) return fromStore(thumbprint);
    return fromFile(named, password);
}

}  // namespace selk
