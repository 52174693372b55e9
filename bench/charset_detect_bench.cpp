// How well and how fast a received line's code page is found, on Russian text that
// the letter tables were not counted from: the lines of Debian's fortunes-ru (short
// lines and dialogue; the tables come from manpages-ru). Each line is written in
// cp1251, KOI8-R, cp866, ISO-8859-5 and UTF-8 the way a sender's client writes it (a
// character its page lacks becomes '?'), read back through the detection, and counts
// as right when it reads as the sender wrote it. First the figures, per page and
// length, then the cost per line (Google Benchmark).
//
//   build/native/charset_detect_bench [--corpus=DIR] [--western=DIR] [--no-figures] [benchmark flags]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "config/config_node.h"
#include "doubles/memory_platform.h"
#include "irc/charset.h"
#include "irc/charset_detection.h"
#include "platform/native/iconv_codepages.h"
#include "text/utf8.h"

namespace selk {
namespace {

namespace fs = std::filesystem;

std::string russianCorpus = "/usr/share/games/fortunes/ru";
std::string westernCorpus = "/usr/share/games/fortunes/de";

// The text lines of every fortune file in the folder (not the .dat indexes, not the
// .u8 links), trimmed, without the "%" separators.
std::vector<std::string> corpusLines(const std::string& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (entry.is_regular_file() && !entry.is_symlink() && entry.path().extension() != ".dat")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<std::string> lines;
    for (const fs::path& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::string line;
        while (std::getline(in, line)) {
            size_t first = line.find_first_not_of(" \t\r");
            if (first == std::string::npos) continue;
            line = line.substr(first, line.find_last_not_of(" \t\r") - first + 1);
            if (line != "%") lines.push_back(line);
        }
    }
    return lines;
}

bool hasHighByte(std::string_view s) {
    return std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// The line as a sender in that page writes it; UTF-8 as it is.
std::string written(const std::string& utf8, unsigned page) {
    return page == kCodePageUtf8 ? utf8 : utf8ToWire(utf8, page);
}

constexpr unsigned kWrittenPages[] = {kCodePageCp1251, kCodePageKoi8R, kCodePageCp866, kCodePageIso88595,
                                      kCodePageUtf8};
const char* pageName(unsigned page) {
    switch (page) {
    case kCodePageCp1251: return "cp1251";
    case kCodePageKoi8R: return "KOI8-R";
    case kCodePageCp866: return "cp866";
    case kCodePageIso88595: return "ISO-8859-5";
    case kCodePageUtf8: return "UTF-8";
    case 1252: return "cp1252";
    default: return "?";
    }
}

struct Bucket {
    const char* name;
    size_t from, to;   // bytes of the written line, [from, to)
};
constexpr Bucket kBuckets[] = {{"1-9", 1, 10},    {"10-19", 10, 20},  {"20-39", 20, 40},
                               {"40-79", 40, 80}, {"80+", 80, SIZE_MAX}};
constexpr size_t kLongLine = 20;   // the goal holds from this many bytes on

struct Tally {
    long right = 0, total = 0;
    void add(bool ok) { right += ok, ++total; }
    double percent() const { return total ? 100.0 * right / total : 100.0; }
};

struct Figures {
    std::map<unsigned, std::array<Tally, std::size(kBuckets)>> byPage;
    std::map<unsigned, Tally> longLines;
};

// Every line in every page, read with the fallback page given.
Figures measure(const std::vector<std::string>& lines, unsigned fallback) {
    Figures f;
    for (const std::string& line : lines) {
        for (unsigned page : kWrittenPages) {
            std::string bytes = written(line, page);
            if (!hasHighByte(bytes)) continue;
            unsigned chosen = detectLineCodePage(bytes, fallback);
            bool right = chosen == page || wireToUtf8(bytes, chosen) == wireToUtf8(bytes, page);
            for (size_t b = 0; b < std::size(kBuckets); ++b)
                if (bytes.size() >= kBuckets[b].from && bytes.size() < kBuckets[b].to) f.byPage[page][b].add(right);
            if (bytes.size() >= kLongLine) f.longLines[page].add(right);
        }
    }
    return f;
}

void printTable(const Figures& f, unsigned fallback) {
    std::printf("\nLines decided right, %s selected (lines in brackets):\n%-11s", pageName(fallback), "written in");
    for (const Bucket& b : kBuckets) std::printf(" %17s", (std::string(b.name) + " bytes").c_str());
    std::printf(" %17s\n", ">= 20 bytes");
    for (unsigned page : kWrittenPages) {
        std::printf("%-11s", pageName(page));
        auto cell = [](const Tally& t) {
            char text[32];
            std::snprintf(text, sizeof text, "%.2f%% (%ld)", t.percent(), t.total);
            std::printf(" %17s", text);
        };
        for (const Tally& t : f.byPage.at(page)) cell(t);
        cell(f.longLines.at(page));
        std::printf("\n");
    }
}

void printFigures() {
    IconvCodePages pages;
    ScopedPlatform scope({.codePages = &pages});
    std::vector<std::string> lines = corpusLines(russianCorpus);
    if (lines.empty()) {
        std::printf("no lines in %s (scripts/setup installs fortunes-ru)\n", russianCorpus.c_str());
        return;
    }
    std::printf("%zu lines of %s\n", lines.size(), russianCorpus.c_str());

    // UTF-8 and ASCII lines must come out exactly as they came in, whatever is selected.
    long ascii = 0, asciiChanged = 0, utf8 = 0, utf8Changed = 0;
    for (const std::string& line : lines) {
        for (unsigned fallback : {kCodePageCp1251, kCodePageKoi8R, 1252u}) {
            if (!hasHighByte(line)) {
                ++ascii;
                asciiChanged += wireToUtf8(line, detectLineCodePage(line, fallback)) != line;
            } else {
                ++utf8;
                utf8Changed += detectLineCodePage(line, fallback) != kCodePageUtf8;
            }
        }
    }
    std::printf("ASCII lines changed: %ld of %ld; UTF-8 lines not read as UTF-8: %ld of %ld "
                "(with cp1251, KOI8-R and cp1252 selected)\n", asciiChanged, ascii, utf8Changed, utf8);

    printTable(measure(lines, kCodePageCp1251), kCodePageCp1251);
    std::printf("\nLines of 20 bytes or more decided right, by the selected page:\n%-11s", "selected");
    for (unsigned page : kWrittenPages) std::printf(" %12s", pageName(page));
    std::printf("\n");
    for (unsigned fallback : {kCodePageKoi8R, kCodePageCp866, kCodePageIso88595, 1252u}) {
        Figures f = measure(lines, fallback);
        std::printf("%-11s", pageName(fallback));
        for (unsigned page : kWrittenPages) std::printf(" %11.2f%%", f.longLines.at(page).percent());
        std::printf("\n");
    }

    // Western text in its own page must not turn Cyrillic.
    std::vector<std::string> western = corpusLines(westernCorpus);
    long westernLines = 0, westernChanged = 0;
    for (const std::string& line : western) {
        std::string bytes = utf8ToWire(line, 1252);
        if (!hasHighByte(bytes) || isMultibyteUtf8(bytes)) continue;
        ++westernLines;
        westernChanged += wireToUtf8(bytes, detectLineCodePage(bytes, 1252)) != wireToUtf8(bytes, 1252);
    }
    std::printf("\n%s in cp1252 with cp1252 selected: %ld of %ld lines with letters beyond ASCII read otherwise\n\n",
                westernCorpus.c_str(), westernChanged, westernLines);
}

// The lines the cost is measured on: the corpus in every page, ASCII lines too, with
// the prefix of a channel message in front, as the server sends them.
std::vector<std::string> receivedLines() {
    IconvCodePages pages;
    ScopedPlatform scope({.codePages = &pages});
    std::vector<std::string> lines;
    const std::vector<std::string> corpus = corpusLines(russianCorpus);
    for (size_t i = 0; i < corpus.size() && lines.size() < 20000; i += 7)
        for (unsigned page : kWrittenPages) lines.push_back(":nick!user@host PRIVMSG #chan :" + written(corpus[i], page));
    if (lines.empty()) lines.push_back(":nick!user@host PRIVMSG #chan :hello");
    return lines;
}

void BM_DetectLine(benchmark::State& state) {
    static const std::vector<std::string> lines = receivedLines();
    size_t i = 0, bytes = 0;
    for (auto _ : state) {
        const std::string& line = lines[i];
        benchmark::DoNotOptimize(detectLineCodePage(line, kCodePageCp1251));
        bytes += line.size();
        if (++i == lines.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_DetectLine);

// The received line's page as the connection asks for it: the settings read too.
void BM_ReceivedLineCodePage(benchmark::State& state) {
    static const std::vector<std::string> lines = receivedLines();
    IconvCodePages pages;
    ScopedPlatform scope({.codePages = &pages});
    ConfigTree tree;
    tree.at("options.detectcharset").setValue("yes");
    tree.at("volatile.charset").setInt(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(receivedLineCodePage(tree, lines[i]));
        if (++i == lines.size()) i = 0;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_ReceivedLineCodePage)->Arg(1251)->Arg(65001);

// The longest line a server can send, all Cyrillic: the reading stops early.
void BM_DetectFullLine(benchmark::State& state) {
    IconvCodePages pages;
    ScopedPlatform scope({.codePages = &pages});
    std::string line;
    while (line.size() < 4000) line += utf8ToWire("съешь же ещё этих мягких французских булок, да выпей чаю ", kCodePageKoi8R);
    for (auto _ : state) benchmark::DoNotOptimize(detectLineCodePage(line, kCodePageCp1251));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_DetectFullLine);

// The same line in UTF-8: to be taken as UTF-8 it is checked to its end.
void BM_DetectFullUtf8Line(benchmark::State& state) {
    std::string line;
    while (line.size() < 4000) line += "съешь же ещё этих мягких французских булок, да выпей чаю ";
    for (auto _ : state) benchmark::DoNotOptimize(detectLineCodePage(line, kCodePageCp1251));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
BENCHMARK(BM_DetectFullUtf8Line);

}  // namespace
}  // namespace selk

int main(int argc, char** argv) {
    std::vector<char*> rest;
    bool figures = true;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--corpus=", 9) == 0) selk::russianCorpus = argv[i] + 9;
        else if (std::strncmp(argv[i], "--western=", 10) == 0) selk::westernCorpus = argv[i] + 10;
        else if (std::strcmp(argv[i], "--no-figures") == 0) figures = false;
        else rest.push_back(argv[i]);
    }
    if (figures) selk::printFigures();
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
