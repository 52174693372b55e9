// Filling a channel's nick list from a names reply (353 lines of up to about 400
// bytes): one row per member, as the reply handling does, against the list box
// refilled after each line or once at the end.
//
//   build/chat-native/nick_list_bench
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "chat/window_list.h"
#include "config/config_store.h"
#include "doubles/memory_chat_host.h"
#include "doubles/memory_chat_services.h"
#include "doubles/memory_platform.h"

namespace selk {
namespace {

// The words of the 353 lines for a channel of that many members: some operators
// and voiced members, nicks of mixed case, digits and specials.
std::vector<std::vector<std::string>> namesLines(int members) {
    std::vector<std::vector<std::string>> lines(1);
    size_t lineBytes = 0;
    for (int i = 0; i < members; ++i) {
        std::string nick = i % 17 == 0 ? "@" : i % 5 == 0 ? "+" : "";
        nick += (i % 3 == 0 ? "User" : i % 3 == 1 ? "[x]nick" : "guest_");
        nick += std::to_string(i * 7919 % 100000);
        if (lineBytes + nick.size() + 1 > 400) {
            lines.emplace_back();
            lineBytes = 0;
        }
        lineBytes += nick.size() + 1;
        lines.back().push_back(nick);
    }
    return lines;
}

enum class Fill { rowPerMember, refillEveryLine, refillOnce };

void fill(benchmark::State& state, Fill how) {
    MemoryClock clock;
    MemoryFiles files;
    ScopedPlatform scoped{Platform{&clock, nullptr, &files, nullptr, nullptr}};
    config().clear();
    readBuiltinDefaults(config());
    MemoryChatHost main;
    WindowListPtr list(WindowList::create({&main, nullptr, nullptr, {}, {}}));
    list->createStatusWindow();
    auto lines = namesLines(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        UserList users;
        users.findOrAdd("me");
        ChatWindow* window = list->open("#big");
        state.ResumeTiming();
        NickList& nicks = window->nickList();
        for (const auto& line : lines) {
            if (nicks.complete) window->clearMembers();
            nicks.complete = false;
            for (const std::string& word : line) {
                Membership& member = nicks.add(users.findOrAdd(word));
                member.op = word[0] == '@';
                member.halfOp = word[0] == '%';
                member.voice = word[0] == '+';
                if (how == Fill::rowPerMember) window->memberChanged(member);
            }
            if (how == Fill::refillEveryLine) window->fillNickList();
        }
        if (how == Fill::refillOnce) window->fillNickList();
        nicks.complete = true;
        state.PauseTiming();
        benchmark::DoNotOptimize(window->listBox());
        window->Release();
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(lines.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_FillNickListFromNamesReply(benchmark::State& state) { fill(state, Fill::rowPerMember); }
void BM_FillNickListRefilledEveryLine(benchmark::State& state) { fill(state, Fill::refillEveryLine); }
void BM_FillNickListRefilledOnce(benchmark::State& state) { fill(state, Fill::refillOnce); }
BENCHMARK(BM_FillNickListFromNamesReply)->Arg(100)->Arg(1000)->Arg(1023)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillNickListRefilledEveryLine)->Arg(100)->Arg(1000)->Arg(1023)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FillNickListRefilledOnce)->Arg(100)->Arg(1000)->Arg(1023)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace selk
