#pragma once
// Choosing the nick at registration and the joins after the welcome.
#include <cstdint>
#include <string>
#include <string_view>

namespace selk {

class ServerConnection;

// What one link knows of the nick it asked for: the nick it sent last with NICK,
// where the received stream stood then, and whether a refusal of it has been acted
// on (each NICK earns at most one next nick or prompt); and whether the nick prompt
// is open (its dialog's loop goes on handling lines).
class NickSelection {
public:
    // A NICK went out, naming nick, when streamRead bytes had been received.
    void noteSent(std::string_view nick, uint64_t streamRead);
    // A new link: no NICK sent yet, no refusal to act on.
    void restart();
    // A refusal (433, 437, 432 name the nick; 431 names none and answers only a NICK
    // without one), read in the line that ends at lineEnd: true when it answers the
    // NICK sent last and is the first answer to it, which is then acted on. A refusal
    // of a nick the client did not send last, one that had been read before that NICK
    // went out, or a second one changes nothing, so a burst of refusals costs at most
    // one next nick or prompt. The nick the server names may be the one sent, cut to
    // the server's length limit.
    bool takeRefusal(std::string_view refused, uint64_t lineEnd);
    const std::string& sent() const { return sent_; }

    // The prompt is open while its dialog runs; one inside another does not open.
    bool promptOpen() const { return promptOpen_; }
    void setPromptOpen(bool open) { promptOpen_ = open; }

private:
    std::string sent_;
    uint64_t sentAt_ = 0;
    bool refusalTaken_ = true;
    bool promptOpen_ = false;
};

// Until registration has completed: the irc.nick child at the position tried next
// (0 after connecting, one further after each refusal), sent with NICK; the prompt
// once the list is used up.
void nextNick(ServerConnection& connection);
// The nick prompt. Accepted: the nick is stored among the first two irc.nick
// entries and sent. Cancelled before registration: the connection is closed.
// While it is open, a second one does not open.
void askNick(ServerConnection& connection);
// After 001: the channel of an irc:// address, or the favourites; then onConnect.
void joinOnWelcome(ServerConnection& connection);


}  // namespace selk
