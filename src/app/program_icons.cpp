#include "app/program_icons.h"

#include <algorithm>

#include "config/config_node.h"
#include "skin/tray_frames.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

bool isTrayFrame(HICON icon) {
    for (int list = 0; list < kTrayFrameLists; ++list) {
        auto frames = trayFrames(list);
        if (std::find(frames.begin(), frames.end(), icon) != frames.end()) return true;
    }
    return false;
}

void keepOnce(std::vector<HICON>& icons, HICON icon) {
    if (icon && std::find(icons.begin(), icons.end(), icon) == icons.end()) icons.push_back(icon);
}

// The pair made last: the tray puts its frames in place of the main window's
// small icon, so the classes alone would lose track of it.
std::vector<HICON>& lastMade() {
    static std::vector<HICON> icons;
    return icons;
}

HICON classIcon(HWND window, int index) {
    return reinterpret_cast<HICON>(GetClassLongPtrW(window, index));
}

}  // namespace

HICON programIcon(const char* key, int size) {
    const ConfigNode* node = config().find(key);
    return makeProgramIcon(node ? node->intValue() : 0, size);
}

std::vector<HICON> ownedClassIcons(std::span<const HWND> windows) {
    std::vector<HICON> icons;
    for (HWND window : windows) {
        if (!IsWindow(window)) continue;
        for (int index : {GCLP_HICON, GCLP_HICONSM}) {
            HICON icon = classIcon(window, index);
            if (!isTrayFrame(icon)) keepOnce(icons, icon);
        }
    }
    for (HICON icon : lastMade()) keepOnce(icons, icon);
    return icons;
}

void replaceClassIcons(std::span<const HWND> windows, const std::vector<HICON>& previous) {
    // Icons no class would hold would only leak.
    if (std::none_of(windows.begin(), windows.end(), [](HWND w) { return IsWindow(w) != 0; })) return;
    HICON small = programIcon("skin.icons.program.small", 16);
    HICON big = programIcon("skin.icons.program.big", 32);
    for (HWND window : windows) {
        if (!IsWindow(window)) continue;
        SetClassLongPtrW(window, GCLP_HICON, reinterpret_cast<LONG_PTR>(big));
        SetClassLongPtrW(window, GCLP_HICONSM, reinterpret_cast<LONG_PTR>(small));
    }
    // Several classes may have shared one icon: each goes once. An icon the system
    // shares is refused by DestroyIcon and stays.
    for (HICON icon : previous)
        if (icon != small && icon != big) DestroyIcon(icon);
    lastMade() = {small, big};
}

}  // namespace selk
