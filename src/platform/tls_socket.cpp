#include "platform/tls_socket.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/clock.h"
#include "text/string_table.h"

namespace selk {
namespace {

constexpr int kErrorNotConnected = 10057;   // WSAENOTCONN
constexpr int kHandshakeFailed = 25610;     // "!!! не удалось установить защищённое соединение (TLS), код"
constexpr int kHandshakeTimedOut = 26204;   // "!!! ... (TLS) ...: рукопожатие не завершилось за", then "N с"

std::span<const char> bytesOf(const std::string& text) { return {text.data(), text.size()}; }

}  // namespace

void TlsSocket::reset() {
    session_.reset();
    state_ = State::idle;
    handshakeError_ = 0;
    cipherIn_.clear();
    plainIn_.clear();
    cipherOut_.clear();
    peerClosed_ = false;
    cut_ = false;
    handshakeDeadline_.reset();
    timedOut_ = false;
    timeoutPending_ = false;
}

bool TlsSocket::open() {
    reset();
    return plain_.open();
}

bool TlsSocket::resolve(std::string_view host) {
    host_ = host;
    session_ = makeSession_ ? makeSession_(host_) : nullptr;
    state_ = session_ ? State::connecting : State::plain;
    return plain_.resolve(host);
}

bool TlsSocket::failureIsFinal() const {
    return handshakeError_ != 0 && session_ && !session_->refusal().empty();
}

std::string TlsSocket::failureText() const {
    if (handshakeError_ == 0) return {};
    if (session_) {
        std::string refusal = session_->refusal();
        if (!refusal.empty()) return refusal;
    }
    if (timedOut_) return loadString(kHandshakeTimedOut) + " " + std::to_string(handshakeLimitMs_ / 1000) + " с";
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(handshakeError_));
    return loadString(kHandshakeFailed) + " " + code;
}

void TlsSocket::checkTime(uint32_t now) {
    if (state_ != State::handshaking) return;
    if (!handshakeDeadline_) {
        handshakeDeadline_ = now + handshakeLimitMs_;
        return;
    }
    if (!tickReached(now, *handshakeDeadline_)) return;
    cipherOut_.clear();
    state_ = State::closed;
    handshakeError_ = kErrorTimedOut;
    timedOut_ = true;
    timeoutPending_ = true;
    if (raise_) raise_(kSocketConnect);
}

void TlsSocket::close() {
    plain_.close();
    reset();
}

bool TlsSocket::readPlain(TransferResult& result) {
    std::array<char, kTlsRecordLimit> buffer;
    const size_t room = std::min(buffer.size(), kTlsRecordLimit - std::min(kTlsRecordLimit, cipherIn_.size()));
    if (room == 0) {
        // A cut record as long as the longest one can never be completed.
        result = {0, kErrorTlsBadRecord};
        return false;
    }
    result = plain_.receive(std::span<char>(buffer.data(), room));
    if (result.bytes > 0) {
        cipherIn_.append(buffer.data(), static_cast<size_t>(result.bytes));
        cut_ = false;
        return true;
    }
    return result.error == kErrorWouldBlock;
}

int TlsSocket::flush() {
    while (!cipherOut_.empty()) {
        TransferResult sent = plain_.send(bytesOf(cipherOut_));
        if (sent.bytes <= 0) return sent.error != 0 ? sent.error : kErrorWouldBlock;
        cipherOut_.erase(0, static_cast<size_t>(sent.bytes));
    }
    return 0;
}

SocketEvent TlsSocket::stepHandshake(bool opening) {
    const bool renegotiating = state_ == State::renegotiating;
    // Every step but the opening one uses input bytes or ends the loop, so it ends.
    for (;;) {
        HandshakeStep step = session_->handshake(opening ? std::span<const char>() : bytesOf(cipherIn_));
        const bool hadInput = !opening;
        opening = false;
        const size_t used = std::min(step.consumed, cipherIn_.size());
        cipherIn_.erase(0, used);
        if (used > 0) cut_ = false;
        if (step.outcome == HandshakeStep::Outcome::failed) {
            // Nothing goes to the peer after a refusal.
            cipherOut_.clear();
            handshakeError_ = step.error != 0 ? step.error : kErrorTlsBadRecord;
            state_ = State::closed;
            if (renegotiating) return {kSocketClose, 0};
            return {kSocketConnect, static_cast<int>(handshakeError_)};
        }
        cipherOut_ += step.token;
        if (step.outcome == HandshakeStep::Outcome::done) {
            state_ = State::open;
            const int error = flush();
            if (error != 0 && error != kErrorWouldBlock) {
                state_ = State::closed;
                return renegotiating ? SocketEvent{kSocketClose, 0} : SocketEvent{kSocketConnect, error};
            }
            // Records that came with the last handshake bytes get no system event
            // of their own.
            raiseIfWaiting();
            if (!renegotiating) return {kSocketConnect, 0};
            // Sends were held back meanwhile, and nothing else would resume them.
            if (raise_) raise_(kSocketWrite);
            return {};
        }
        if (!hadInput || used == 0 || cipherIn_.empty()) break;
    }
    const int error = flush();
    if (error != 0 && error != kErrorWouldBlock) {
        state_ = State::closed;
        return renegotiating ? SocketEvent{kSocketClose, 0} : SocketEvent{kSocketConnect, error};
    }
    return {};
}

bool TlsSocket::openRecords(TransferResult& result) {
    while (state_ == State::open && plainIn_.empty() && !cipherIn_.empty() && !cut_) {
        Decrypted record = session_->decrypt(bytesOf(cipherIn_));
        const size_t used = std::min(record.consumed, cipherIn_.size());
        switch (record.outcome) {
        case Decrypted::Outcome::data:
            cipherIn_.erase(0, used);
            plainIn_ += record.plaintext;
            if (used == 0 && record.plaintext.empty()) cut_ = true;   // no progress: wait for bytes
            break;
        case Decrypted::Outcome::incomplete:
            cut_ = true;
            break;
        case Decrypted::Outcome::renegotiate: {
            cipherIn_.erase(0, used);
            plainIn_ += record.plaintext;
            state_ = State::renegotiating;
            SocketEvent ended = stepHandshake(false);
            if (ended.event != 0) {
                result = {0, kErrorTlsBadRecord};
                return false;
            }
            break;
        }
        case Decrypted::Outcome::closed:
            cipherIn_.erase(0, used);
            peerClosed_ = true;
            cipherIn_.clear();
            result = {0, 0};
            return false;
        case Decrypted::Outcome::failed:
            state_ = State::closed;
            result = {0, kErrorTlsBadRecord};
            return false;
        }
    }
    return true;
}

void TlsSocket::raiseIfWaiting() {
    if (!raise_) return;
    if (!plainIn_.empty() || (!cipherIn_.empty() && !cut_)) raise_(kSocketRead);
}

TransferResult TlsSocket::receive(std::span<char> into) {
    if (state_ == State::plain) return plain_.receive(into);
    if (state_ == State::renegotiating) return {0, kErrorWouldBlock};
    if (state_ == State::closed && plainIn_.empty()) return {0, peerClosed_ ? 0 : kErrorTlsBadRecord};
    if (state_ != State::open && state_ != State::closed) return {0, kErrorNotConnected};
    TransferResult result;
    if (plainIn_.empty()) {
        if (!openRecords(result)) return result;
        if (plainIn_.empty() && state_ == State::open) {
            if (peerClosed_) return {0, 0};
            // One read of the system's bytes: it raises its own read event again when
            // more wait there.
            if (!readPlain(result)) {
                if (result.error == 0) peerClosed_ = true;
                return result;
            }
            if (!openRecords(result)) return result;
        }
        if (plainIn_.empty()) return {0, kErrorWouldBlock};
    }
    const size_t n = std::min(into.size(), plainIn_.size());
    std::memcpy(into.data(), plainIn_.data(), n);
    plainIn_.erase(0, n);
    raiseIfWaiting();
    return {static_cast<int>(n), 0};
}

TransferResult TlsSocket::send(std::span<const char> bytes) {
    if (state_ == State::plain) return plain_.send(bytes);
    if (state_ == State::renegotiating) return {0, kErrorWouldBlock};
    if (state_ != State::open) return {0, kErrorNotConnected};
    // Queued records leave first: the connection's next bytes wait behind them.
    if (int error = flush(); error != 0) return {0, error};
    const size_t n = std::min(bytes.size(), session_->maxPlaintext());
    if (n == 0) return {0, 0};
    if (!session_->encrypt(bytes.first(n), cipherOut_)) return {0, kErrorTlsBadRecord};
    // The plaintext is taken once sealed: what the system does not take yet waits
    // here, and its write event sends it.
    if (int error = flush(); error != 0 && error != kErrorWouldBlock) return {0, error};
    return {static_cast<int>(n), 0};
}

SocketEvent TlsSocket::filterEvent(SocketEvent event) {
    if (state_ == State::plain) return event;
    // Whatever comes first after the handshake ran out of time tells the connection.
    if (timeoutPending_) {
        timeoutPending_ = false;
        return {kSocketConnect, kErrorTimedOut};
    }
    const bool inHandshake = state_ == State::handshaking || state_ == State::renegotiating;
    switch (event.event) {
    case kSocketConnect:
        if (state_ != State::connecting || event.error != 0) return event;
        state_ = State::handshaking;
        return stepHandshake(true);
    case kSocketRead: {
        if (!inHandshake) return event;
        TransferResult got;
        if (!readPlain(got)) {
            const bool renegotiating = state_ == State::renegotiating;
            state_ = State::closed;
            peerClosed_ = got.error == 0;
            if (renegotiating) return {kSocketClose, 0};
            handshakeError_ = got.error != 0 ? got.error : kErrorTlsPeerClosed;
            return {kSocketConnect, static_cast<int>(handshakeError_)};
        }
        if (cipherIn_.empty()) return {};
        return stepHandshake(false);
    }
    case kSocketWrite: {
        const int error = flush();
        if (error != 0 && error != kErrorWouldBlock) {
            if (state_ == State::handshaking) {
                state_ = State::closed;
                return {kSocketConnect, error};
            }
            return {kSocketClose, 0};
        }
        if (inHandshake) return {};
        return event;
    }
    case kSocketClose:
        if (state_ == State::handshaking) {
            state_ = State::closed;
            handshakeError_ = kErrorTlsPeerClosed;
            return {kSocketConnect, kErrorTlsPeerClosed};
        }
        return event;
    default: return event;
    }
}

}  // namespace selk
