#pragma once
// A TLS client session on the platform's security package (SChannel through SSPI).
// The certificate is always checked here, never by the package: the chain is built
// and judged by platform/certificate_verdict.h, with the server's pin when one is
// stored. A refusal fails the handshake; its words are in refusal(). A client
// certificate, when given, is offered to a server that asks for one.
#include <winsock2.h>
#include <windows.h>
#define SECURITY_WIN32
// SCH_CREDENTIALS and TLS_PARAMETERS (the only way to ask for TLS 1.3) are
// declared only with this, and speak UNICODE_STRING.
#define SCHANNEL_USE_BLACKLISTS
#include <subauth.h>
#include <schannel.h>
#include <security.h>
#include <sspi.h>

#include <string>

#include "platform/certificate_verdict.h"
#include "platform/secure_session.h"
#include "platform/win32/client_certificate.h"

namespace selk {

class SchannelSession final : public SecureSession {
public:
    // pin: the server's stored fingerprint, empty when none; clientCertificate:
    // the one to show the server, none for an anonymous client.
    SchannelSession(std::string_view host, std::string_view pin, CertificateHandle clientCertificate = nullptr);
    ~SchannelSession() override;
    SchannelSession(const SchannelSession&) = delete;
    SchannelSession& operator=(const SchannelSession&) = delete;

    HandshakeStep handshake(std::span<const char> input) override;
    bool encrypt(std::span<const char> plaintext, std::string& out) override;
    Decrypted decrypt(std::span<const char> input) override;
    size_t maxPlaintext() const override { return sizes_.cbMaximumMessage; }

    // The status window's words for the last failure, empty when none.
    std::string refusal() const override { return refusal_; }

private:
    // The client credentials: TLS 1.2 and 1.3 where the system knows the newer
    // form of asking, else TLS 1.2 alone; false when neither is granted.
    bool acquireCredentials();
    // The certificate check after the package's handshake; SEC_E_OK or the refusal.
    SECURITY_STATUS checkCertificate();

    std::wstring host_;
    std::string pin_;
    // Held as long as the credentials that name it.
    CertificateHandle clientCertificate_;
    CredHandle credentials_{};
    CtxtHandle context_{};
    bool haveCredentials_ = false;
    bool haveContext_ = false;
    SecPkgContext_StreamSizes sizes_{};
    std::string refusal_;
};

}  // namespace selk
