#include "skin/tray_frames.h"

#include <algorithm>

#include "config/config_number.h"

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

}  // namespace

std::vector<int> parseIndexList(std::string_view text, size_t limit) {
    std::vector<int> indices;
    while (!text.empty() && indices.size() < limit) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        if (!item.empty()) indices.push_back(readDecimal(item));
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
