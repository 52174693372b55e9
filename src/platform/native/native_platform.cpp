// The native build's seam: a monotonic clock, iconv code pages, POSIX files, the
// built-in resource tables and libcrypto. Tests replace members with the in-memory
// ones of tests/doubles/memory_platform.h.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "platform/native/builtin_resources.h"
#include "platform/native/iconv_codepages.h"
#include "platform/native/openssl_crypto.h"
#include "platform/native/posix_files.h"
#include "platform/native/posix_folders.h"
#include "platform/platform.h"

namespace selk {
namespace {

CalendarTime fromTm(const std::tm& t, int ms) {
    return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_wday, t.tm_hour, t.tm_min, t.tm_sec, ms};
}

struct NativeClock final : Clock {
    uint32_t tickCount() override {
        using namespace std::chrono;
        return static_cast<uint32_t>(
            duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
    CalendarTime localTime() override { return now(false); }
    CalendarTime utcTime() override { return now(true); }
    static CalendarTime now(bool utc) {
        using namespace std::chrono;
        auto t = system_clock::now();
        std::time_t secs = system_clock::to_time_t(t);
        int ms = static_cast<int>(duration_cast<milliseconds>(t.time_since_epoch()).count() % 1000);
        std::tm parts{};
        if (utc) gmtime_r(&secs, &parts); else localtime_r(&secs, &parts);
        return fromTm(parts, ms);
    }
};

// Natively there is nobody to click: a message box is written to stderr and
// answered with its default button.
struct StderrMessageBoxes final : MessageBoxes {
    int show(std::string_view text, std::string_view caption, unsigned style) override {
        std::fprintf(stderr, "[%.*s] %.*s\n", static_cast<int>(caption.size()), caption.data(),
                     static_cast<int>(text.size()), text.data());
        return (style & 0xF) == 4 ? 6 : 1;
    }
};

struct BuiltinResources final : Resources {
    std::span<const unsigned char> rcdata(int id) override { return builtinRcdata(id); }
    std::span<const char16_t> stringBlock(int block) override { return builtinStringBlock(block); }
};

}  // namespace

Platform& platform() {
    static NativeClock clock;
    static IconvCodePages codePages;
    static PosixFiles files;
    static BuiltinResources resources;
    static StderrMessageBoxes boxes;
    static PosixFolders folders;
    static OpensslCrypto crypto;
    static Platform p{&clock, &codePages, &files, &resources, &boxes, &folders, &crypto};
    return p;
}

}  // namespace selk
