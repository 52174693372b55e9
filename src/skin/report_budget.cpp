#include "skin/report_budget.h"

#include "platform/platform.h"

namespace selk {

void ReportBudget::show(std::string_view text, std::string_view caption) {
    constexpr unsigned kMbOk = 0;
    ++count_;
    if (shown_ < kMaxReports && platform().messageBoxes) {
        ++shown_;
        platform().messageBoxes->show(text, caption, kMbOk);
    }
}

}  // namespace selk
