// Inflate throughput, in bytes of output per second, of our decoder beside zlib
// and libdeflate on the same raw deflate streams (zlib level 9):
//   pixels   - 1 MB of 24-bit bitmap rows like skin art
//   text     - 400 KB of generated text with a natural-language vocabulary
//   licences - the licence texts Debian ships, when present
#include <benchmark/benchmark.h>
#include <zlib.h>
#ifdef SELK_HAVE_LIBDEFLATE
#include <libdeflate.h>
#endif

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "doubles/memory_platform.h"
#include "skin/inflate.h"
#include "support/sample_data.h"

namespace {

using selk::testing::Bytes;

struct Sample {
    Bytes data;
    Bytes stream;
};

Bytes licences() {
    Bytes all;
    const std::filesystem::path dir = "/usr/share/common-licenses";
    std::error_code ec;
    std::map<std::string, std::filesystem::path> files;  // a fixed order
    for (const auto& e : std::filesystem::directory_iterator(dir, ec))
        if (e.is_regular_file() && !e.is_symlink()) files[e.path().filename().string()] = e.path();
    for (const auto& [name, path] : files) {
        std::ifstream in(path, std::ios::binary);
        all.insert(all.end(), std::istreambuf_iterator<char>(in), {});
    }
    return all;
}

const Sample& sample(const std::string& name) {
    static std::map<std::string, Sample> samples;
    auto it = samples.find(name);
    if (it != samples.end()) return it->second;
    Bytes data;
    if (name == "pixels") data = selk::testing::bitmapPixels(600, 583, 1);
    else if (name == "text") data = selk::testing::sampleText(400 * 1024, 2);
    else data = licences();
    Bytes stream = selk::testing::zlibDeflateRaw(data, 9);
    return samples[name] = {std::move(data), std::move(stream)};
}

void report(benchmark::State& state, const Sample& s, bool ok) {
    if (!ok) state.SkipWithError("output differs");
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * s.data.size()));
    state.counters["ratio"] = static_cast<double>(s.data.size()) / static_cast<double>(s.stream.size());
}

void selkInflate(benchmark::State& state, const std::string& name) {
    const Sample& s = sample(name);
    if (s.data.empty()) return state.SkipWithError("no data");
    Bytes out(s.data.size(), 0);
    // A corrupt stream would show its messages here instead of on stderr.
    selk::MemoryMessageBoxes boxes;
    selk::ScopedPlatform scoped{selk::Platform{.messageBoxes = &boxes}};
    for (auto _ : state) {
        selk::inflate(s.stream, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    report(state, s, out == s.data && boxes.shown.empty());
}

void zlibInflate(benchmark::State& state, const std::string& name) {
    const Sample& s = sample(name);
    if (s.data.empty()) return state.SkipWithError("no data");
    Bytes out(s.data.size(), 0);
    z_stream z{};
    inflateInit2(&z, -15);
    for (auto _ : state) {
        inflateReset(&z);
        z.next_in = const_cast<unsigned char*>(s.stream.data());
        z.avail_in = static_cast<uInt>(s.stream.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        inflate(&z, Z_FINISH);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    inflateEnd(&z);
    report(state, s, out == s.data);
}

#ifdef SELK_HAVE_LIBDEFLATE
void libdeflateInflate(benchmark::State& state, const std::string& name) {
    const Sample& s = sample(name);
    if (s.data.empty()) return state.SkipWithError("no data");
    Bytes out(s.data.size(), 0);
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (auto _ : state) {
        libdeflate_deflate_decompress(d, s.stream.data(), s.stream.size(), out.data(), out.size(), nullptr);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    libdeflate_free_decompressor(d);
    report(state, s, out == s.data);
}
#endif

void registerAll() {
    for (const char* name : {"pixels", "text", "licences"}) {
        benchmark::RegisterBenchmark((std::string("selk/") + name).c_str(), selkInflate, std::string(name));
        benchmark::RegisterBenchmark((std::string("zlib/") + name).c_str(), zlibInflate, std::string(name));
#ifdef SELK_HAVE_LIBDEFLATE
        benchmark::RegisterBenchmark((std::string("libdeflate/") + name).c_str(), libdeflateInflate,
                                     std::string(name));
#endif
    }
}

const int registered = (registerAll(), 0);

}  // namespace
