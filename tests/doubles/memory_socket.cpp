/*
 * Plays the network from scripted fields and records what the client does. The failure flags end
 * startup, open and resolve before any state or counter changes. Data flows from incoming through
 * receive() and from send() into sent, which sentLines() splits for checking. connect() must come
 * before receive() delivers anything, and close() resets the connection state but leaves incoming
 * and sent as they are.
 */
#include "doubles/memory_socket.h"

#include <algorithm>
#include <cstring>

namespace selk {

std::vector<std::string> MemorySocket::sentLines() const {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = sent.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(sent.substr(start, end - start));
    // "a", CR LF, "b" gives "a" and "b<no CR LF>", so a test notices an unfinished line.
    if (start < sent.size()) lines.push_back(sent.substr(start) + "<no CR LF>");
    return lines;
}

bool MemorySocket::startup() {
    if (failStartup) return false;
    started = true;
    ++startups;
    return true;
}

void MemorySocket::cleanup() {
    started = false;
    ++cleanups;
}

bool MemorySocket::open() {
    if (failOpen) return false;
    open_ = true;
    ++opens;
    return true;
}

bool MemorySocket::resolve(std::string_view host) {
    if (failResolve) return false;
    resolvedHost = host;
    static uintptr_t nextLookup = 100;
    // The counter is shared by all sockets, so the handle of an earlier lookup does not match a
    // later one.
    lookup = ++nextLookup;
    return true;
}

int MemorySocket::connect(int port) {
    connectedPort = port;
    connectStarted = true;
    lookup = 0;
    return connectError;
}

TransferResult MemorySocket::receive(std::span<char> into) {
    if (!connectStarted) return {0, kErrorNotConnected};
    if (receiveError) {
        int error = receiveError;
        receiveError = 0;
        return {0, error};
    }
    if (incoming.empty()) return peerClosed ? TransferResult{0, 0} : TransferResult{0, kErrorWouldBlock};
    // Read by offset: a large stream must not be moved for every receive.
    const std::string& chunk = incoming.front();
    // With a chunk of 10 bytes, 4 already read and receiveLimit 5, this call takes 5 and the next
    // one the last byte.
    size_t n = std::min(chunk.size() - frontRead, into.size());
    if (receiveLimit) n = std::min(n, receiveLimit);
    std::memcpy(into.data(), chunk.data() + frontRead, n);
    frontRead += n;
    if (frontRead == chunk.size()) {
        incoming.pop_front();
        frontRead = 0;
    }
    return {static_cast<int>(n), 0};
}

TransferResult MemorySocket::send(std::span<const char> bytes) {
    if (sendError) return {0, sendError};
    size_t n = bytes.size();
    if (acceptAtMost >= 0) n = std::min(n, static_cast<size_t>(acceptAtMost));
    if (room == 0) return {0, kErrorWouldBlock};
    // With 10 bytes, acceptAtMost 8 and room 5, the call takes 5 and room falls to 0, so later
    // sends would block until the test raises it.
    if (room > 0) {
        n = std::min(n, static_cast<size_t>(room));
        room -= static_cast<long>(n);
    }
    sent.append(bytes.data(), n);
    return {static_cast<int>(n), 0};
}

void MemorySocket::close() {
    open_ = false;
    connectStarted = false;
    lookup = 0;
    ++closes;
}

}  // namespace selk
