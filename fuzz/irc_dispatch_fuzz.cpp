// Arbitrary server bytes through receiveLine -> parseMessage -> dispatchMessage,
// with in-memory windows, socket and main window. The first byte picks the wire
// code page and how the bytes are cut into reads.
#include <cstddef>
#include <cstdint>
#include <string>

#include "chat/window_list.h"
#include "config/config_node.h"
#include "doubles/memory_chat_host.h"
#include "doubles/memory_chat_services.h"
#include "doubles/memory_irc_host.h"
#include "doubles/memory_platform.h"
#include "doubles/memory_socket.h"
#include "irc/connection_messages.h"
#include "irc/server_connection.h"
#include "platform/window_messages.h"

using namespace selk;

namespace {

// Starts from an empty tree because the caller passes the shared config(), so settings changed
// while one input ran can't affect the next.
void prepare(ConfigTree& tree, bool cp1251) {
    tree.clear();
    tree.at("options.timestamp").setValue("no");
    tree.at("options.joinonkick").setValue("yes");
    tree.at("options.joinoninvite").setValue("yes");
    tree.at("options.showpings").setValue("yes");
    tree.at("options.shownamereply").setValue("yes");
    tree.at("irc.nick.0").setValue("me");
    tree.at("irc.nick.1").setValue("me_");
    tree.at("irc.channel.0").setValue("#selk");
    tree.at("server.0.addr").setValue("irc.example.net");
    tree.at("server.0.port").setValue("6667");
    tree.at("event.onJoining.0").setValue("/x");
    tree.at("volatile.charset").setValue(cp1251 ? "1251" : "65001");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // A fixed clock, so that a finding replays the same way.
    MemoryClock clock;
    // 4096 ticks below 2^32, so the jump of 1000000 after the loop carries the clock past the
    // 32-bit boundary.
    clock.ticks = 0xFFFFF000u;
    ScopedPlatform scoped(Platform{&clock});
    ConfigTree& tree = config();
    prepare(tree, data[0] & 1);
    // Runs from 1 to 4700 and is never zero. A first byte of 5 has its low bit set, giving cp1251,
    // and 5 >> 1 = 2 gives reads of 75 bytes.
    size_t readSize = 1 + (data[0] >> 1) * 37;

    MemoryChatHost mainWindow;
    MemoryDateTimeText dateTime;
    MemorySocket socket;
    MemoryIrcHost host;
    host.answerNick = [](int n) { return n < 3; };
    ChatContext chat;
    chat.mainWindow = &mainWindow;
    chat.dateTime = &dateTime;
    WindowListPtr windows(WindowList::create(chat));
    windows->setCurrent(windows->createStatusWindow());
    int hookLines = 0;
    ConnectionContext context;
    context.config = &tree;
    context.socket = &socket;
    context.host = &host;
    // Input passed to this hook is only counted, not executed.
    context.executeInput = [&](ChatWindow&, std::string_view, std::string_view) { ++hookLines; };
    ServerConnection* connection = ServerConnection::create(context);
    connection->setWindows(windows.get());
    windows->setConnection(connection);

    connection->connect();
    // The lookup and connect events are delivered by hand, in this order, before any server bytes
    // arrive.
    handleLookupDone(*connection, socket.lookup, 0);
    handleSocketEvent(*connection, socket.handle(), kSocketConnect);

    socket.receiveLimit = readSize;
    socket.arrive(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    // Every message is bounded by the input: each read takes at least one byte.
    int linesAnswered = 0;
    // The guard ends the run even if requests keep coming: 10 input bytes allow at most 56 rounds.
    for (size_t guard = 0; guard < size * 4 + 16 && connection->connected(); ++guard) {
        // Outstanding next-line requests are answered one per round, ahead of further reads, so
        // the loop can't stop for lack of bytes while one is pending.
        if (linesAnswered < host.nextLineRequests) {
            ++linesAnswered;
            handleNextLine(*connection);
            continue;
        }
        if (!socket.hasIncoming()) break;
        handleSocketEvent(*connection, socket.handle(), kSocketRead);
    }
    clock.ticks += 1000000;
    connection->checkKeepalive();
    connection->disconnect();
    // The windows were given the connection pointer, so they go before this function releases its
    // reference.
    windows.reset();
    connection->Release();
    tree.clear();
    return 0;
}
