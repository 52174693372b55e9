#pragma once
// A socket that speaks TLS over another one. The connection reads and writes lines
// through it as through the plain socket; the handshake happens between the plain
// socket's connect event and the one the connection sees, and records are sealed
// and opened by a SecureSession (platform/secure_session.h) made for the host.
//
// Plaintext can wait here when the system has nothing more to say: a record holds
// more than one receive asks for, or several records came in one read. No system
// event would follow for it, so the socket raises the read event itself; likewise
// the write event after a renegotiation that held sending back.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/secure_session.h"
#include "platform/socket.h"

namespace selk {

// The connect error when the peer closed the link during the handshake.
inline constexpr int kErrorTlsPeerClosed = 10054;   // WSAECONNRESET
// The receive error when the peer's records cannot be opened or one is too long.
inline constexpr int kErrorTlsBadRecord = 10053;    // WSAECONNABORTED
// A handshake that has not ended this long after it began fails: a peer that sends
// garbage or stops halfway would otherwise hold the link until the keepalive gives up.
inline constexpr uint32_t kTlsHandshakeLimitMs = 30000;
// Received ciphertext waits here up to this many bytes: a record is never longer.
inline constexpr size_t kTlsRecordLimit = 5 + 16384 + 2048;

// Made at the lookup, for the host looked up; none for a plain link, and then the
// socket only hands everything on.
using SessionFactory = std::function<std::unique_ptr<SecureSession>(std::string_view host)>;
// Posts the event (kSocketRead, kSocketWrite) for the socket's handle.
using RaiseEvent = std::function<void(int event)>;

class TlsSocket final : public Socket {
public:
    TlsSocket(Socket& plain, SessionFactory makeSession, RaiseEvent raise)
        : plain_(plain), makeSession_(std::move(makeSession)), raise_(std::move(raise)) {}

    bool startup() override { return plain_.startup(); }
    void cleanup() override { plain_.cleanup(); }
    bool open() override;
    bool isOpen() const override { return plain_.isOpen(); }
    uintptr_t handle() const override { return plain_.handle(); }
    bool resolve(std::string_view host) override;
    bool isPendingLookup(uintptr_t lookup) const override { return plain_.isPendingLookup(lookup); }
    int connect(int port) override { return plain_.connect(port); }
    TransferResult receive(std::span<char> into) override;
    TransferResult send(std::span<const char> bytes) override;
    void close() override;
    SocketEvent filterEvent(SocketEvent event) override;
    std::string failureText() const override;
    // Only a refused certificate: a handshake the network broke may succeed next time.
    bool failureIsFinal() const override;
    // The first tick after the handshake began starts its time; once the limit has
    // passed the handshake ends and the next event is its failed connect (raised).
    void checkTime(uint32_t now) override;
    void setHandshakeLimit(uint32_t ms) { handshakeLimitMs_ = ms; }

    // The session is made and data flows (not during a renegotiation).
    bool established() const { return state_ == State::open; }
    // The code of the failed handshake, 0 when none failed.
    long handshakeError() const { return handshakeError_; }

private:
    enum class State { idle, plain, connecting, handshaking, open, renegotiating, closed };

    void reset();
    // Reads once from the plain socket into the ciphertext; false on the end of the
    // stream or an error (in result).
    bool readPlain(TransferResult& result);
    // Runs handshake steps over the held ciphertext; the connect event to hand on,
    // or none.
    SocketEvent stepHandshake(bool opening);
    // Sends queued ciphertext; 0, kErrorWouldBlock when some still waits, or the error.
    int flush();
    // Opens held records into plaintext until some is there or a record is cut;
    // the error when the session fails or the peer closes it (result.bytes 0).
    bool openRecords(TransferResult& result);
    void raiseIfWaiting();

    Socket& plain_;
    SessionFactory makeSession_;
    RaiseEvent raise_;
    std::unique_ptr<SecureSession> session_;
    std::string host_;
    State state_ = State::idle;
    long handshakeError_ = 0;
    std::string cipherIn_;    // received, not yet opened
    std::string plainIn_;     // opened, not yet received by the connection
    std::string cipherOut_;   // sealed, not yet taken by the plain socket
    bool peerClosed_ = false;
    // The held ciphertext was tried and is a cut record: nothing waits in it.
    bool cut_ = false;
    uint32_t handshakeLimitMs_ = kTlsHandshakeLimitMs;
    std::optional<uint32_t> handshakeDeadline_;
    bool timedOut_ = false;       // the handshake ran out of time
    bool timeoutPending_ = false; // and the connection has not been told yet
};

}  // namespace selk
