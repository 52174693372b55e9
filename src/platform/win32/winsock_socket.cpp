#include "platform/win32/winsock_socket.h"

#include <string>

#include "platform/window_messages.h"

namespace selk {

WinsockSocket::~WinsockSocket() {
    if (isOpen()) close();
}

bool WinsockSocket::startup() {
    WSADATA data;
    return WSAStartup(MAKEWORD(1, 1), &data) == 0;
}

void WinsockSocket::cleanup() { WSACleanup(); }

bool WinsockSocket::open() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    return socket_ != INVALID_SOCKET;
}

bool WinsockSocket::resolve(std::string_view host) {
    std::string name(host);   // the call wants a NUL-terminated name
    lookup_ = WSAAsyncGetHostByName(window_, kLookupDone, name.c_str(), hostBuffer_.data(),
                                    static_cast<int>(hostBuffer_.size()));
    return lookup_ != nullptr;
}

bool WinsockSocket::isPendingLookup(uintptr_t lookup) const {
    return lookup_ != nullptr && lookup == reinterpret_cast<uintptr_t>(lookup_);
}

int WinsockSocket::connect(int port) {
    lookup_ = nullptr;
    const auto* host = reinterpret_cast<const hostent*>(hostBuffer_.data());
    if (host->h_addrtype != AF_INET || host->h_length != 4 || !host->h_addr_list || !host->h_addr_list[0])
        return WSAEAFNOSUPPORT;
    if (WSAAsyncSelect(socket_, window_, kSocketEvent, FD_READ | FD_WRITE | FD_CONNECT | FD_CLOSE) != 0)
        return WSAGetLastError();
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    memcpy(&address.sin_addr, host->h_addr_list[0], 4);
    if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return 0;
    return WSAGetLastError();
}

TransferResult WinsockSocket::receive(std::span<char> into) {
    int n = recv(socket_, into.data(), static_cast<int>(into.size()), 0);
    if (n == SOCKET_ERROR) return {0, WSAGetLastError()};
    return {n, 0};
}

TransferResult WinsockSocket::send(std::span<const char> bytes) {
    int n = ::send(socket_, bytes.data(), static_cast<int>(bytes.size()), 0);
    if (n == SOCKET_ERROR) return {0, WSAGetLastError()};
    return {n, 0};
}

void WinsockSocket::close() {
    if (lookup_) WSACancelAsyncRequest(lookup_);
    lookup_ = nullptr;
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    socket_ = INVALID_SOCKET;
}

}  // namespace selk
