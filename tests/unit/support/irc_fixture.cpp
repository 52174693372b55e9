/*
 * Drives a ServerConnection with no network or message loop by calling the handlers for lookup,
 * socket and next-line messages directly. receive() feeds bytes and answers line requests by
 * count, while lineInOrder() takes the messages from host.posted one by one, for tests where their
 * order matters. Printed lines are found by comparing each window's store with the size noted at
 * the last forget().
 */
#include "support/irc_fixture.h"

#include <ostream>

#include "irc/connection_messages.h"
#include "irc/dispatch.h"
#include "platform/window_messages.h"
#include "text/utf8.h"

namespace selk {

std::ostream& operator<<(std::ostream& out, const Printed& p) { return out << "{" << p.kind << ", \"" << p.text << "\"}"; }
std::ostream& operator<<(std::ostream& out, const HookRun& r) {
    return out << "{\"" << r.window << "\", \"" << r.line << "\", \"" << r.data << "\"}";
}

IrcFixture::IrcFixture() : tree(config()), scopedPlatform_(Platform{&clock}) {
    tree.clear();
    tree.at("options.timestamp").setValue("no");
    tree.at("options.finger").setValue("yes");
    tree.at("options.joinonkick").setValue("yes");
    tree.at("options.joinonconnect").setValue("yes");
    tree.at("options.joinoninvite").setValue("no");
    tree.at("options.highlight.validate").setValue("yes");
    tree.at("options.highlight.text").setValue("important");
    tree.at("logging.enable").setValue("no");
    tree.at("irc.user").setValue("selk");
    tree.at("irc.realname").setValue("Real Name");
    tree.at("irc.email").setValue("selk@example.org");
    tree.at("irc.quit").setValue("bye");
    tree.at("irc.nick.0").setValue("first");
    tree.at("irc.nick.1").setValue("second");
    tree.at("irc.nick.2").setValue("third");
    tree.at("server").setValue("0");
    tree.at("server.0.addr").setValue("irc.example.net");
    tree.at("server.0.port").setValue("6669");
    tree.at("server.0.group").setValue("0");
    // 65001 is the UTF-8 code page.
    tree.at("volatile.charset").setValue("65001");
    clock.ticks = 1000;

    ChatContext chat;
    chat.mainWindow = &mainWindow;
    chat.dateTime = &dateTime;
    windows.reset(WindowList::create(chat));
    ChatWindow* statusWindow = windows->createStatusWindow();
    windows->setCurrent(statusWindow);

    ConnectionContext context;
    context.config = &tree;
    context.socket = &socket;
    context.host = &host;
    context.executeInput = [this](ChatWindow& w, std::string_view line, std::string_view data) {
        hookRuns.push_back({w.name(), std::string(line), std::string(data)});
        if (onHook) onHook(hookRuns.back());
    };
    connection = ServerConnection::create(context);
    connection->setWindows(windows.get());
    // The list and the connection refer to each other, so they are linked once both exist.
    windows->setConnection(connection);
}

IrcFixture::~IrcFixture() {
    // The windows go before the connection they were given; Release() then gives up the fixture's
    // reference.
    windows.reset();
    connection->Release();
    tree.clear();
}

void IrcFixture::connect() {
    connection->connect();
    // The lookup has to end before the connect event is given. It is named by the handle that
    // connect() left in socket.lookup, and 0 reports no error.
    handleLookupDone(*connection, socket.lookup, 0);
    handleSocketEvent(*connection, socket.handle(), kSocketConnect);
}

void IrcFixture::registerAs(const std::string& nick) {
    connect();
    line(":irc.example.net 001 " + nick + " :Welcome");
    forget();
    hookRuns.clear();
}

void IrcFixture::receive(const std::string& bytes) {
    socket.arrive(bytes);
    // Winsock posts a read event while unread bytes remain; bounded by the bytes.
    for (int guard = 0; socket.hasIncoming() && guard < 100000; ++guard) {
        handleSocketEvent(*connection, socket.handle(), kSocketRead);
        // Requests raised by this read are answered before the next read.
        pump();
    }
}

void IrcFixture::pump() {
    // Handling a line may ask for another, so the request count is read afresh each round. With 3
    // requests made and 1 answered, two calls follow, and more if those ask again.
    for (int guard = 0; linesAnswered_ < host.nextLineRequests && guard < 100000; ++guard) {
        ++linesAnswered_;
        handleNextLine(*connection);
    }
}

void IrcFixture::runQueue() {
    // The last lookup answered is remembered, because its handle may stay set and would otherwise
    // be answered again on each round.
    uintptr_t answeredLookup = 0;
    for (int guard = 0; !host.posted.empty() && guard < 100000; ++guard) {
        // Copied and removed before it is handled, as the handlers may add to this same queue.
        MemoryIrcHost::Posted next = host.posted.front();
        host.posted.erase(host.posted.begin());
        // Noted before the handler runs, so that a connect event is queued just for a connection
        // this message started.
        bool connecting = socket.connectStarted;
        if (next.message == kSocketEvent) handleSocketEvent(*connection, next.wParam, next.lParam);
        else if (next.message == kLookupDone) handleLookupDone(*connection, next.wParam, next.lParam);
        else if (next.message == kCommandMessage) connection->connect();
        else continue;
        if (socket.lookup != 0 && socket.lookup != answeredLookup) {
            answeredLookup = socket.lookup;
            host.posted.push_back({kLookupDone, socket.lookup, 0});
        }
        // The event goes in the low word and the error in the high word, as Winsock packs them.
        if (!connecting && socket.connectStarted)
            host.posted.push_back({kSocketEvent, socket.handle(), kSocketConnect | socket.connectError << 16});
    }
}

void IrcFixture::lineInOrder(const std::string& text) {
    socket.arrive(text + "\r\n");
    handleSocketEvent(*connection, socket.handle(), kSocketRead);
    runQueue();
}

std::vector<Printed> IrcFixture::printed(const ChatWindow& window) {
    std::vector<Printed> lines;
    const MessageStore& store = window.messages();
    // A window with no mark yet starts at 0, so its whole store counts as new. Reading does not
    // move the mark: a second call returns the same lines until forget().
    for (size_t i = seen_[window.id()]; i < store.size(); ++i)
        lines.push_back({store[i].kind, std::string(store[i].text)});
    return lines;
}

std::vector<Printed> IrcFixture::printed(std::string_view windowName) {
    ChatWindow* w = windows->find(windowName);
    // An unknown window gives the same empty list as one with nothing new.
    return w ? printed(*w) : std::vector<Printed>{};
}

void IrcFixture::forget() {
    socket.clearSent();
    // Clearing first drops the marks of windows that have since closed.
    seen_.clear();
    for (ChatWindow* w = windows->first(); w; w = w->next()) seen_[w->id()] = w->messages().size();
}

}  // namespace selk
