// The byte stream of the connection: received bytes cut into lines at LF, sent
// lines ended with CR LF, both converted between UTF-8 and the wire code page.
#include <algorithm>
#include <cstring>

#include "irc/charset.h"
#include "irc/charset_selection.h"
#include "irc/ctcp.h"
#include "irc/own_message_view.h"
#include "irc/sent_commands.h"
#include "irc/server_connection.h"
#include "platform/platform.h"

namespace selk {
namespace {

constexpr char kLineFeed = '\n';
constexpr char kCarriageReturn = '\r';

// Removes every CR from the bytes; returns the new count.
size_t removeCarriageReturns(char* bytes, size_t count) {
    return static_cast<size_t>(std::remove(bytes, bytes + count, kCarriageReturn) - bytes);
}

// How many bytes (CRs left out, its LF included) the line that starts at begin may
// take, of which count are known: kReceiveDataLimit, and for a line with tags the
// tags' own bytes in front of that. Until the space after the tags has come, they
// may still take all their room; 0 when they are longer than it.
size_t lineAllowance(const char* begin, size_t count) {
    if (count == 0 || begin[0] != '@') return kReceiveDataLimit;
    const void* space = std::memchr(begin, ' ', std::min(count, kReceiveTagLimit));
    if (space != nullptr) return static_cast<size_t>(static_cast<const char*>(space) - begin) + 1 + kReceiveDataLimit;
    return count < kReceiveTagLimit ? kReceiveTagLimit + kReceiveDataLimit : 0;
}

// How much of a UTF-8 line its tags take, the space after them included.
size_t tagsLength(std::string_view line) {
    if (line.empty() || line[0] != '@') return 0;
    const size_t space = line.find(' ');
    return space == std::string_view::npos ? 0 : space + 1;
}

}  // namespace

// A line longer than its allowance can never be completed: its bytes are dropped up
// to its LF and reading goes on with the next line.
void ServerConnection::dropUntilLineEnd(size_t from) {
    char* begin = received_.data() + from;
    char* end = received_.data() + held_;
    char* lf = std::find(begin, end, kLineFeed);
    if (lf == end) {
        held_ = from;
        return;
    }
    discarding_ = false;
    size_t keep = static_cast<size_t>(end - (lf + 1));
    std::memmove(begin, lf + 1, keep);
    held_ = from + keep;
}

bool ServerConnection::receiveLine() {
    // A request for the next line may come from a link closed meanwhile (a redirect
    // reconnects while it waits in the queue): the new socket has nothing to read
    // before it is connected, and asking it would fail and drop it.
    if (!linked()) return false;
    Socket& socket = *context_.socket;
    // A held complete line is taken without asking the socket: a read costs a trip
    // through the system, and a flood fills the buffer with dozens of lines at once.
    const bool lineHeld = std::find(received_.data(), received_.data() + held_, kLineFeed) != received_.data() + held_;
    // Without a whole line, what the buffer holds is the start of one: a read takes
    // at most what that line may still grow by, and never more than a line without
    // tags could: every line taken moves the bytes behind it to the front, and a
    // fuller buffer would make each of them dearer.
    const size_t allowance = lineHeld ? 0 : lineAllowance(received_.data(), held_);
    if (!lineHeld && held_ < allowance && !streamEnded_) {
        const size_t room = std::min(allowance - held_, kReceiveDataLimit);
        TransferResult got = socket.receive(std::span<char>(received_.data() + held_, room));
        // The end of the stream or a broken link: what the buffer holds is still
        // handled first.
        if (got.bytes <= 0 && (got.error != kErrorWouldBlock || closeEvent_)) streamEnded_ = true;
        if (got.bytes > 0) {
            resetKeepalive();
            size_t start = held_;
            held_ = start + removeCarriageReturns(received_.data() + start, static_cast<size_t>(got.bytes));
            bufferedBytes_ += held_ - start;
            if (discarding_) dropUntilLineEnd(start);
        }
    }
    for (;;) {
        char* begin = received_.data();
        char* end = begin + held_;
        char* lf = std::find(begin, end, kLineFeed);
        if (lf == end) {
            if (held_ >= lineAllowance(begin, held_)) {
                discarding_ = true;
                held_ = 0;
            }
            if (streamEnded_) {
                // Every whole line is handled: the link is given up. Bytes after the
                // last LF are half a line, cut by the end, and not taken as one.
                held_ = 0;
                disconnect();
                return false;
            }
            received_[held_] = '\0';
            return false;
        }
        std::string_view raw(begin, static_cast<size_t>(lf - begin));
        bool taken = false;
        // A line read before the end of its tags had come may turn out longer than
        // its allowance: it is dropped as if it had been read alone.
        if (!raw.empty() && raw.size() < lineAllowance(begin, raw.size())) {
            const unsigned page = receivedLineCodePage(*context_.config, raw);
            taken = takeLine(wireToUtf8(raw, page));
            if (taken) noteHeardCodePage(heardCodePages_, message_, raw, page);
        }
        size_t rest = static_cast<size_t>(end - (lf + 1));
        std::memmove(begin, lf + 1, rest);
        held_ = rest;
        received_[held_] = '\0';
        if (taken) {
            lineEnd_ = bufferedBytes_ - held_;
            return true;
        }
    }
}

bool ServerConnection::takeLine(std::string_view utf8) {
    // The tags keep their own room: what is cut is the message after them.
    line_.assign(utf8.substr(0, tagsLength(utf8) + kReceiveBufferSize - 1));
    if (!parseMessage(std::span<char>(line_.data(), line_.size()), message_)) return false;
    sender_ = &users_.findOrAdd(message_.nick);
    return true;
}

unsigned ServerConnection::codePageToSend(std::string_view target) const {
    return sendCodePage(*context_.config, heardCodePages_, target);
}

bool ServerConnection::sendLine(std::string_view text, SentAs as) {
    text = firstLine(text);
    Sending sending;
    sending.ownMessage = as == SentAs::ownMessage;
    sending.echoAwaited = sending.ownMessage && serverEchoesMessages(*this);
    // Read once, as much of it as one line holds: what a refused line shows.
    std::string buffer;
    readSentLine(text.substr(0, kSendLimit - 1), buffer, sending.line);
    noteSent(*this, sending, SendStage::ahead);
    if (!queueLine(text, sending.line.target())) {
        noteSent(*this, sending, SendStage::refused);
        return false;
    }
    noteSent(*this, sending, SendStage::taken);
    sendUnsent();
    if (!connected()) noteSent(*this, sending, SendStage::lost);
    return connected();
}

bool ServerConnection::queueLine(std::string_view text, std::string_view target) {
    if (text.size() + 2 > kSendLimit) return false;
    std::string wire = utf8ToWire(text, codePageToSend(target));
    // A cut line would lose its CR LF and run into the next one.
    if (wire.size() + 2 > kSendLimit) return false;
    wire += "\r\n";
    // Before the connect event the socket cannot carry a line, and trying would end
    // the attempt.
    if (!linked()) return false;
    // Lines leave in order: while some wait, a new one waits behind them.
    if (unsent_.size() + wire.size() > kUnsentLimit) return false;
    unsent_ += wire;
    return true;
}

void ServerConnection::sendUnsent() {
    // A full send buffer is not a broken link: what the socket did not take waits for
    // the write event, which a send refused for a full buffer arms. Sending until the
    // socket refuses keeps that so after a partial send too, and no half line is
    // ever followed by the next one.
    size_t taken = 0;
    int error = 0;
    while (taken < unsent_.size() && connected()) {
        TransferResult sent = context_.socket->send(std::span<const char>(unsent_.data() + taken, unsent_.size() - taken));
        if (sent.error != 0 || sent.bytes <= 0) {
            error = sent.error;
            break;
        }
        taken += static_cast<size_t>(sent.bytes);
    }
    unsent_.erase(0, taken);
    if (error != 0 && error != kErrorWouldBlock) {
        unsent_.clear();
        disconnect();
    }
}

}  // namespace selk
