#pragma once
// One request to the update server at a time, on the program's one thread. The
// host lookup and the socket report to the dialog window (kLookupDone and
// kSocketEvent), which hands each notification here; nothing waits, so the
// dialog answers and its time limit runs while the server is slow. The stages of
// the transfer show in the dialog's status text.
#include <windows.h>

#include <memory>
#include <string>
#include <string_view>

#include "platform/win32/winsock_socket.h"
#include "update/http_response.h"
#include "update/update_server.h"

namespace selk {

inline constexpr int kUpdateStatusText = 20579;

enum class TransferStep {
    notOurs,    // a notification of no open transfer: ignored
    waiting,    // more is to come
    complete,   // the whole answer is here, and the server has closed the connection
    failed,     // the transfer is closed: no connection, or an answer that is not sound
};

class UpdateTransfer {
public:
    explicit UpdateTransfer(HWND dialog) : dialog_(dialog) {}
    ~UpdateTransfer() { close(); }
    UpdateTransfer(const UpdateTransfer&) = delete;
    UpdateTransfer& operator=(const UpdateTransfer&) = delete;

    // Starts the request for the path on the server; false when it cannot start.
    bool start(std::string_view path, const UpdateServer& server);
    TransferStep onLookupDone(WPARAM lookup, LPARAM result);
    // answered is set for the server's answer (received bytes or the end of the
    // connection), which ends the wait the dialog's time limit covers.
    TransferStep onSocketEvent(WPARAM socket, LPARAM event, bool& answered);
    // Closes the socket and drops its notifications still waiting in the queue,
    // so that none reaches the next transfer, whose socket may get the same handle.
    void close();

    const ResponseReader& response() const { return reader_; }

private:
    TransferStep fail();
    TransferStep sendRest();
    TransferStep receive(bool draining);
    void showStatus(std::string_view text);
    void showProgress();

    HWND dialog_;
    std::unique_ptr<WinsockSocket> socket_;
    bool socketsStarted_ = false;
    int port_ = kUpdatePort;
    std::string request_;
    size_t sent_ = 0;
    ResponseReader reader_;
};

}  // namespace selk
