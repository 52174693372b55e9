#pragma once
// The server connection's socket. Nothing blocks: the host lookup and the socket's
// events are reported later, as kLookupDone and kSocketEvent to the main window
// (platform/window_messages.h), which hands them to the connection
// (irc/connection_messages.h).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace selk {

// Events in the low word of kSocketEvent's lParam (FD_READ, FD_WRITE, FD_CONNECT,
// FD_CLOSE).
inline constexpr int kSocketRead = 1;
inline constexpr int kSocketWrite = 2;
inline constexpr int kSocketConnect = 16;
inline constexpr int kSocketClose = 32;

// The Windows Sockets error codes the connection tells apart.
inline constexpr int kErrorWouldBlock = 10035;       // WSAEWOULDBLOCK
inline constexpr int kErrorNetUnreachable = 10051;   // WSAENETUNREACH
inline constexpr int kErrorTimedOut = 10060;         // WSAETIMEDOUT
inline constexpr int kErrorConnRefused = 10061;      // WSAECONNREFUSED

// The result of a receive or a send: bytes > 0 moved; bytes 0 with error 0 is the
// end of the stream (receive only); otherwise error holds the code.
struct TransferResult {
    int bytes = 0;
    int error = 0;
};

// One socket event: which (kSocketRead...) and its error code; event 0 is none.
struct SocketEvent {
    int event = 0;
    int error = 0;
    bool operator==(const SocketEvent&) const = default;
};

struct Socket {
    virtual ~Socket() = default;
    // Starts and stops the socket library (Windows Sockets 1.1); paired.
    virtual bool startup() = 0;
    virtual void cleanup() = 0;
    // A new IPv4 stream socket; false when none can be made.
    virtual bool open() = 0;
    virtual bool isOpen() const = 0;
    // The handle kSocketEvent carries.
    virtual uintptr_t handle() const = 0;
    // Starts the lookup of the host, reported as kLookupDone; false when it cannot start.
    virtual bool resolve(std::string_view host) = 0;
    // True when wParam of kLookupDone names the lookup still waited for.
    virtual bool isPendingLookup(uintptr_t lookup) const = 0;
    // Registers for read, write, connect and close events and connects to the first
    // address of the finished lookup. 0 when the connection is made or in progress
    // (reported as kSocketConnect), otherwise the error code.
    virtual int connect(int port) = 0;
    virtual TransferResult receive(std::span<char> into) = 0;
    virtual TransferResult send(std::span<const char> bytes) = 0;
    // Closes the socket and forgets any lookup.
    virtual void close() = 0;
    // The event as the connection is to see it. A socket that runs a protocol of its
    // own over the stream (TLS) takes some events itself, or hands one on later.
    virtual SocketEvent filterEvent(SocketEvent event) { return event; }
    // The status window's lines (UTF-8) for a failed connect that the socket can
    // say more about than its code (a refused certificate), empty otherwise.
    virtual std::string failureText() const { return {}; }
    // The failed connect must not be retried by itself: the same refusal would follow.
    virtual bool failureIsFinal() const { return false; }
    // On every timer tick (now: the tick count): a socket with a time limit of its
    // own (the TLS handshake) raises what the limit brings.
    virtual void checkTime(uint32_t /*now*/) {}
};

}  // namespace selk
