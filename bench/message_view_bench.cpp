// The message view's portable half over a window's store of flood lines: what the
// store holds per line, wrapping every line at a new width, a jump to any row with
// the page laid out for painting, a full page split for painting, a line arriving
// with the oldest leaving, and find over every line.
//
//   build/native/message_view_bench
//   build/native/message_view_bench --benchmark_filter=Store
//
// Lines are made like the flood of ../shared/bench/floodserver.py: "<nick> " and a
// text of 60-80 UTF-8 bytes, a third of them mostly Russian, some words coloured or
// bold; timestamps on ("[%H:%M]"), colours on. The font: 7 pixels a Latin letter,
// 8 a Cyrillic one, 4 a space, 16-pixel rows, a 1280 x 800 view.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <random>
#include <string>
#include <vector>

#include "chat/formatting_codes.h"
#include "chat/message_store.h"
#include "portable_ui/message_view/message_view_model.h"
#include "text/utf8.h"

namespace selk {
namespace {

constexpr int kViewWidth = 1280, kViewHeight = 800, kRowHeight = 16;

// A line as the print path stores it: codes taken out, their looks kept.
struct Printed {
    std::u16string text;
    std::vector<StyleChange> styles;
};

std::vector<Printed> floodLines(size_t count) {
    static const char* kSenders[] = {"alice", "boris", "carol", "dmitry", "elena",
                                     "fyodor", "grace", "ivan", "katya", "leo"};
    static const char* kEnglish[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "build",
                                     "release", "patch", "skin", "bitmap", "window", "server", "channel", "topic",
                                     "message", "hello", "world", "test", "bench", "latency", "memory", "buffer",
                                     "scroll", "line", "colour", "nick", "away", "back", "ok", "lol", "anyone"};
    static const char* kRussian[] = {"привет", "мир", "сервер", "канал", "сообщение", "окно", "скин", "тест",
                                     "быстро", "медленно", "память", "буфер", "строка", "ник", "кто", "здесь",
                                     "новая", "версия", "сегодня", "работает", "спасибо", "да", "нет", "ладно"};
    std::mt19937 random(20);
    std::vector<Printed> lines;
    lines.reserve(count);
    for (size_t n = 0; n < count; ++n) {
        const bool russian = random() % 100 < 35;
        std::string text;
        const size_t target = 60 + random() % 21 - 9;
        while (text.size() < target) {
            bool ru = russian ? random() % 100 < 80 : random() % 100 < 3;
            std::string word = ru ? kRussian[random() % std::size(kRussian)] : kEnglish[random() % std::size(kEnglish)];
            unsigned r = random() % 1000;
            if (r < 35) word = "\x03" + std::to_string(random() % 16) + word + "\x03";
            else if (r < 50) word = "\x03" + std::to_string(random() % 16) + "," + std::to_string(random() % 16) + word + "\x0f";
            else if (r < 70) word = "\x02" + word + "\x02";
            if (!text.empty()) text += ' ';
            text += word;
        }
        text += " n=" + std::to_string(n % 1000000);
        Printed line;
        line.text = utf8ToUtf16("<" + std::string(kSenders[random() % std::size(kSenders)]) + "> " + text);
        line.text.resize(takeFormattingCodes(line.text.data(), line.text.size(), line.styles));
        lines.push_back(std::move(line));
    }
    return lines;
}

const std::vector<Printed>& corpus() {
    static const std::vector<Printed> lines = floodLines(100000);
    return lines;
}

void fillStore(MessageStore& store, size_t count) {
    const auto& lines = corpus();
    for (size_t i = 0; i < count; ++i) {
        const Printed& line = lines[i % lines.size()];
        CalendarTime time{2026, 12, 22, 2, 9 + static_cast<int>(i / 36000) % 12, static_cast<int>(i / 600) % 60,
                          static_cast<int>(i / 10) % 60, 0};
        store.append(line.text, time, static_cast<int>(i % 3), line.styles);
    }
}

void fontAdvances(char16_t first, bool bold, std::span<int16_t, 256> out) {
    for (size_t k = 0; k < out.size(); ++k) {
        char16_t c = static_cast<char16_t>(first + k);
        int16_t w = c == u' ' ? 4 : (c >= 0x0400 && c <= 0x04FF) ? 8 : 7;
        out[k] = static_cast<int16_t>(w + (bold ? 1 : 0));
    }
}

ViewPresentation floodPresentation() {
    ViewPresentation p;
    p.timestamp = true;
    p.timestampFormat = "[%H:%M]";
    p.colorCodes = true;
    for (size_t k = 0; k < p.colors.size(); ++k) p.colors[k] = 0x112233u * static_cast<uint32_t>(k);
    return p;
}

struct View {
    MessageStore store;
    MessageViewModel model{store, fontAdvances};
    explicit View(size_t lines) {
        fillStore(store, lines);
        model.setFont(kRowHeight);
        model.setPresentation(floodPresentation());
        model.resize(kViewWidth, kViewHeight);
        model.linesChanged();
    }
};

// Heap and store bytes per line kept; the whole client may hold 150 bytes a line.
void BM_StoreBytesPerLine(benchmark::State& state) {
    const size_t count = static_cast<size_t>(state.range(0));
    corpus();
    for (auto _ : state) {
        size_t before = mallinfo2().uordblks;
        auto store = std::make_unique<MessageStore>();
        fillStore(*store, count);
        size_t heap = mallinfo2().uordblks - before;
        size_t text = 0;
        for (StoredMessage line : *store) text += line.text.size();
        state.counters["heap_per_line"] = static_cast<double>(heap) / static_cast<double>(count);
        state.counters["held_per_line"] = static_cast<double>(store->heldBytes()) / static_cast<double>(count);
        state.counters["utf8_per_line"] = static_cast<double>(text) / static_cast<double>(count);
        state.counters["heap_MB_per_10k"] = static_cast<double>(heap) * 10000.0 / static_cast<double>(count) / 1e6;
    }
}
BENCHMARK(BM_StoreBytesPerLine)->Arg(10000)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);

// A new width: every one of 100,000 lines wrapped again.
void BM_WrapAllAtNewWidth(benchmark::State& state) {
    View view(100000);
    int width = kViewWidth;
    for (auto _ : state) {
        width = width == kViewWidth ? kViewWidth - 37 : kViewWidth;
        view.model.resize(width, kViewHeight);
    }
    state.counters["rows"] = static_cast<double>(view.model.rows().totalRows());
}
BENCHMARK(BM_WrapAllAtNewWidth)->Unit(benchmark::kMillisecond);

// A narrow view, where most lines take two or three rows.
void BM_WrapAllNarrow(benchmark::State& state) {
    View view(100000);
    int width = 300;
    for (auto _ : state) {
        width = width == 300 ? 280 : 300;
        view.model.resize(width, kViewHeight);
    }
    state.counters["rows"] = static_cast<double>(view.model.rows().totalRows());
}
BENCHMARK(BM_WrapAllNarrow)->Unit(benchmark::kMillisecond);

// The thumb dragged anywhere in 100,000 lines and the page there laid out and split
// for painting, as a scroll and the WM_PAINT after it do.
void BM_JumpAndLayOutPage(benchmark::State& state) {
    View view(100000);
    std::mt19937 random(4);
    const int maximum = view.model.scrollBar().maximum;
    size_t segments = 0;
    for (auto _ : state) {
        view.model.thumbTo(static_cast<int>(random() % static_cast<unsigned>(maximum + 1)));
        view.model.paintRows(0, kViewHeight, [&](const PaintRow& row) { segments += row.segments.size(); });
    }
    benchmark::DoNotOptimize(segments);
}
BENCHMARK(BM_JumpAndLayOutPage)->Unit(benchmark::kMicrosecond);

// A full page split for painting where it was painted before (the laid-out lines kept).
void BM_RepaintPage(benchmark::State& state) {
    View view(100000);
    size_t segments = 0;
    for (auto _ : state)
        view.model.paintRows(0, kViewHeight, [&](const PaintRow& row) { segments += row.segments.size(); });
    benchmark::DoNotOptimize(segments);
}
BENCHMARK(BM_RepaintPage)->Unit(benchmark::kMicrosecond);

// A line printed into a full window (scrollback 100,000): stored, the oldest leaving,
// wrapped and followed.
void BM_LineArrives(benchmark::State& state) {
    View view(100000);
    const auto& lines = corpus();
    size_t n = 0;
    for (auto _ : state) {
        const Printed& line = lines[n++ % lines.size()];
        view.store.append(line.text, {2026, 12, 22, 2, 12, 0, 0, 0}, 0, line.styles);
        benchmark::DoNotOptimize(view.model.linesChanged());
    }
    state.SetItemsProcessed(static_cast<int64_t>(n));
}
BENCHMARK(BM_LineArrives);

// Find over 100,000 lines: a text that is nowhere (every line searched), and one
// about 50,000 lines up.
void BM_FindNowhere(benchmark::State& state) {
    View view(100000);
    for (auto _ : state) {
        view.model.endFind();
        benchmark::DoNotOptimize(view.model.find(u"нигде такого нет", FindDirection::kUp));
    }
}
BENCHMARK(BM_FindNowhere)->Unit(benchmark::kMillisecond);

void BM_FindHalfWayUp(benchmark::State& state) {
    View view(100000);
    const std::u16string marker = u"N=050000";   // the sequence marker of line 50,000, in capitals
    for (auto _ : state) {
        view.model.endFind();
        view.model.toBottom();
        benchmark::DoNotOptimize(view.model.find(marker, FindDirection::kUp));
    }
}
BENCHMARK(BM_FindHalfWayUp)->Unit(benchmark::kMillisecond);

// WM_GETTEXT of 100,000 lines.
void BM_WholeText(benchmark::State& state) {
    View view(100000);
    for (auto _ : state) benchmark::DoNotOptimize(view.model.text());
}
BENCHMARK(BM_WholeText)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace selk
