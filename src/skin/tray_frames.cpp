#include "skin/tray_frames.h"

#include <algorithm>
#include <charconv>

namespace selk {
namespace {

struct ListKey {
    const char* key;
    const char* fallback;
};

constexpr ListKey kListKeys[kTrayFrameLists] = {
    {"skin.icons.systray.normal", "32"},
    {"skin.icons.systray.animated", "34,32"},
    {"skin.icons.systray.disconnected", "36,32"},
};

// Leading blanks, a sign and digits, as the platform's text-to-integer reads them.
int leadingInteger(std::string_view item) {
    size_t start = item.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return 0;
    item.remove_prefix(start);
    bool negative = false;
    if (!item.empty() && (item[0] == '+' || item[0] == '-')) {
        negative = item[0] == '-';
        item.remove_prefix(1);
    }
    long long value = 0;
    std::from_chars(item.data(), item.data() + item.size(), value);
    value = std::min<long long>(value, 0x7FFFFFFF);
    return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::vector<int> parseIndexList(std::string_view text, size_t limit) {
    std::vector<int> indices;
    while (!text.empty() && indices.size() < limit) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        if (!item.empty()) indices.push_back(leadingInteger(item));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return indices;
}

TrayFramePlan trayFramePlan(const ConfigTree& tree) {
    TrayFramePlan plan;
    if (const ConfigNode* time = tree.find("skin.icons.systray.time"))
        plan.periodMs = std::max(time->intValue(), kTrayPeriodMinimum);
    for (int i = 0; i < kTrayFrameLists; ++i) {
        const std::string& value = tree.value(kListKeys[i].key);
        plan.lists[i] = parseIndexList(value.empty() ? kListKeys[i].fallback : value,
                                       kTrayFrameLimit);
    }
    return plan;
}

}  // namespace selk
