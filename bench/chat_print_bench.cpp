// ChatWindow::print into a view that draws nothing: lines per second for typical
// channel lines, and the memory each stored line holds against its UTF-16 text.
//
//   build/chat-native/chat_print_bench
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <random>
#include <string>
#include <vector>

#include "chat/window_list.h"
#include "config/config_store.h"
#include "doubles/memory_platform.h"

namespace selk {
namespace {

struct NullMessageView final : MessageView {
    void show(int) override {}
    void move(const PaneRect&) override {}
    void clear() override {}
    void linesAdded() override {}
    void showLine(uint64_t) override {}
    void setBackground(uint32_t) override {}
};

struct NullMainWindow final : ChatHost {
    void post(unsigned, uintptr_t, intptr_t) override {}
    std::unique_ptr<MessageView> createMessageView(const MessageViewOptions&) override {
        return std::make_unique<NullMessageView>();
    }
    std::unique_ptr<ListView> createListView(const ListViewOptions&) override { return nullptr; }
};

// Channel lines of 60 to 120 bytes as people write them: Latin and Cyrillic words,
// colour and bold codes, a nick.
std::vector<std::pair<std::string, std::string>> channelLines(size_t count) {
    static const char* kWords[] = {"привет", "как", "дела", "сегодня", "сервер", "канал", "hello",
                                   "world", "build", "the", "release", "завтра", "вечером", "ok",
                                   "\x03" "4,12важно\x03", "\x02" "bold\x02", "\x03" "9зелёный\x0f",
                                   "https://example.org/x", "спасибо", "ник"};
    static const char* kNicks[] = {"bob", "Алиса", "zed_", "[away]kot", "m00n"};
    std::mt19937 random(7);
    std::vector<std::pair<std::string, std::string>> lines;
    while (lines.size() < count) {
        std::string text;
        size_t target = 60 + random() % 61 - 8;   // "<nick> " takes the rest
        while (text.size() < target) {
            if (!text.empty()) text += ' ';
            text += kWords[random() % std::size(kWords)];
        }
        lines.emplace_back(kNicks[random() % std::size(kNicks)], text);
    }
    return lines;
}

struct Setup {
    MemoryClock clock;
    MemoryFiles files;
    ScopedPlatform scoped{Platform{&clock, nullptr, &files, nullptr, nullptr}};
    NullMainWindow main;
    WindowListPtr list;
    Setup() {
        config().clear();
        readBuiltinDefaults(config());
        // A loaded skin puts some hundreds of keys under skin., the message colours
        // among them.
        for (int i = 0; i < 300; ++i) config().at("skin.element" + std::to_string(i) + ".bitmap").setValue("x.bmp");
        for (const char* key : {"skin.message", "skin.message.system", "skin.message.ctcp",
                                "skin.message.intern", "skin.message.event", "skin.message.motd",
                                "skin.message.notice", "skin.message.action", "skin.message.timestamp"})
            config().at(key).setValue("#336699");
        config().at("skin.message.font").setValue("Courier New");
        list.reset(WindowList::create({&main, nullptr, nullptr, {}, {}}));
        list->createStatusWindow();
    }
};

void BM_PrintChannelLine(benchmark::State& state) {
    Setup setup;
    auto lines = channelLines(1024);
    ChatWindow* window = setup.list->open("#bench");
    size_t printed = 0, bytes = 0;
    for (auto _ : state) {
        const auto& [nick, text] = lines[printed % lines.size()];
        window->printMessage(text, nick);
        bytes += text.size() + nick.size() + 3;
        // Keep the stored lines from growing without end over a long run.
        if (++printed % 200000 == 0) {
            state.PauseTiming();
            window->Release();
            window = setup.list->open("#bench");
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(static_cast<int64_t>(printed));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_PrintChannelLine);

// Heap held by the stored lines of one window, per line, beside the UTF-8 and the
// UTF-16 size of their texts. The whole client may hold 150 bytes a line kept.
void BM_StoredLineMemory(benchmark::State& state) {
    Setup setup;
    auto lines = channelLines(1024);
    const size_t count = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        size_t before = mallinfo2().uordblks;
        ChatWindow* window = setup.list->open("#memory");
        state.ResumeTiming();
        for (size_t i = 0; i < count; ++i) {
            const auto& [nick, text] = lines[i % lines.size()];
            window->printMessage(text, nick);
        }
        state.PauseTiming();
        size_t held = mallinfo2().uordblks - before;
        size_t utf8 = 0, utf16 = 0;
        for (const StoredMessage& m : window->messages()) {
            utf8 += m.text.size();
            utf16 += m.wide().size() * sizeof(char16_t);
        }
        double n = static_cast<double>(window->messages().size());
        state.counters["held_per_line"] = static_cast<double>(held) / n;
        state.counters["utf8_per_line"] = static_cast<double>(utf8) / n;
        state.counters["utf16_per_line"] = static_cast<double>(utf16) / n;
        window->Release();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StoredLineMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace selk
