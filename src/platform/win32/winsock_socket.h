#pragma once
// The connection's socket on Windows Sockets 1.1: the host lookup with
// WSAAsyncGetHostByName (reported as kLookupDone) and the socket's read, connect
// and close events with WSAAsyncSelect (reported as kSocketEvent), both posted to
// the given window.
#include <winsock2.h>
#include <windows.h>

#include <array>

#include "platform/socket.h"

namespace selk {

class WinsockSocket final : public Socket {
public:
    explicit WinsockSocket(HWND window) : window_(window) {}
    ~WinsockSocket() override;
    WinsockSocket(const WinsockSocket&) = delete;
    WinsockSocket& operator=(const WinsockSocket&) = delete;

    bool startup() override;
    void cleanup() override;
    bool open() override;
    bool isOpen() const override { return socket_ != INVALID_SOCKET; }
    uintptr_t handle() const override { return static_cast<uintptr_t>(socket_); }
    bool resolve(std::string_view host) override;
    bool isPendingLookup(uintptr_t lookup) const override;
    int connect(int port) override;
    TransferResult receive(std::span<char> into) override;
    TransferResult send(std::span<const char> bytes) override;
    void close() override;

private:
    HWND window_;
    SOCKET socket_ = INVALID_SOCKET;
    HANDLE lookup_ = nullptr;
    std::array<char, MAXGETHOSTSTRUCT> hostBuffer_{};
};

}  // namespace selk
