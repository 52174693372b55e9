/*
 * Reads a PKCS #12 file into memory, opens it as a temporary store and copies the first
 * certificate with a private key that the user's store accepts. The thumbprint stays empty until
 * both the copy and the reading of its hash succeed, so callers need to test only for an empty
 * result.
 */
#include "certificate_store.h"

#include <windows.h>
#include <wincrypt.h>

#include <array>
#include <vector>

namespace probe {

std::wstring storeCertificate(const wchar_t* pfxPath, const wchar_t* password) {
    HANDLE file = CreateFileW(pfxPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return {};
    std::vector<BYTE> bytes(1 << 20);
    DWORD read = 0;
    const BOOL ok = ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    if (!ok || read == 0) return {};
    CRYPT_DATA_BLOB blob{read, bytes.data()};
    HCERTSTORE imported = PFXImportCertStore(&blob, password, CRYPT_USER_KEYSET);
    if (!imported) return {};
    HCERTSTORE my = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"MY");
    std::wstring thumbprint;
    PCCERT_CONTEXT at = nullptr;
    // Each call frees the context passed back in, so continue needs no release, while the early
    // break must free its own.
    while (my && (at = CertEnumCertificatesInStore(imported, at)) != nullptr) {
        DWORD size = 0;
        // Certificates without a key, such as issuers packed in the same file, lack this property
        // and are passed over.
        if (!CertGetCertificateContextProperty(at, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &size)) continue;
        std::array<BYTE, 20> hash{};
        DWORD hashSize = static_cast<DWORD>(hash.size());
        if (!CertAddCertificateContextToStore(my, at, CERT_STORE_ADD_REPLACE_EXISTING, nullptr) ||
            !CertGetCertificateContextProperty(at, CERT_SHA1_HASH_PROP_ID, hash.data(), &hashSize))
            continue;
        static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
        for (BYTE b : hash) {
            // High digit first: 0x3F becomes "3F".
            thumbprint += kHex[b >> 4];
            thumbprint += kHex[b & 15];
        }
        CertFreeCertificateContext(at);
        break;
    }
    if (my) CertCloseStore(my, 0);
    CertCloseStore(imported, 0);
    return thumbprint;
}

}  // namespace probe
