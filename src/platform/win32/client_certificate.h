#pragma once
// The certificate the client shows the server during the TLS handshake (for SASL
// EXTERNAL, or for a server that knows its users by certificate). A server entry
// names it in "server.N.cert":
//
//   40 hex digits (spaces and colons between them allowed): the SHA-1 thumbprint of
//     a certificate in the user's personal store ("My"), as the certificate manager
//     shows it;
//   anything else: a PKCS #12 file (.pfx / .p12), relative names in the program's
//     folder; its password, if any, in "server.N.cert.pass" (kept protected in
//     the file like the server password).
//
// Either way the certificate must come with its private key.
#include <windows.h>
#include <wincrypt.h>

#include <memory>
#include <string>
#include <string_view>

namespace selk {

// Frees the context; for a certificate imported from a file, first the copy of its
// private key the import put into the user's key set, which no one else uses.
struct CertificateRelease {
    bool importedKey = false;
    void operator()(PCCERT_CONTEXT certificate) const;
};
using CertificateHandle = std::unique_ptr<const CERT_CONTEXT, CertificateRelease>;

enum class ClientCertificateError {
    none,
    unreadable,      // the file is missing, unreadable or too long
    notOpened,       // not a PKCS #12 file, or the password does not open it
    noPrivateKey,    // the file holds no certificate with its key
    notInStore,      // no certificate with that thumbprint and a key in "My"
};

struct ClientCertificate {
    CertificateHandle context;
    ClientCertificateError error = ClientCertificateError::none;
};

// The 20 bytes of a thumbprint written as 40 hex digits (with spaces or colons
// between them); empty when the text is not one.
std::string thumbprintBytes(std::string_view named);

// The certificate "server.N.cert" names; password opens a file.
ClientCertificate loadClientCertificate(std::string_view named, std::string_view password);

}  // namespace selk
