#pragma once
// The one connection to an IRC server: lookup and connect without blocking,
// registration, the byte stream cut into lines, sending, keepalive and QUIT.
//
//   idle --connect--> resolving --kLookupDone--> connecting --kSocketConnect-->
//   registering (PASS, USER, NICK sent; own nick empty) --001--> registered
//
// disconnect() is valid from every state with a socket. The client counts as
// connected exactly while the socket is open.
//
// A registered link lost without the user's word (options.reconnect) is followed
// by a countdown (irc/reconnect.h) that posts the connect command when it ends;
// the registration after it joins the channels whose windows are still open.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chat/nick_list.h"
#include "config/config_node.h"
#include "irc/batches.h"
#include "irc/cap_negotiation.h"
#include "irc/channel_mode_changes.h"
#include "irc/charset_selection.h"
#include "irc/ctcp_reply_budget.h"
#include "irc/event_hooks.h"
#include "irc/irc_message.h"
#include "irc/join_keys.h"
#include "irc/join_lines.h"
#include "irc/message_hook.h"
#include "irc/nick_selection.h"
#include "irc/reconnect.h"
#include "irc/sent_commands.h"
#include "irc/sasl.h"
#include "platform/irc_host.h"
#include "platform/line_sender.h"
#include "platform/reference_counted.h"
#include "platform/socket.h"

namespace selk {

class ChatWindow;
class WindowList;

// Everything the connection reaches. The window list comes after the connection
// at start-up and is set with setWindows.
struct ConnectionContext {
    ConfigTree* config = nullptr;
    Socket* socket = nullptr;
    IrcHost* host = nullptr;
    ExecuteInput executeInput;
    int pingIntervalMs = 120000;
    int pingMaximum = 3;
};

inline constexpr size_t kReceiveBufferSize = 4096;
// Data bytes of one received line, its LF included, beyond its tags.
inline constexpr size_t kReceiveDataLimit = 4094;
// A line's tags, from the "@" to the space after them, have this many bytes of
// their own in front of the rest of the line: a server may send that much.
inline constexpr size_t kReceiveTagLimit = 8191;
inline constexpr size_t kSendLimit = 1024;          // one sent line with its CR LF
// Sent bytes the socket has not taken yet wait, in order, up to this many; a line
// that would go beyond is refused.
inline constexpr size_t kUnsentLimit = 1 << 20;

// What one send takes of a text: up to its first CR, LF or NUL, so that nothing
// after a line break can become a second command.
inline std::string_view firstLine(std::string_view text) {
    return text.substr(0, text.find_first_of(std::string_view("\r\n\0", 3)));
}

class ServerConnection final : public LineSender, public RefCounted<ServerConnection> {
public:
    // A new connection with the count 1, no socket and the own (empty) user entry.
    static ServerConnection* create(ConnectionContext context);

    ServerConnection(const ServerConnection&) = delete;
    ServerConnection& operator=(const ServerConnection&) = delete;

    // The onMessage event listens to the windows' lines from then on.
    void setWindows(WindowList* windows) {
        windows_ = windows;
        messageHook_.listenTo(windows);
    }
    const MessageHook& messageHook() const { return messageHook_; }
    WindowList* windows() const { return windows_; }
    ConfigTree& config() const { return *context_.config; }
    IrcHost& host() const { return *context_.host; }
    Socket& socket() const { return *context_.socket; }
    bool connected() const { return context_.socket->isOpen(); }
    // The socket's connection is made: its connect event came without an error.
    // Until then there is nothing to read, whatever asks for a line.
    bool linked() const { return connected() && linked_; }

    // Starts a connection to the current server; true when the lookup was started.
    // While connected it disconnects and posts the connect command instead.
    bool connect();
    void onHostResolved();
    void onConnectResult(int error);
    // True when a connection was closed.
    bool disconnect();
    // The user ends the link (or the countdown to the next attempt): no coming back.
    void disconnectByUser();
    // Says how the link's coming end is to be taken; the end itself comes later
    // (the server closes after its ERROR) or from the caller's disconnect().
    void setLinkEnd(LinkEnd end) { reconnect_.setLinkEnd(end); }
    // On every timer tick: the countdown's end posts the connect command.
    void checkReconnect();
    // The welcome named the own nick: after a lost link, the open channels are joined again.
    void onRegistered();
    const ReconnectState& reconnectState() const { return reconnect_.state(); }
    bool disconnecting() const { return disconnecting_; }
    // The state of this link that each part keeps behind its own methods: where
    // the capability negotiation stands and what it switched on
    // (irc/cap_negotiation.h), where identifying with SASL stands (irc/sasl.h), the
    // server's batches open now (irc/batches.h). All three start over with every link.
    CapNegotiation& caps() { return caps_; }
    const CapNegotiation& caps() const { return caps_; }
    SaslLogin& sasl() { return sasl_; }
    const SaslLogin& sasl() const { return sasl_; }
    OpenBatches& batches() { return batches_; }
    // Keys the user gave with JOIN, by channel, for joining again.
    JoinKeys& joinKeys() { return joinKeys_; }

    // Reads what the socket has and takes out the next complete line, converted to
    // UTF-8 and parsed into message(); false when there is none yet. Once the server
    // has closed or reset the link, every whole line it sent before is still taken
    // out, and only then the link is given up (disconnect); bytes after its last LF
    // are half a line and dropped. A line takes up to 4094 bytes with its LF (CRs
    // left out), and its tags up to 8191 more in front; a longer one is dropped up
    // to its LF.
    bool receiveLine();
    // The socket's close event came: what the socket still holds is read to its end
    // (a read that would wait is that end too).
    void noteCloseEvent() { closeEvent_ = true; }
    // Converts the text's first line and sends it with CR LF, as it is. A line that
    // does not fit 1024 bytes with its CR LF is not sent; false when the line was
    // refused or the link is lost. The line is read once, and what its command
    // notes or shows is done with it, sent or not (irc/sent_commands.h).
    bool sendLine(std::string_view text, SentAs as = SentAs::command);
    bool sendText(std::string_view line) override { return sendLine(line); }
    // Hands the socket what waits of the sent lines, as much as it takes; on each
    // write event.
    void sendUnsent();
    size_t unsentBytes() const { return unsent_.size(); }

    void resetKeepalive();
    // On every timer tick: a PING when due, and the drop after too many.
    void checkKeepalive();

    // The users the client has met; the first is the client's own nick.
    UserList& users() { return users_; }
    UserEntry& ownEntry() { return *users_.first(); }
    const std::string& ownNick() { return users_.first()->name(); }
    bool isOwn(const UserEntry* entry) { return entry == users_.first(); }
    const IrcMessage& message() const { return message_; }
    UserEntry* sender() const { return sender_; }
    // Parses a line given as it came from the server (UTF-8) into message(), as
    // receiveLine does; false when it carries no command.
    bool takeLine(std::string_view utf8);
    // Where the received stream stands (its bytes without CR): how much of it has
    // been read from the socket, and where the line being handled ends in it. A line
    // that ends before a point was already there when that point was reached.
    uint64_t streamRead() const { return bufferedBytes_; }
    uint64_t lineEnd() const { return lineEnd_; }

    // Runs the event's lines (status window unless given).
    void fireEvent(std::string_view name, ChatWindow* window = nullptr, std::string_view data = {});
    ChatWindow* statusWindow() const;

    // The list windows being filled: the channel list (322) and the user list (352).
    struct ListFilling {
        bool channels = false;
        bool users = false;
    };
    ListFilling& listFilling() { return listFilling_; }
    // Which channel modes take parameters, as this server's 005 said; from the
    // defaults again at every registration.
    ServerChannelModes& channelModes() { return channelModes_; }
    // The CTCP replies sent lately, for the limit on them.
    CtcpReplyBudget& ctcpReplies() { return ctcpReplies_; }
    // The nick asked for on this link and the prompt (irc/nick_selection.h).
    NickSelection& nickSelection() { return nickSelection_; }
    // The page a line to the target goes out in (irc/charset_selection.h).
    unsigned codePageToSend(std::string_view target) const;

    uint32_t keepaliveDeadline() const { return keepaliveDeadline_; }
    int keepaliveCount() const { return keepaliveCount_; }

private:
    friend class RefCounted<ServerConnection>;
    explicit ServerConnection(ConnectionContext context);
    ~ServerConnection() override = default;

    void printStatus(int number, int code);
    void reportFailure(int number, int code);
    void dropUntilLineEnd(size_t from);
    void afterLinkEnd();
    // The line's bytes wait to leave, converted for its target; false when it is refused.
    bool queueLine(std::string_view text, std::string_view target);

    ConnectionContext context_;
    WindowList* windows_ = nullptr;
    MessageHook messageHook_{*this};
    UserList users_;
    UserEntry* sender_ = nullptr;
    IrcMessage message_;
    std::array<char, kReceiveTagLimit + kReceiveBufferSize> received_{};
    size_t held_ = 0;
    uint64_t bufferedBytes_ = 0;   // every byte the buffer has taken, CRs left out
    uint64_t lineEnd_ = 0;         // where the line being handled ends among them
    bool discarding_ = false;     // a line too long for the buffer is being skipped
    std::string line_;            // the line being handled, UTF-8
    std::string unsent_;          // sent lines' bytes the socket has not taken yet
    uint32_t keepaliveDeadline_ = 0;
    int keepaliveCount_ = 0;
    bool disconnecting_ = false;
    bool linked_ = false;
    bool closeEvent_ = false;     // the close event came
    bool streamEnded_ = false;    // the socket gave its end (or an error): no more reads
    std::string addressKey_, portKey_;
    CapNegotiation caps_;
    SaslLogin sasl_;
    OpenBatches batches_;
    ListFilling listFilling_;
    ServerChannelModes channelModes_;
    CtcpReplyBudget ctcpReplies_;
    NickSelection nickSelection_;
    // With options.charset = 'auto': the page each conversation was last read in.
    HeardCodePages heardCodePages_;
    ReconnectSeries reconnect_;
    JoinKeys joinKeys_;
};

}  // namespace selk
