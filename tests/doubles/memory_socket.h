#pragma once
// A socket for tests: the test scripts what the server says and how each step
// ends, and reads what the client sent.
#include <deque>
#include <string>
#include <vector>

#include "platform/socket.h"

namespace selk {

// What Windows Sockets answers a receive on a socket that is not connected yet.
inline constexpr int kErrorNotConnected = 10057;   // WSAENOTCONN

struct MemorySocket final : Socket {
    // Scripted outcomes.
    bool failStartup = false;
    bool failOpen = false;
    bool failResolve = false;
    int connectError = 0;          // returned by connect()
    int sendError = 0;             // every send fails with it
    int acceptAtMost = -1;         // a send takes at most this many bytes (-1: all)
    long room = -1;                // bytes sends take before the buffer is full (-1: no end)
    int receiveError = 0;          // the next receive fails with it (once)
    bool peerClosed = false;       // receive gives 0 once the incoming bytes are used up
    std::string failure;           // failureText(), as a TLS socket says why
    bool failureFinal = false;     // failureIsFinal()

    // What happened.
    bool started = false;
    bool open_ = false;
    int startups = 0, cleanups = 0, opens = 0, closes = 0;
    std::string resolvedHost;
    uintptr_t lookup = 0;          // the pending lookup's handle, 0 when none
    int connectedPort = 0;
    bool connectStarted = false;   // connect() was called on the open socket; until then
                                   // a receive fails with kErrorNotConnected
    std::string sent;              // every byte sent, in order

    // Bytes the server sends; each chunk is what one receive can see at most.
    std::deque<std::string> incoming;
    size_t receiveLimit = 0;       // a receive takes at most this many bytes (0: no limit)
    size_t frontRead = 0;          // bytes of the first chunk already received

    void arrive(std::string bytes) { incoming.push_back(std::move(bytes)); }
    bool hasIncoming() const { return !incoming.empty(); }
    // The sent lines, without their CR LF.
    std::vector<std::string> sentLines() const;
    void clearSent() { sent.clear(); }

    bool startup() override;
    void cleanup() override;
    bool open() override;
    bool isOpen() const override { return open_; }
    uintptr_t handle() const override { return open_ ? 7 : 0; }
    bool resolve(std::string_view host) override;
    bool isPendingLookup(uintptr_t handle) const override { return lookup != 0 && handle == lookup; }
    int connect(int port) override;
    TransferResult receive(std::span<char> into) override;
    TransferResult send(std::span<const char> bytes) override;
    void close() override;
    std::string failureText() const override { return failure; }
    bool failureIsFinal() const override { return failureFinal; }
};

}  // namespace selk
