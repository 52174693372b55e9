#pragma once
// Puts a client certificate with its private key into the user's personal store
// ("My"), as a user who imports a .pfx with the certificate manager does, so that
// a test can name it by its thumbprint.
#include <string>

namespace probe {

// The SHA-1 thumbprint (40 upper-case hex digits) of the certificate stored from
// the PKCS #12 file; empty when the file does not open or the store refuses it.
std::wstring storeCertificate(const wchar_t* pfxPath, const wchar_t* password);

}  // namespace probe
