#pragma once
// The tray icon's frames as the skin gives them: three lists of icon indices and
// the period of the animation timer. The Win32 side makes the icons.
#include <array>
#include <vector>

#include "config/config_node.h"

namespace selk {

enum TrayFrameList : int { kTrayNormal = 0, kTrayAttention = 1, kTrayDisconnected = 2 };
inline constexpr int kTrayFrameLists = 3;
inline constexpr size_t kTrayFrameLimit = 19;     // icons per list; the rest is ignored
inline constexpr int kTrayPeriodDefault = 250;    // milliseconds, when the key is absent
inline constexpr int kTrayPeriodMinimum = 100;

struct TrayFramePlan {
    int periodMs = kTrayPeriodDefault;
    std::array<std::vector<int>, kTrayFrameLists> lists;   // icon indices in order
};

// From skin.icons.systray.normal / .animated / .disconnected (an absent or empty
// key takes its default "32", "34,32", "36,32") and skin.icons.systray.time.
TrayFramePlan trayFramePlan(const ConfigTree& tree);

// The integers of a comma-separated list, at most limit of them; empty items are
// skipped and each item is read as a decimal integer (0 when it has no digits).
std::vector<int> parseIndexList(std::string_view text, size_t limit);

}  // namespace selk
