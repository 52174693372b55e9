// The text conversions of every received and sent line: the UTF-8 coder on a full
// receive line, and the wire conversions in cp1251 (through iconv natively) and 65001.
//
//   build/charset-native/charset_bench
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "doubles/memory_platform.h"
#include "irc/charset.h"
#include "platform/native/iconv_codepages.h"
#include "text/utf8.h"

namespace selk {
namespace {

// A channel line of mixed Cyrillic and Latin text, repeated to the given size in bytes.
std::string sampleLine(size_t bytes) {
    const std::string piece = ":nick!user@host PRIVMSG #selk :привет, как дела? hello there ";
    std::string line;
    while (line.size() + piece.size() <= bytes) line += piece;
    return line;
}

void BM_DecodeUtf8FullLine(benchmark::State& state) {
    std::string line = sampleLine(4095);
    std::array<char16_t, 4096> out;
    for (auto _ : state) benchmark::DoNotOptimize(decodeUtf8(line, out));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * line.size()));
}
BENCHMARK(BM_DecodeUtf8FullLine);

void BM_EncodeUtf8FullLine(benchmark::State& state) {
    std::u16string units = utf8ToUtf16(sampleLine(4095));
    std::array<char, 4096 * 3> out;
    for (auto _ : state)
        benchmark::DoNotOptimize(encodeUtf8(units.data(), static_cast<ptrdiff_t>(units.size()), out.data(), out.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * units.size() * 2));
}
BENCHMARK(BM_EncodeUtf8FullLine);

void BM_ReceiveLine(benchmark::State& state) {
    IconvCodePages pages;
    ScopedPlatform scope({.codePages = &pages});
    unsigned page = static_cast<unsigned>(state.range(0));
    std::string line = utf8ToWire(sampleLine(400), page);
    std::array<char, 4095> out;
    for (auto _ : state) benchmark::DoNotOptimize(wireToUtf8(line, page, out));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReceiveLine)->Arg(1251)->Arg(65001);

void BM_SendLine(benchmark::State& state) {
    IconvCodePages pages;
    ScopedPlatform scope({.codePages = &pages});
    unsigned page = static_cast<unsigned>(state.range(0));
    std::string line = sampleLine(400) + "\r\n";
    std::array<char, 1024> out;
    for (auto _ : state) benchmark::DoNotOptimize(utf8ToWire(line, page, out));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SendLine)->Arg(1251)->Arg(65001);

}  // namespace
}  // namespace selk
