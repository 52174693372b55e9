#include "platform/win32/schannel_session.h"

#include <wincrypt.h>

#include <array>
#include <cstring>
#include <vector>

#include "platform/win32/wide.h"
#include "text/hex_digits.h"

namespace selk {
namespace {

constexpr DWORD kContextFlags = ISC_REQ_SEQUENCE_DETECT | ISC_REQ_REPLAY_DETECT | ISC_REQ_CONFIDENTIALITY |
                                ISC_REQ_EXTENDED_ERROR | ISC_REQ_ALLOCATE_MEMORY | ISC_REQ_STREAM |
                                // Our own check decides, always: the package's own accepts
                                // any certificate on some systems.
                                ISC_REQ_MANUAL_CRED_VALIDATION;

// Every protocol older than TLS 1.2, on either side.
constexpr DWORD kOldProtocols = SP_PROT_SSL2 | SP_PROT_SSL3 | SP_PROT_TLS1_0 | SP_PROT_TLS1_1 | SP_PROT_PCT1;

std::string takeToken(SecBuffer& buffer) {
    std::string token;
    if (buffer.pvBuffer && buffer.cbBuffer) token.assign(static_cast<const char*>(buffer.pvBuffer), buffer.cbBuffer);
    if (buffer.pvBuffer) FreeContextBuffer(buffer.pvBuffer);
    buffer.pvBuffer = nullptr;
    return token;
}

// Input bytes used: all but what the package marks as the next record's.
size_t usedBytes(size_t size, const SecBuffer* buffers, int count) {
    for (int i = 0; i < count; ++i)
        if (buffers[i].BufferType == SECBUFFER_EXTRA && buffers[i].cbBuffer <= size) return size - buffers[i].cbBuffer;
    return size;
}

std::string nameText(CERT_NAME_BLOB* name) {
    std::array<wchar_t, 512> text{};
    DWORD n = CertNameToStrW(X509_ASN_ENCODING, name, CERT_X500_NAME_STR, text.data(), static_cast<DWORD>(text.size()));
    return n > 1 ? narrow(std::wstring_view(text.data(), n - 1)) : std::string();
}

std::string sha256Hex(PCCERT_CONTEXT certificate) {
    std::array<BYTE, 32> hash{};
    DWORD size = static_cast<DWORD>(hash.size());
    if (!CryptHashCertificate2(BCRYPT_SHA256_ALGORITHM, 0, nullptr, certificate->pbCertEncoded,
                               certificate->cbCertEncoded, hash.data(), &size) ||
        size != hash.size())
        return {};
    return lowerHex(hash);
}

// The chain engine's findings for the certificate and the host name.
void addChainFindings(PCCERT_CONTEXT certificate, const std::wstring& host, CertificateFacts& facts) {
    LPSTR serverAuth = const_cast<LPSTR>(szOID_PKIX_KP_SERVER_AUTH);
    CERT_CHAIN_PARA chainPara{};
    chainPara.cbSize = sizeof(chainPara);
    chainPara.RequestedUsage.dwType = USAGE_MATCH_TYPE_OR;
    chainPara.RequestedUsage.Usage.cUsageIdentifier = 1;
    chainPara.RequestedUsage.Usage.rgpszUsageIdentifier = &serverAuth;
    PCCERT_CHAIN_CONTEXT chain = nullptr;
    // Only what is at hand: fetching missing intermediates would block the window
    // for as long as the network takes.
    if (CertGetCertificateChain(nullptr, certificate, nullptr, certificate->hCertStore, &chainPara,
                                CERT_CHAIN_CACHE_ONLY_URL_RETRIEVAL, nullptr, &chain) &&
        chain) {
        facts.trustErrors = chain->TrustStatus.dwErrorStatus;
        HTTPSPolicyCallbackData https{};
        https.cbStruct = sizeof(https);
        https.dwAuthType = AUTHTYPE_SERVER;
        https.pwszServerName = const_cast<wchar_t*>(host.c_str());
        CERT_CHAIN_POLICY_PARA policyPara{};
        policyPara.cbSize = sizeof(policyPara);
        policyPara.pvExtraPolicyPara = &https;
        CERT_CHAIN_POLICY_STATUS policyStatus{};
        policyStatus.cbSize = sizeof(policyStatus);
        if (CertVerifyCertificateChainPolicy(CERT_CHAIN_POLICY_SSL, chain, &policyPara, &policyStatus))
            facts.policyError = policyStatus.dwError;
        else
            facts.policyError = kPolicyUntrustedRoot;
        CertFreeCertificateChain(chain);
    } else {
        facts.trustErrors = kTrustPartialChain;
        facts.policyError = kPolicyUntrustedRoot;
    }
}

}  // namespace

SchannelSession::SchannelSession(std::string_view host, std::string_view pin, CertificateHandle clientCertificate)
    : host_(widen(host)), pin_(pin), clientCertificate_(std::move(clientCertificate)) {
    haveCredentials_ = acquireCredentials();
}

bool SchannelSession::acquireCredentials() {
    constexpr DWORD kFlags = SCH_CRED_MANUAL_CRED_VALIDATION | SCH_CRED_NO_DEFAULT_CREDS;
    PCCERT_CONTEXT certificates[1] = {clientCertificate_.get()};
    const DWORD certificateCount = clientCertificate_ ? 1 : 0;
    // Systems that know SCH_CREDENTIALS (Windows 10 1809 and newer) are told which
    // protocols not to use; only there can TLS 1.3 be had.
    TLS_PARAMETERS parameters{};
    parameters.grbitDisabledProtocols = ~static_cast<DWORD>(SP_PROT_TLS1_2_CLIENT | SP_PROT_TLS1_3_CLIENT);
    SCH_CREDENTIALS modern{};
    modern.dwVersion = SCH_CREDENTIALS_VERSION;
    modern.dwFlags = kFlags;
    modern.cCreds = certificateCount;
    modern.paCred = certificates;
    modern.cTlsParameters = 1;
    modern.pTlsParameters = &parameters;
    if (AcquireCredentialsHandleW(nullptr, const_cast<wchar_t*>(UNISP_NAME_W), SECPKG_CRED_OUTBOUND, nullptr,
                                  &modern, nullptr, nullptr, &credentials_, nullptr) == SEC_E_OK) {
        // Some take the newer form and ignore the protocols it leaves out (Wine
        // then offers everything down to SSL 3): kept only when nothing older
        // than TLS 1.2 is among the ones granted.
        SecPkgCred_SupportedProtocols granted{};
        if (QueryCredentialsAttributesW(&credentials_, SECPKG_ATTR_SUPPORTED_PROTOCOLS, &granted) == SEC_E_OK &&
            (granted.grbitProtocol & kOldProtocols) == 0)
            return true;
        FreeCredentialsHandle(&credentials_);
    }
    // Older systems refuse that form: TLS 1.2 asked by name, since they offer
    // nothing newer unless asked.
    SCHANNEL_CRED cred{};
    cred.cCreds = certificateCount;
    cred.paCred = certificates;
    cred.dwVersion = SCHANNEL_CRED_VERSION;
    cred.grbitEnabledProtocols = SP_PROT_TLS1_2_CLIENT;
    cred.dwFlags = kFlags;
    return AcquireCredentialsHandleW(nullptr, const_cast<wchar_t*>(UNISP_NAME_W), SECPKG_CRED_OUTBOUND, nullptr,
                                     &cred, nullptr, nullptr, &credentials_, nullptr) == SEC_E_OK;
}

SchannelSession::~SchannelSession() {
    if (haveContext_) DeleteSecurityContext(&context_);
    if (haveCredentials_) FreeCredentialsHandle(&credentials_);
}

HandshakeStep SchannelSession::handshake(std::span<const char> input) {
    if (!haveCredentials_) return {HandshakeStep::Outcome::failed, "", 0, SEC_E_NO_CREDENTIALS};
    std::vector<char> in(input.begin(), input.end());
    SecBuffer inBuffers[2] = {{static_cast<ULONG>(in.size()), SECBUFFER_TOKEN, in.data()},
                              {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc inDesc{SECBUFFER_VERSION, 2, inBuffers};
    SecBuffer outBuffers[1] = {{0, SECBUFFER_TOKEN, nullptr}};
    SecBufferDesc outDesc{SECBUFFER_VERSION, 1, outBuffers};
    ULONG attributes = 0;
    const bool opening = !haveContext_;
    // After a renegotiate request the package is called even with nothing more: a
    // TLS 1.2 request asks for a new client hello, and TLS 1.3 reports its session
    // tickets the same way and is done with them at once. Waiting for the peer
    // instead would hold both sides.
    SECURITY_STATUS status = InitializeSecurityContextW(
        &credentials_, opening ? nullptr : &context_, const_cast<wchar_t*>(host_.c_str()), kContextFlags, 0, 0,
        opening ? nullptr : &inDesc, 0, opening ? &context_ : nullptr, &outDesc, &attributes, nullptr);
    if (status == SEC_I_INCOMPLETE_CREDENTIALS && !opening) {
        // The server asks for a certificate the credentials hold none of (or none it
        // would take). Nothing of the input was used: the same call again goes on
        // without one, and the server decides whether an anonymous client may stay.
        takeToken(outBuffers[0]);
        inBuffers[0] = {static_cast<ULONG>(in.size()), SECBUFFER_TOKEN, in.data()};
        inBuffers[1] = {0, SECBUFFER_EMPTY, nullptr};
        outBuffers[0] = {0, SECBUFFER_TOKEN, nullptr};
        status = InitializeSecurityContextW(&credentials_, &context_, const_cast<wchar_t*>(host_.c_str()),
                                            kContextFlags, 0, 0, &inDesc, 0, nullptr, &outDesc, &attributes,
                                            nullptr);
    }
    if (opening && (status == SEC_E_OK || status == SEC_I_CONTINUE_NEEDED)) haveContext_ = true;
    HandshakeStep step;
    step.token = takeToken(outBuffers[0]);
    if (status == SEC_E_INCOMPLETE_MESSAGE) return {};
    step.consumed = opening ? 0 : usedBytes(in.size(), inBuffers, 2);
    if (status == SEC_I_CONTINUE_NEEDED) return step;
    if (status == SEC_E_OK) {
        if (QueryContextAttributesW(&context_, SECPKG_ATTR_STREAM_SIZES, &sizes_) != SEC_E_OK) {
            step.outcome = HandshakeStep::Outcome::failed;
            step.error = SEC_E_INTERNAL_ERROR;
            return step;
        }
        // The floor holds whatever the credentials let through.
        SecPkgContext_ConnectionInfo connection{};
        if (QueryContextAttributesW(&context_, SECPKG_ATTR_CONNECTION_INFO, &connection) == SEC_E_OK &&
            (connection.dwProtocol & kOldProtocols) != 0) {
            step.outcome = HandshakeStep::Outcome::failed;
            step.error = SEC_E_UNSUPPORTED_FUNCTION;
            return step;
        }
        const SECURITY_STATUS checked = checkCertificate();
        step.outcome = checked == SEC_E_OK ? HandshakeStep::Outcome::done : HandshakeStep::Outcome::failed;
        step.error = checked;
        return step;
    }
    // Refused by the package or the peer (a second request for a certificate included).
    step.outcome = HandshakeStep::Outcome::failed;
    step.error = status;
    return step;
}

SECURITY_STATUS SchannelSession::checkCertificate() {
    PCCERT_CONTEXT certificate = nullptr;
    if (QueryContextAttributesW(&context_, SECPKG_ATTR_REMOTE_CERT_CONTEXT, &certificate) != SEC_E_OK || !certificate)
        return SEC_E_CERT_UNKNOWN;
    CertificateFacts facts;
    facts.fingerprint = sha256Hex(certificate);
    facts.subject = nameText(&certificate->pCertInfo->Subject);
    facts.issuer = nameText(&certificate->pCertInfo->Issuer);

    // A pin decides alone: the chain is built only when there is none.
    if (pin_.empty()) addChainFindings(certificate, host_, facts);
    CertFreeCertificateContext(certificate);

    const CertificateRefusal verdict = judgeCertificate(facts, pin_);
    if (verdict == CertificateRefusal::none) return SEC_E_OK;
    refusal_ = refusalText(verdict, facts, pin_);
    return static_cast<SECURITY_STATUS>(facts.policyError != 0 ? facts.policyError : kPolicyUntrustedRoot);
}

bool SchannelSession::encrypt(std::span<const char> plaintext, std::string& out) {
    if (plaintext.size() > sizes_.cbMaximumMessage) return false;
    std::vector<char> record(sizes_.cbHeader + plaintext.size() + sizes_.cbTrailer);
    std::memcpy(record.data() + sizes_.cbHeader, plaintext.data(), plaintext.size());
    SecBuffer buffers[4] = {
        {sizes_.cbHeader, SECBUFFER_STREAM_HEADER, record.data()},
        {static_cast<ULONG>(plaintext.size()), SECBUFFER_DATA, record.data() + sizes_.cbHeader},
        {sizes_.cbTrailer, SECBUFFER_STREAM_TRAILER, record.data() + sizes_.cbHeader + plaintext.size()},
        {0, SECBUFFER_EMPTY, nullptr},
    };
    SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
    if (EncryptMessage(&context_, 0, &desc, 0) != SEC_E_OK) return false;
    // The trailer may be shorter than its room.
    out.append(record.data(), buffers[0].cbBuffer + buffers[1].cbBuffer);
    out.append(static_cast<const char*>(buffers[2].pvBuffer), buffers[2].cbBuffer);
    return true;
}

Decrypted SchannelSession::decrypt(std::span<const char> input) {
    std::vector<char> record(input.begin(), input.end());
    SecBuffer buffers[4] = {{static_cast<ULONG>(record.size()), SECBUFFER_DATA, record.data()},
                            {0, SECBUFFER_EMPTY, nullptr},
                            {0, SECBUFFER_EMPTY, nullptr},
                            {0, SECBUFFER_EMPTY, nullptr}};
    SecBufferDesc desc{SECBUFFER_VERSION, 4, buffers};
    const SECURITY_STATUS status = DecryptMessage(&context_, &desc, 0, nullptr);
    Decrypted out;
    if (status == SEC_E_INCOMPLETE_MESSAGE) return out;
    out.consumed = usedBytes(record.size(), buffers, 4);
    for (const SecBuffer& b : buffers)
        if (b.BufferType == SECBUFFER_DATA && b.pvBuffer && b.cbBuffer)
            out.plaintext.append(static_cast<const char*>(b.pvBuffer), b.cbBuffer);
    switch (status) {
    case SEC_E_OK: out.outcome = Decrypted::Outcome::data; break;
    case SEC_I_RENEGOTIATE: out.outcome = Decrypted::Outcome::renegotiate; break;
    case SEC_I_CONTEXT_EXPIRED: out.outcome = Decrypted::Outcome::closed; break;
    default:
        out.outcome = Decrypted::Outcome::failed;
        out.error = status;
        break;
    }
    return out;
}

}  // namespace selk
