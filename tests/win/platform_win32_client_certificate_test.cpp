// The client certificate a server entry names: a thumbprint in the personal store
// or a PKCS #12 file (made by openssl before the test), and why one cannot be had.
// Showing it to a server that requires it is tested end to end
// (tests/e2e/test_client_sasl.py).
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/client_certificate.h"
#include "platform/win32/wide.h"

namespace selk {
namespace {

TEST(ClientCertificate, AThumbprintIsFortyHexDigitsWithSeparatorsOnlyBetweenBytes) {
    const std::string twenty("\x00\x11\x22\x33\x44\x55\x66\x77\x88\x99\xAA\xBB\xCC\xDD\xEE\xFF\x01\x23\x45\x67", 20);
    struct Case {
        const char* named;
        bool thumbprint;
    };
    const Case cases[] = {
        {"00112233445566778899AABBCCDDEEFF01234567", true},
        {"00112233445566778899aabbccddeeff01234567", true},
        {"00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:01:23:45:67", true},
        {"00 11 22 33 44 55 66 77 88 99 aa bb cc dd ee ff 01 23 45 67", true},
        {" 00112233445566778899AABBCCDDEEFF01234567 ", true},
        // A file name, however it looks.
        {"00112233445566778899AABBCCDDEEFF0123456", false},     // 39 digits
        {"00112233445566778899AABBCCDDEEFF0123456789", false},  // 42
        {"00112233445566778899AABBCCDDEEFF0123456G", false},
        {"0 0112233445566778899AABBCCDDEEFF01234567", false},   // a separator inside a byte
        {"00112233445566778899AABBCCDDEEFF01234567.pfx", false},
        {"C:\\certs\\me.pfx", false},
        {"", false},
    };
    for (const Case& c : cases) {
        const std::string got = thumbprintBytes(c.named);
        EXPECT_EQ(got, c.thumbprint ? twenty : std::string()) << c.named;
    }
}

class ClientCertificateFile : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t folder[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, folder), 0u);
        path_ = narrow(folder) + "selk-client-certificate-test.pfx";
    }
    void TearDown() override { DeleteFileW(widen(path_).c_str()); }
    void write(const std::string& bytes) {
        HANDLE file = CreateFileW(widen(path_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
        ASSERT_EQ(written, bytes.size());
    }
    std::string path_;
};

TEST_F(ClientCertificateFile, EachReasonItCannotBeHadIsTold) {
    // Missing.
    EXPECT_EQ(loadClientCertificate(path_, "").error, ClientCertificateError::unreadable);
    // Empty.
    write("");
    EXPECT_EQ(loadClientCertificate(path_, "").error, ClientCertificateError::unreadable);
    // Not PKCS #12: a certificate in text form, then bytes of nothing at all.
    write("-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\n");
    EXPECT_EQ(loadClientCertificate(path_, "pass").error, ClientCertificateError::notOpened);
    write(std::string(4096, '\x30'));
    EXPECT_EQ(loadClientCertificate(path_, "pass").error, ClientCertificateError::notOpened);
    // Longer than any PKCS #12 file of one identity.
    write(std::string((1 << 20) + 1, '\x30'));
    EXPECT_EQ(loadClientCertificate(path_, "").error, ClientCertificateError::unreadable);
    // A thumbprint the personal store does not hold.
    ClientCertificate none = loadClientCertificate("FFEEDDCCBBAA99887766554433221100FFEEDDCC", "");
    EXPECT_EQ(none.error, ClientCertificateError::notInStore);
    EXPECT_FALSE(none.context);
}

// A file tests/win/client_certificate_files.py made.
std::string madeFile(const char* name) {
    return std::string(SELK_CLIENT_CERTIFICATE_DIR) + "\\" + name;
}

// Where the certificate's key lives: its container, provider and provider type.
struct KeyPlace {
    std::wstring container, provider;
    DWORD type = 0;
};

KeyPlace keyPlace(PCCERT_CONTEXT certificate) {
    DWORD size = 0;
    if (!CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, nullptr, &size)) return {};
    std::vector<BYTE> bytes(size);
    if (!CertGetCertificateContextProperty(certificate, CERT_KEY_PROV_INFO_PROP_ID, bytes.data(), &size)) return {};
    const auto* info = reinterpret_cast<const CRYPT_KEY_PROV_INFO*>(bytes.data());
    return {info->pwszContainerName ? info->pwszContainerName : L"", info->pwszProvName ? info->pwszProvName : L"",
            info->dwProvType};
}

bool keyExists(const KeyPlace& place) {
    HCRYPTPROV provider = 0;
    if (!CryptAcquireContextW(&provider, place.container.c_str(), place.provider.empty() ? nullptr : place.provider.c_str(),
                              place.type, CRYPT_SILENT))
        return false;
    CryptReleaseContext(provider, 0);
    return true;
}

TEST(ClientCertificate, AFileOpensWithItsPasswordAndItsImportedKeyGoesWithTheCertificate) {
    const std::string file = madeFile("with_key.pfx");
    EXPECT_EQ(loadClientCertificate(file, "wrong").error, ClientCertificateError::notOpened);
    EXPECT_EQ(loadClientCertificate(file, "").error, ClientCertificateError::notOpened);
    KeyPlace place;
    {
        ClientCertificate loaded = loadClientCertificate(file, "pfx-pass");
        ASSERT_EQ(loaded.error, ClientCertificateError::none);
        ASSERT_TRUE(loaded.context);
        place = keyPlace(loaded.context.get());
        ASSERT_FALSE(place.container.empty());
        // A key of the legacy providers (the one this system's import uses).
        ASSERT_NE(place.type, 0u);
        EXPECT_TRUE(keyExists(place));
    }
    // Released: the user's key set keeps no copy of the file's key.
    EXPECT_FALSE(keyExists(place));
}

// The certificate from the file put into the user's personal store for good, as
// the certificate manager's import does; its thumbprint in hex.
std::string storeForGood(const std::string& file, const wchar_t* password) {
    std::vector<BYTE> bytes(1 << 20);
    HANDLE handle = CreateFileW(widen(file).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return {};
    DWORD read = 0;
    const BOOL ok = ReadFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(handle);
    if (!ok || read == 0) return {};
    CRYPT_DATA_BLOB blob{read, bytes.data()};
    HCERTSTORE imported = PFXImportCertStore(&blob, password, CRYPT_USER_KEYSET);
    HCERTSTORE my = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"MY");
    std::string thumbprint;
    PCCERT_CONTEXT at = nullptr;
    while (imported && my && thumbprint.empty() && (at = CertEnumCertificatesInStore(imported, at)) != nullptr) {
        BYTE hash[20];
        DWORD size = sizeof(hash);
        if (CertAddCertificateContextToStore(my, at, CERT_STORE_ADD_REPLACE_EXISTING, nullptr) &&
            CertGetCertificateContextProperty(at, CERT_SHA1_HASH_PROP_ID, hash, &size))
            for (BYTE b : hash) thumbprint += "0123456789abcdef"[b >> 4], thumbprint += "0123456789abcdef"[b & 15];
    }
    if (at) CertFreeCertificateContext(at);
    if (my) CertCloseStore(my, 0);
    if (imported) CertCloseStore(imported, 0);
    return thumbprint;
}

// Some systems (Wine) import every key into the user's one default container: the
// end of a file's session must not take the key of a certificate the user stored.
TEST(ClientCertificate, TheEndOfAFilesSessionLeavesTheKeyOfAStoredCertificate) {
    const std::string file = madeFile("with_key.pfx");
    const std::string thumbprint = storeForGood(file, L"pfx-pass");
    ASSERT_EQ(thumbprint.size(), 40u);
    KeyPlace stored;
    {
        ClientCertificate fromStore = loadClientCertificate(thumbprint, "");
        ASSERT_EQ(fromStore.error, ClientCertificateError::none);
        stored = keyPlace(fromStore.context.get());
        ASSERT_TRUE(keyExists(stored));
    }
    { ASSERT_EQ(loadClientCertificate(file, "pfx-pass").error, ClientCertificateError::none); }
    EXPECT_TRUE(keyExists(stored));
    ClientCertificate again = loadClientCertificate(thumbprint, "");
    EXPECT_EQ(again.error, ClientCertificateError::none);

    // Leave the personal store as it was, so that the next run in this prefix finds
    // it so too. Under Wine, finding the stored copy and deleting it through the
    // system store left it there; its entry is the registry key named by its SHA-1
    // hash, removed here.
    std::wstring entry = L"Software\\Microsoft\\SystemCertificates\\My\\Certificates\\";
    for (char c : thumbprint) entry += static_cast<wchar_t>(c >= 'a' && c <= 'f' ? c - 'a' + 'A' : c);
    const LONG removed = RegDeleteKeyW(HKEY_CURRENT_USER, entry.c_str());
    EXPECT_TRUE(removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND) << removed;
    HCRYPTPROV provider = 0;
    CryptAcquireContextW(&provider, stored.container.c_str(), stored.provider.empty() ? nullptr : stored.provider.c_str(),
                         stored.type, CRYPT_DELETEKEYSET);
}

TEST(ClientCertificate, AFileWithoutTheKeyIsTold) {
    ClientCertificate loaded = loadClientCertificate(madeFile("without_key.pfx"), "pfx-pass");
    EXPECT_FALSE(loaded.context);
    // Windows imports the certificate and the walk finds no key with it; Wine's
    // import refuses a file without a key outright.
    EXPECT_TRUE(loaded.error == ClientCertificateError::noPrivateKey ||
                loaded.error == ClientCertificateError::notOpened)
        << static_cast<int>(loaded.error);
}

}  // namespace
}  // namespace selk
