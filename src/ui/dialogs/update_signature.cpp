#include "ui/dialogs/update_signature.h"

// clang-format off
#include <wincrypt.h>
#include <wintrust.h>
#include <softpub.h>
// clang-format on

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "update/certificate_table.h"
#include "update/publisher_pin.h"

namespace selk {
namespace {

// The certificate that signed the file, from the state of a finished check.
PCCERT_CONTEXT signerCertificate(HANDLE state) {
    CRYPT_PROVIDER_DATA* provider = WTHelperProvDataFromStateData(state);
    if (!provider) return nullptr;
    CRYPT_PROVIDER_SGNR* signer = WTHelperGetProvSignerFromChain(provider, 0, FALSE, 0);
    if (!signer) return nullptr;
    CRYPT_PROVIDER_CERT* certificate = WTHelperGetProvCertFromChain(signer, 0);
    return certificate ? certificate->pCert : nullptr;
}

PublisherCheck judgeSigner(PCCERT_CONTEXT certificate, std::string_view pin) {
    if (!certificate) return PublisherCheck::notTrusted;
    std::array<uint8_t, 32> thumbprint{};
    DWORD size = static_cast<DWORD>(thumbprint.size());
    if (!CryptHashCertificate2(BCRYPT_SHA256_ALGORITHM, 0, nullptr, certificate->pbCertEncoded,
                               certificate->cbCertEncoded, thumbprint.data(), &size) ||
        size != thumbprint.size())
        return PublisherCheck::notTrusted;
    if (!matchesPublisherPin(thumbprint, pin)) return PublisherCheck::otherPublisher;
    // Not every trust provider holds the signer to the certificate's dates (Wine's
    // does not), so the program does.
    if (CertVerifyTimeValidity(nullptr, certificate->pCertInfo) != 0) return PublisherCheck::outOfDate;
    return PublisherCheck::ours;
}

// The whole file, read through the handle that stays open until it runs.
std::optional<std::vector<uint8_t>> readWhole(HANDLE file) {
    LARGE_INTEGER size{};
    if (file == INVALID_HANDLE_VALUE || !GetFileSizeEx(file, &size) || size.QuadPart > 0x7FFFFFFF) return std::nullopt;
    std::vector<uint8_t> data(static_cast<size_t>(size.QuadPart));
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return std::nullopt;
    size_t done = 0;
    while (done < data.size()) {
        DWORD read = 0;
        const DWORD chunk = static_cast<DWORD>(std::min<size_t>(data.size() - done, 1 << 20));
        if (!ReadFile(file, data.data() + done, chunk, &read, nullptr) || read == 0) return std::nullopt;
        done += read;
    }
    SetFilePointerEx(file, start, nullptr, FILE_BEGIN);
    return data;
}

}  // namespace

PublisherCheck checkPublisher(const std::wstring& path, HANDLE file, std::string_view pin) {
    // What the platform's check leaves out of the file's hash must hold nothing
    // but the one signature: anything else is taken as no signature at all.
    const std::optional<std::vector<uint8_t>> whole = readWhole(file);
    if (!whole || !hasSoleCertificateTable(*whole)) return PublisherCheck::notSigned;
    WINTRUST_FILE_INFO info{};
    info.cbStruct = sizeof info;
    info.pcwszFilePath = path.c_str();
    info.hFile = file;
    WINTRUST_DATA data{};
    data.cbStruct = sizeof data;
    data.dwUIChoice = WTD_UI_NONE;
    // The pin, not a revocation list fetched on the way, decides whose program
    // runs; nothing is fetched from the network for the check.
    data.fdwRevocationChecks = WTD_REVOKE_NONE;
    data.dwProvFlags = WTD_CACHE_ONLY_URL_RETRIEVAL;
    data.dwUnionChoice = WTD_CHOICE_FILE;
    data.pFile = &info;
    data.dwStateAction = WTD_STATEACTION_VERIFY;
    GUID action = WINTRUST_ACTION_GENERIC_VERIFY_V2;
    const LONG status = WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);

    PublisherCheck verdict;
    switch (status) {
    case ERROR_SUCCESS:
        verdict = judgeSigner(signerCertificate(data.hWVTStateData), pin);
        break;
    case TRUST_E_NOSIGNATURE:
    case TRUST_E_SUBJECT_FORM_UNKNOWN:
    case TRUST_E_PROVIDER_UNKNOWN:
        verdict = PublisherCheck::notSigned;
        break;
    default:
        verdict = PublisherCheck::notTrusted;
        break;
    }
    data.dwStateAction = WTD_STATEACTION_CLOSE;
    WinVerifyTrust(static_cast<HWND>(INVALID_HANDLE_VALUE), &action, &data);
    return verdict;
}

}  // namespace selk
