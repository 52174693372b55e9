#include "switch_times.h"

#include <algorithm>
#include <cwchar>
#include <string_view>
#include <vector>

#include "platform/window_messages.h"

namespace probe {
namespace {

constexpr DWORD kBoundMs = 5000;

// What a switch can leave to paint: the main window, its bars and what shows in
// the pane area. The walk of painted() asks the wineserver twice a child, about
// 18 ms among 1,100 windows, more than a switch itself takes: so the bars (the
// shown children that are not chat panes) are found once, and the panes after each
// switch by points across the pane area, one question a point.
struct ShownParts {
    std::vector<HWND> bars;
    std::vector<POINT> panePoints;   // on the screen
};

bool isPane(HWND window) {
    wchar_t name[32];
    const int n = GetClassNameW(window, name, ARRAYSIZE(name));
    if (n <= 0) return false;
    return wcscmp(name, L"WCVIEW") == 0 || _wcsicmp(name, L"ListBox") == 0;
}

ShownParts shownParts(HWND window) {
    ShownParts parts;
    RECT panes{};
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        if (!IsWindowVisible(child)) continue;
        if (!isPane(child)) {
            parts.bars.push_back(child);
            continue;
        }
        RECT r{};
        GetWindowRect(child, &r);
        UnionRect(&panes, &panes, &r);
    }
    const LONG y = (panes.top + panes.bottom) / 2;
    for (int i = 0; i < 8; ++i) parts.panePoints.push_back({panes.left + 4 + (panes.right - panes.left) * i / 8, y});
    parts.panePoints.push_back({panes.right - 4, y});
    return parts;
}

bool partsPainted(HWND window, const ShownParts& parts) {
    if (GetUpdateRect(window, nullptr, FALSE)) return false;
    for (HWND bar : parts.bars)
        if (!painted(bar)) return false;
    HWND last = nullptr;
    for (POINT at : parts.panePoints) {
        HWND pane = WindowFromPoint(at);
        for (HWND parent = pane ? GetParent(pane) : nullptr; parent && parent != window; parent = GetParent(pane))
            pane = parent;
        if (!pane || pane == last || pane == window) continue;
        if (!painted(pane)) return false;
        last = pane;
    }
    return true;
}

// The window takes a sent message only between two of its own: once the handler
// that was running, or its last WM_PAINT (BeginPaint empties the update region
// before the drawing), has returned.
bool answered(HWND window) {
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kBoundMs, &answer) != 0;
}

double millisecondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The time of each switch to its painted frame; after each, untimed, a walk over
// every child checks that nothing shown was left to paint.
struct Timing {
    std::vector<double> times;
    double switching = 0;   // the slowest switch alone, before its painting
    int missed = 0;

    // After the switch asked at start has been handled.
    void painting(HWND window, const ShownParts& parts, const LARGE_INTEGER& start) {
        switching = std::max(switching, millisecondsSince(start));
        const DWORD waited = GetTickCount();
        while (!partsPainted(window, parts) && GetTickCount() - waited < kBoundMs) Sleep(0);
        answered(window);
        times.push_back(millisecondsSince(start));
        if (!painted(window)) {
            ++missed;
            while (!painted(window) && GetTickCount() - waited < kBoundMs) Sleep(0);
        }
    }

    SwitchTimes result() {
        std::sort(times.begin(), times.end());
        wchar_t line[160];
        swprintf(line, ARRAYSIZE(line), L"slowest=%.2f median=%.2f switches=%d unpainted=%.2f missed=%d", times.back(),
                 times[times.size() / 2], static_cast<int>(times.size()), switching, missed);
        return {true, line};
    }
};

std::wstring titleOf(HWND window) {
    wchar_t text[512];
    const int n = GetWindowTextW(window, text, ARRAYSIZE(text));
    return std::wstring(text, n > 0 ? n : 0);
}

void pressControlTab() {
    INPUT keys[4]{};
    const WORD codes[4] = {VK_CONTROL, VK_TAB, VK_TAB, VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = codes[i];
        keys[i].ki.dwFlags = i >= 2 ? KEYEVENTF_KEYUP : 0;
    }
    SendInput(4, keys, sizeof(INPUT));
}

}  // namespace

bool painted(HWND window) {
    if (GetUpdateRect(window, nullptr, FALSE)) return false;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (IsWindowVisible(child) && !painted(child)) return false;
    return true;
}

SwitchTimes switchTimes(HWND window, int first, int last, int count) {
    const ShownParts parts = shownParts(window);
    Timing timing;
    unsigned seed = 12345;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int id = first + static_cast<int>((seed >> 8) % static_cast<unsigned>(last - first + 1));
        LARGE_INTEGER start{};
        QueryPerformanceCounter(&start);
        DWORD_PTR answer = 0;
        if (!SendMessageTimeoutW(window, selk::kSwitchMessage, static_cast<WPARAM>(id), 0, SMTO_NORMAL, kBoundMs,
                                 &answer))
            return {false, L"the switch to " + std::to_wstring(id) + L" was not answered within 5 s"};
        timing.painting(window, parts, start);
    }
    return timing.result();
}

SwitchTimes keySwitchTimes(HWND window, int count) {
    if (GetForegroundWindow() != window) SetForegroundWindow(window);
    if (GetForegroundWindow() != window) return {false, L"the window is not in front"};
    const ShownParts parts = shownParts(window);
    Timing timing;
    for (int i = 0; i < count; ++i) {
        const std::wstring before = titleOf(window);
        LARGE_INTEGER start{};
        QueryPerformanceCounter(&start);
        pressControlTab();
        // The title changes first in a switch: then its handler is waited for.
        const DWORD waited = GetTickCount();
        while (titleOf(window) == before && GetTickCount() - waited < kBoundMs) Sleep(0);
        if (titleOf(window) == before) return {false, L"Ctrl+Tab changed no title within 5 s: " + before};
        answered(window);
        timing.painting(window, parts, start);
    }
    return timing.result();
}

}  // namespace probe
