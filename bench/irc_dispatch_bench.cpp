// Lines per second through receiveLine -> dispatchMessage -> print, with in-memory
// views, for a recorded-like stream of a busy channel.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "chat/window_list.h"
#include "doubles/memory_chat_services.h"
#include "doubles/memory_irc_host.h"
#include "doubles/memory_platform.h"
#include "doubles/memory_socket.h"
#include "irc/charset.h"
#include "irc/connection_messages.h"
#include "irc/server_connection.h"
#include "platform/native/iconv_codepages.h"

using namespace selk;

namespace {

constexpr int kLines = 100000;

// The chat windows' controls are not what is measured: the windows get none and
// keep their lines only.
struct NullViews final : ChatHost {
    void post(unsigned, uintptr_t, intptr_t) override {}
    std::unique_ptr<MessageView> createMessageView(const MessageViewOptions&) override { return nullptr; }
    std::unique_ptr<ListView> createListView(const ListViewOptions&) override { return nullptr; }
};

// PRIVMSG with colours and Cyrillic, JOIN/PART/QUIT/NICK/MODE mixed in, and a
// 500-member NAMES reply at the start.
// Tags as a modern server puts them on every line it relays.
constexpr const char* kTags = "@time=2027-01-04T21:05:09.123Z;msgid=Yt3bA9xQk2pL;account=user42 ";

std::string busyChannel(int* lineCount, bool tagged) {
    std::mt19937 random(7);
    std::string stream;
    int lines = 0;
    std::string names;
    for (int i = 0; i < 500; ++i) {
        names += (i % 10 == 0 ? "@" : i % 7 == 0 ? "+" : "") + std::string("user") + std::to_string(i) + " ";
        if (names.size() > 400) {
            stream += ":irc.example.net 353 me = #busy :" + names + "\r\n";
            names.clear();
            ++lines;
        }
    }
    stream += ":irc.example.net 353 me = #busy :" + names + "\r\n:irc.example.net 366 me #busy :End\r\n";
    lines += 2;
    const char* texts[] = {"\x03" "4,12привет всем\x03 как дела?", "обычный текст сообщения в канале",
                           "\x02жирный\x02 и \x1fподчёркнутый\x1f", "plain ascii line with some words in it"};
    while (lines < kLines) {
        int who = static_cast<int>(random() % 500);
        std::string nick = "user" + std::to_string(who);
        std::string prefix = (tagged ? std::string(kTags) : std::string()) + ":" + nick + "!~" + nick + "@host" + std::to_string(who) + ".example.net ";
        switch (random() % 20) {
        case 0: stream += prefix + "PART #busy :bye\r\n" + prefix + "JOIN #busy\r\n"; lines += 2; break;
        case 1: stream += prefix + "MODE #busy +v " + nick + "\r\n"; ++lines; break;
        case 2:
            stream += prefix + "NICK " + nick + "_\r\n" + (tagged ? kTags : "") + ":" + nick + "_!u@h NICK " + nick + "\r\n";
            lines += 2;
            break;
        case 3: stream += prefix + "QUIT :gone\r\n" + prefix + "JOIN #busy\r\n"; lines += 2; break;
        default: stream += prefix + "PRIVMSG #busy :" + texts[random() % 4] + "\r\n"; ++lines; break;
        }
    }
    *lineCount = lines;
    return stream;
}

void runBusyChannel(benchmark::State& state, bool tagged) {
    int lineCount = 0;
    MemoryClock clock;   // a fixed time: the same timestamps each run
    IconvCodePages codePages;
    ScopedPlatform scoped(Platform{&clock, &codePages});
    const int page = static_cast<int>(state.range(1));
    const std::string stream = utf8ToWire(busyChannel(&lineCount, tagged), static_cast<unsigned>(page));
    ConfigTree& tree = config();
    tree.clear();
    tree.at("options.timestamp").setValue("yes");
    tree.at("options.detectcharset").setValue(state.range(0) ? "yes" : "no");
    tree.at("volatile.charset").setInt(page);
    tree.at("irc.nick.0").setValue("me");   // positions go by creation order
    tree.at("irc.nick.1").setValue("me");
    tree.at("server.0.addr").setValue("irc.example.net");
    tree.at("server.0.port").setValue("6667");
    for (auto _ : state) {
        state.PauseTiming();
        NullViews mainWindow;
        MemoryDateTimeText dateTime;
        MemorySocket socket;
        MemoryIrcHost host;
        ChatContext chat;
        chat.mainWindow = &mainWindow;
        chat.dateTime = &dateTime;
        WindowListPtr windows(WindowList::create(chat));
        windows->setCurrent(windows->createStatusWindow());
        ConnectionContext context;
        context.config = &tree;
        context.socket = &socket;
        context.host = &host;
        ServerConnection* connection = ServerConnection::create(context);
        connection->setWindows(windows.get());
        connection->connect();
        handleLookupDone(*connection, socket.lookup, 0);
        handleSocketEvent(*connection, socket.handle(), kSocketConnect);
        socket.arrive(":irc.example.net 001 me :Welcome\r\n:me!u@h JOIN #busy\r\n");
        while (socket.hasIncoming() && connection->connected()) handleSocketEvent(*connection, socket.handle(), kSocketRead);
        socket.arrive(stream);
        state.ResumeTiming();
        int linesAnswered = host.nextLineRequests;
        while (socket.hasIncoming() && connection->connected()) {
            handleSocketEvent(*connection, socket.handle(), kSocketRead);
            // The requests for the next line, one line each.
            while (linesAnswered < host.nextLineRequests) {
                ++linesAnswered;
                handleNextLine(*connection);
            }
        }
        state.PauseTiming();
        windows.reset();
        connection->Release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lineCount);
}
void BM_DispatchBusyChannel(benchmark::State& state) { runBusyChannel(state, false); }
// The same stream with time, msgid and account tags on every relayed line.
void BM_DispatchBusyChannelTagged(benchmark::State& state) { runBusyChannel(state, true); }

// Without and with the code page found per line (options.detectcharset), the lines
// and the wire in UTF-8 and in cp1251.
BENCHMARK(BM_DispatchBusyChannel)
    ->Args({0, 65001})->Args({1, 65001})->Args({0, 1251})->Args({1, 1251})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DispatchBusyChannelTagged)->Args({0, 65001})->Args({1, 65001})->Unit(benchmark::kMillisecond);

// One channel line taken apart, as the connection does: copied into its buffer and
// parsed in place; without and with tags.
void BM_ParseLine(benchmark::State& state) {
    const std::string untagged = ":user42!~user42@host42.example.net PRIVMSG #busy :обычный текст сообщения в канале";
    const std::string line = state.range(0) ? kTags + untagged : untagged;
    std::string buffer;
    buffer.reserve(4096);
    IrcMessage message;
    for (auto _ : state) {
        buffer.assign(line);
        benchmark::DoNotOptimize(parseMessage(std::span<char>(buffer.data(), buffer.size()), message));
        benchmark::DoNotOptimize(message);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseLine)->Arg(0)->Arg(1);

}  // namespace
