#pragma once
// In-memory implementations of the seam for tests: they hold what the core writes
// and let a test set what the core reads.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace selk {

struct MemoryClock final : Clock {
    uint32_t ticks = 0;
    CalendarTime local{2026, 12, 22, 2, 12, 34, 56, 0};
    CalendarTime utc{2026, 12, 22, 2, 9, 34, 56, 0};
    uint32_t tickCount() override { return ticks; }
    CalendarTime localTime() override { return local; }
    CalendarTime utcTime() override { return utc; }
};

// A flat map of path to content. Paths are compared as given.
struct MemoryFiles final : Files {
    std::map<std::string, std::string> content;
    std::set<std::string> readOnly;     // open for update/create fails, replace onto it fails
    std::set<std::string> directories;
    bool failWrites = false;            // every write reports failure (a full disk)

    std::unique_ptr<File> open(std::string_view path, FileMode mode) override;
    bool replace(std::string_view from, std::string_view to) override;
    bool remove(std::string_view path) override;
    bool createDirectory(std::string_view path) override;
};

// Records every message box and answers with a preset value.
struct MemoryMessageBoxes final : MessageBoxes {
    struct Shown { std::string text, caption; unsigned style; };
    std::vector<Shown> shown;
    int answer = 1;
    int show(std::string_view text, std::string_view caption, unsigned style) override {
        shown.push_back({std::string(text), std::string(caption), style});
        return answer;
    }
};

// Installs the given members into platform() for the life of the object and puts
// the previous ones back afterwards.
class ScopedPlatform {
public:
    explicit ScopedPlatform(Platform replacement);
    ~ScopedPlatform();
    ScopedPlatform(const ScopedPlatform&) = delete;
    ScopedPlatform& operator=(const ScopedPlatform&) = delete;

private:
    Platform saved_;
};

}  // namespace selk
