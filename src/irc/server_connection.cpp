/*
 * Drives one link from the connect request to its teardown. connect() settles the server, opens
 * the socket and starts the lookup; onHostResolved() and onConnectResult() carry on from the
 * socket's events, and the latter registers with the server. A failure with the socket open ends
 * in disconnect(), which resets what belongs to the link and then calls afterLinkEnd(). Where no
 * socket could be opened, connect() calls afterLinkEnd() itself.
 */
#include "irc/server_connection.h"

#include <algorithm>
#include <random>

#include "chat/window_list.h"
#include "irc/nick_selection.h"
#include "irc/server_list.h"
#include "irc/sts_policy.h"
#include "irc/sts_upgrade.h"
#include "platform/platform.h"
#include "text/string_names.h"

namespace selk {
namespace {

// Texts of the connection (string table), with the codes they show.
using text::kConnecting;           // "*** подключение к %s (%i)..."
using text::kConnectFailed;        // connect failed at once, code 12
using text::kConnectRefused;       // code 14
using text::kNetUnreachable;       // code 17
using text::kConnectTimedOut;      // code 16
using text::kConnectUnknown;       // code 12
using text::kConnectionLost;       // "*** соединение разорвано"
using text::kSocketsUnavailable;   // code 12
using text::kNoSocket;             // code 12
using text::kLookupNotStarted;     // code 13

constexpr int kCodeSocket = 12, kCodeLookup = 13, kCodeRefused = 14, kCodeTimedOut = 16, kCodeUnreachable = 17;

struct ConnectError {
    int error, text, code;
};
// An error without a row here is reported by onConnectResult() as kConnectUnknown with code 12.
constexpr ConnectError kConnectErrors[] = {
    {kErrorNetUnreachable, kNetUnreachable, kCodeUnreachable},
    {kErrorTimedOut, kConnectTimedOut, kCodeTimedOut},
    {kErrorConnRefused, kConnectRefused, kCodeRefused},
};

}  // namespace

ServerConnection* ServerConnection::create(ConnectionContext context) { return new ServerConnection(std::move(context)); }

ServerConnection::ServerConnection(ConnectionContext context)
    : context_(std::move(context)), reconnect_(std::random_device{}()) {
    // The own entry has to be the first one and exist from the start: ownEntry() and ownNick()
    // dereference users_.first() without a check.
    users_.findOrAdd("");
    line_.reserve(kReceiveBufferSize);
}

// Null until setWindows() has been called, so callers test the result before printing.
ChatWindow* ServerConnection::statusWindow() const { return windows_ ? windows_->status() : nullptr; }

void ServerConnection::fireEvent(std::string_view name, ChatWindow* window, std::string_view data) {
    selk::fireEvent(*context_.config, context_.executeInput, windows_, name, window, data);
}

void ServerConnection::printStatus(int number, int code) {
    if (ChatWindow* status = statusWindow()) status->printString(kMessageInternal, number, code);
}

void ServerConnection::reportFailure(int number, int code) {
    printStatus(number, code);
    if (ChatWindow* status = statusWindow()) status->printSeparator();
}

bool ServerConnection::connect() {
    ConfigTree& tree = *context_.config;
    // Whoever connects now, the countdown has nothing left to do.
    reconnect_.connecting();
    // The old link is closed as if by the user, so that its end starts no countdown; the posted
    // command then comes back here with the socket closed.
    if (connected()) {
        reconnect_.setLinkEnd(LinkEnd::byUser);
        disconnect();
        context_.host->postConnectCommand();
        return false;
    }
    // The choice is stored in volatile.server before forceserver is removed, so the override
    // counts for one attempt while onConnectResult() can still find the password of the same
    // entry.
    const int server = tree.at("volatile.server").setInt(serverForNextLink(tree));
    if (tree.find("volatile.forceserver")) tree.at("volatile").removeChild("forceserver");
    // Until something says otherwise, such as the user's QUIT or a refused certificate, the end of
    // this link counts as a loss.
    reconnect_.setLinkEnd(LinkEnd::lost);
    addressKey_ = serverKey(server, "addr");
    portKey_ = serverKey(server, "port");
    const std::string& address = tree.value(addressKey_);
    // TLS or not, and the port, are settled here, before a byte is sent.
    const LinkPlan plan = planLink(tree, server, utcSeconds());
    if (ChatWindow* status = statusWindow()) {
        status->printString(kMessageInternal, kConnecting, address, plan.port);
        reportStsPlan(*this);
        status->printSeparator();
    }
    Socket& socket = *context_.socket;
    if (!socket.startup()) {
        reportFailure(kSocketsUnavailable, kCodeSocket);
        afterLinkEnd();
        return false;
    }
    // cleanup() pairs with the startup() that succeeded. disconnect() would return at once without
    // an open socket, which is why afterLinkEnd() is called directly.
    if (!socket.open()) {
        socket.cleanup();
        reportFailure(kNoSocket, kCodeSocket);
        afterLinkEnd();
        return false;
    }
    // The timers check the keepalive while the socket is open: without a fresh
    // deadline the first tick would ping a socket that is still connecting.
    resetKeepalive();
    if (!socket.resolve(address)) {
        // Nothing would ever finish this attempt; it ends here like every other
        // failure after the socket exists.
        reportFailure(kLookupNotStarted, kCodeLookup);
        disconnect();
        return false;
    }
    return true;
}

void ServerConnection::onHostResolved() {
    // An event may still arrive after the attempt was given up; without a socket there is nothing
    // to go on with.
    if (!connected()) return;
    int error = context_.socket->connect(linkPort(*context_.config));
    // A connect that does not block normally answers kErrorWouldBlock; its outcome comes later in
    // onConnectResult().
    if (error != 0 && error != kErrorWouldBlock) {
        reportFailure(kConnectFailed, kCodeSocket);
        disconnect();
    }
}

void ServerConnection::onConnectResult(int error) {
    if (!connected()) return;
    ConfigTree& tree = *context_.config;
    if (error != 0) {
        // A refused certificate says why in its own words, and is not retried.
        if (std::string why = context_.socket->failureText(); !why.empty()) {
            if (ChatWindow* status = statusWindow()) {
                size_t start = 0;
                // Prints one line per piece between line feeds. For "a\nb", size 3, end is 1 and
                // then 3; start goes 0, 2, 4 and the loop stops. The <= lets a last empty piece
                // through as well.
                for (size_t end; start <= why.size(); start = end + 1) {
                    end = std::min(why.find('\n', start), why.size());
                    status->print(kMessageInternal, "%s", why.substr(start, end - start));
                }
                status->printSeparator();
            }
            // Has to be set before disconnect(), which completes the link's end before it returns.
            if (context_.socket->failureIsFinal()) reconnect_.setLinkEnd(LinkEnd::refused);
            disconnect();
            return;
        }
        // Starts as the unknown error; a matching row replaces text and code together, so
        // kErrorTimedOut is shown with code 16.
        ConnectError report{error, kConnectUnknown, kCodeSocket};
        for (const ConnectError& known : kConnectErrors)
            if (known.error == error) report = known;
        reportFailure(report.text, report.code);
        disconnect();
        return;
    }
    // From here on linked() is true, and disconnect() will also call stsLinkEnds().
    linked_ = true;
    closeEvent_ = streamEnded_ = false;
    tree.at("volatile.away").setValue("no");
    tree.at("volatile.nick").setInt(0);
    resetKeepalive();
    // The own nick stays empty until the server's welcome names it; a name left from the last link
    // would be taken for the current one.
    ownEntry().rename("");
    channelModes_ = ServerChannelModes{};
    nickSelection_.restart();

    startSasl(*this);
    startCapNegotiation(*this);
    int server = tree.at("volatile.server").intValue();
    const std::string& password = tree.value(serverKey(server, "pwd"));
    // IRC wants PASS ahead of NICK and USER, so it goes out first when the entry has a password.
    if (!password.empty()) sendLine("PASS " + password);

    const std::string& address = tree.value(addressKey_);
    const std::string& user = tree.value("irc.user");
    const std::string& realName = tree.value("irc.realname");
    // The configured names are sent only with the option on and both filled in; if one is missing,
    // both are replaced by the fixed ones.
    if (tree.isYes("options.finger") && !user.empty() && !realName.empty())
        sendLine("USER " + user + " localhost " + address + " :" + realName);
    else
        sendLine("USER anonym localhost " + address + " :Anonym");

    // The wished nick goes back to the first of the list before nextNick() starts asking.
    tree.at("volatile.wishnick").setValue(tree.at("irc.nick").item(0).value());
    nextNick(*this);
}

bool ServerConnection::disconnect() {
    addressKey_.clear();
    portKey_.clear();
    // The onDisconnect lines run below may ask for a disconnect again; the flag makes that inner
    // call return false.
    if (!connected() || disconnecting_) return false;
    disconnecting_ = true;
    // Only a link that was made moves its policy's end: a server that stays
    // unreachable must not keep its policy alive for ever.
    if (linked_) stsLinkEnds(*this);
    // The event runs before QUIT and before the socket closes, so its lines can still be sent to
    // the server.
    fireEvent("onDisconnect");
    // disconnecting_ is already set here, which keeps sentQuit() from recording this QUIT as the
    // user's own.
    sendLine("QUIT :" + context_.config->value("irc.quit"));
    if (windows_) {
        for (ChatWindow* w = windows_->first(); w; w = w->next()) {
            int kind = w->kind();
            // Windows of other kinds do not belong to the link and stay as they are.
            if (kind != kStatusWindow && kind != kChannelWindow && kind != kQueryWindow) continue;
            w->printString(kMessageInternal, kConnectionLost);
            w->setActive(false);
            // Only a query's nick list is emptied here; a channel window keeps its names.
            if (kind == kQueryWindow) {
                w->nickList().clear();
                w->fillNickList();
            }
        }
    }
    if (ChatWindow* status = statusWindow()) status->printSeparator();
    context_.socket->close();
    context_.socket->cleanup();
    // Nothing of this link may reach the next: half a received line or unsent bytes would
    // otherwise be joined to the new stream.
    linked_ = false;
    sasl_ = SaslLogin{};
    caps_ = CapNegotiation{};
    batches_ = OpenBatches{};
    closeEvent_ = streamEnded_ = false;
    unsent_.clear();
    held_ = 0;
    discarding_ = false;
    // Reset before afterLinkEnd(), so that whatever runs there finds the teardown complete.
    disconnecting_ = false;
    afterLinkEnd();
    return true;
}

}  // namespace selk
