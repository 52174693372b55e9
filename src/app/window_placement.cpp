#include "app/window_placement.h"

#include <cstdio>
#include <cstdlib>

#include "ui/metrics.h"

namespace selk {

WindowOption parseWindowOption(std::string_view text) {
    WindowOption option;
    // Four numbers between commas, each read as %i reads one (a sign, 0x for hex, a
    // leading 0 for octal), up to the first that is not there. Not sscanf: its
    // reader alone is 17 KB of the program.
    const std::string copy(text);
    int* fields[] = {&option.left, &option.top, &option.width, &option.height};
    const char* at = copy.c_str();
    for (size_t i = 0; i < std::size(fields); ++i) {
        if (i > 0 && *at++ != ',') break;
        char* end = nullptr;
        const long value = std::strtol(at, &end, 0);
        if (end == at) break;
        *fields[i] = static_cast<int>(value);
        at = end;
    }
    option.maximized = text.find('x') != std::string_view::npos;
    option.minimized = text.find('n') != std::string_view::npos;
    return option;
}

std::string formatWindowOption(const WindowOption& option) {
    char text[64];
    std::snprintf(text, sizeof text, "%i,%i,%i,%i", option.left, option.top, option.width, option.height);
    std::string result = text;
    if (option.maximized) result += ",maximized";
    if (option.minimized) result += ",minimized";
    return result;
}

RECT initialWindowRect(const WindowOption& option, int screenWidth, int screenHeight, unsigned dpi) {
    // A negative size from a hand-edited file would give an invisible window.
    if (option.width <= 0 || option.height <= 0) {
        const int width = scale(dpi, kDefaultWindowWidth), height = scale(dpi, kDefaultWindowHeight);
        int left = (screenWidth - width) / 2;
        int top = (screenHeight - height) / 2;
        return {left, top, left + width, top + height};
    }
    return {option.left, option.top, option.left + option.width, option.top + option.height};
}

int startShowCommand(int showCommand, const WindowOption& option) {
    if (showCommand != SW_SHOWDEFAULT) return showCommand;
    if (option.maximized) return SW_SHOWMAXIMIZED;
    if (option.minimized) return SW_SHOWMINIMIZED;
    return showCommand;
}

std::optional<WindowOption> readWindowPlacement(HWND window) {
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) return std::nullopt;
    // The normal rectangle is in work-area coordinates, while the window is created
    // in screen coordinates: without this shift a taskbar at the top or the left
    // would push the window a little further at every start.
    RECT r = placement.rcNormalPosition;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
        OffsetRect(&r, monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top);
    }
    WindowOption option{r.left, r.top, r.right - r.left, r.bottom - r.top};
    option.minimized = IsIconic(window) != 0;
    // A maximised window that was minimised comes back maximised.
    option.maximized = IsZoomed(window) || (option.minimized && (placement.flags & WPF_RESTORETOMAXIMIZED));
    return option;
}

bool storeWindowPlacement(HWND window, ConfigTree& tree) {
    std::optional<WindowOption> option = readWindowPlacement(window);
    if (!option) return false;
    tree.at("options.window").setValue(formatWindowOption(*option));
    return true;
}

}  // namespace selk
