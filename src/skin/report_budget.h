#pragma once
// The message boxes that report problems of one skin file. A broken or forged file
// can hold thousands of bad blocks and entries; past kMaxReports the problems are
// only counted, so the user is not left clicking boxes away.
#include <string_view>

namespace selk {

inline constexpr unsigned kMaxReports = 8;

class ReportBudget {
public:
    // A budget that shows nothing (a trial decoding whose faults are said later).
    enum Quiet { quiet };
    ReportBudget() = default;
    explicit ReportBudget(Quiet) : shown_(kMaxReports) {}

    // Shows a message box (no owner, OK button) while the budget lasts.
    void show(std::string_view text, std::string_view caption);
    // Every problem reported, shown or not.
    unsigned count() const { return count_; }

private:
    unsigned count_ = 0;
    unsigned shown_ = 0;
};

}  // namespace selk
