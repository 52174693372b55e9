#include "ui/dialogs/update_transfer.h"

#include <array>
#include <cstdio>

#include "platform/window_messages.h"
#include "ui/dialogs/prompt_dialog.h"

namespace selk {
namespace {

constexpr size_t kReceiveBlock = 16 * 1024;

}  // namespace

bool UpdateTransfer::start(std::string_view path, const UpdateServer& server) {
    close();
    reader_ = ResponseReader();
    request_ = updateRequest(path, server);
    sent_ = 0;
    port_ = server.port;
    showStatus("Verbinde...");
    socket_ = std::make_unique<WinsockSocket>(dialog_);
    socketsStarted_ = socket_->startup();
    if (!socketsStarted_ || !socket_->open() || !socket_->resolve(server.host)) {
        close();
        return false;
    }
    return true;
}

TransferStep UpdateTransfer::onLookupDone(WPARAM lookup, LPARAM result) {
    if (!socket_ || !socket_->isPendingLookup(static_cast<uintptr_t>(lookup))) return TransferStep::notOurs;
    if (HIWORD(result) != 0) return fail();
    const int error = socket_->connect(port_);
    // Made at once or in progress: either way the connect event follows.
    if (error != 0 && error != kErrorWouldBlock) return fail();
    return TransferStep::waiting;
}

TransferStep UpdateTransfer::onSocketEvent(WPARAM socket, LPARAM event, bool& answered) {
    if (!socket_ || !socket_->isOpen() || static_cast<uintptr_t>(socket) != socket_->handle())
        return TransferStep::notOurs;
    const int error = HIWORD(event);
    switch (LOWORD(event)) {
    case kSocketConnect:
        if (error != 0) return fail();
        showStatus("Sende...");
        return sendRest();
    case kSocketWrite:
        return sendRest();
    case kSocketRead:
        answered = true;
        return receive(false);
    case kSocketClose:
        // What the connection still holds comes before its end.
        answered = true;
        return receive(true);
    default:
        return TransferStep::waiting;
    }
}

TransferStep UpdateTransfer::sendRest() {
    while (sent_ < request_.size()) {
        TransferResult r = socket_->send(std::string_view(request_).substr(sent_));
        if (r.error == kErrorWouldBlock) return TransferStep::waiting;   // the write event goes on
        if (r.error != 0 || r.bytes <= 0) return fail();
        sent_ += static_cast<size_t>(r.bytes);
    }
    return TransferStep::waiting;
}

// One receive per read event (the socket posts the next while bytes remain); at
// the close, everything the connection still holds.
TransferStep UpdateTransfer::receive(bool draining) {
    std::array<char, kReceiveBlock> block;
    bool ended = draining;
    do {
        if (reader_.headersPending()) showStatus("Empfange...");
        TransferResult r = socket_->receive(block);
        if (r.error == kErrorWouldBlock) break;
        if (r.error != 0) return fail();
        if (r.bytes == 0) {
            ended = true;   // the server has closed the connection
            break;
        }
        const ResponseState state = reader_.take(std::string_view(block.data(), static_cast<size_t>(r.bytes)));
        if (state != ResponseState::reading && state != ResponseState::complete) return fail();
        if (!reader_.headersPending()) showProgress();
    } while (draining);
    if (!ended) return TransferStep::waiting;
    if (reader_.end() != ResponseState::complete) return fail();
    return TransferStep::complete;
}

void UpdateTransfer::showProgress() {
    char text[32];
    std::snprintf(text, sizeof text, "Download... %i%%", reader_.percent());
    showStatus(text);
}

void UpdateTransfer::showStatus(std::string_view text) { setPromptItemText(dialog_, kUpdateStatusText, text); }

TransferStep UpdateTransfer::fail() {
    close();
    return TransferStep::failed;
}

void UpdateTransfer::close() {
    if (socket_) {
        socket_->close();
        if (socketsStarted_) socket_->cleanup();
    }
    socket_.reset();
    socketsStarted_ = false;
    if (!IsWindow(dialog_)) return;
    MSG stale;
    while (PeekMessageW(&stale, dialog_, kSocketEvent, kSocketEvent, PM_REMOVE)) {
    }
    while (PeekMessageW(&stale, dialog_, kLookupDone, kLookupDone, PM_REMOVE)) {
    }
}

}  // namespace selk
