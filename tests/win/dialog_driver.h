#pragma once
// Drives a modal dialog from inside its own message loop: a thread timer finds
// the dialog this thread shows and plays one step per tick. A dialog still open
// after the last step is ended with kStillOpen, so a test never hangs.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include <commctrl.h>

#include "config/config_node.h"
#include "skin/theme_loading.h"
#include "text/utf8.h"
#include "ui/controls/control_classes.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk::test {

inline constexpr int kStillOpen = 99;
using PromptStep = std::function<void(HWND dialog)>;

struct PromptDriver {
    std::vector<PromptStep> steps;
    size_t next = 0;
    int idleTicks = 0;
};

inline PromptDriver*& currentDriver() {
    static PromptDriver* driver = nullptr;
    return driver;
}

// The first visible window of this thread with that class name.
inline HWND shownWindowOfClass(const wchar_t* className) {
    struct Search {
        const wchar_t* className;
        HWND found = nullptr;
    } search{className};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM out) -> BOOL {
            auto* s = reinterpret_cast<Search*>(out);
            wchar_t name[16];
            GetClassNameW(window, name, 16);
            if (std::wstring(name) != s->className || !IsWindowVisible(window)) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline HWND shownDialog() { return shownWindowOfClass(L"#32770"); }

inline void CALLBACK driverTick(HWND, UINT, UINT_PTR, DWORD) {
    PromptDriver* driver = currentDriver();
    HWND dialog = shownDialog();
    if (!driver || !dialog) return;
    if (driver->next < driver->steps.size()) {
        driver->steps[driver->next++](dialog);
    } else if (++driver->idleTicks > 5) {
        EndDialog(dialog, kStillOpen);
    }
}

// Runs open() with the steps played inside it; open()'s answer. *played gets the
// number of steps that ran before the dialog closed.
template <typename Open>
auto driveDialog(std::vector<PromptStep> steps, Open open, size_t* played = nullptr) {
    PromptDriver driver{std::move(steps)};
    currentDriver() = &driver;
    const UINT_PTR timer = SetTimer(nullptr, 0, 20, driverTick);
    auto answer = open();
    KillTimer(nullptr, timer);
    currentDriver() = nullptr;
    if (played) *played = driver.next;
    return answer;
}

inline std::string itemText(HWND dialog, int control) {
    wchar_t text[512];
    const int n = GetDlgItemTextW(dialog, control, text, 512);
    return utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(n)));
}

inline std::string windowText(HWND window) {
    wchar_t text[512];
    const int n = GetWindowTextW(window, text, 512);
    return utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text), static_cast<size_t>(n)));
}

inline void typeText(HWND dialog, int control, const std::string& text) {
    const std::u16string wide = utf8ToUtf16(text);
    SetDlgItemTextW(dialog, control, reinterpret_cast<const wchar_t*>(wide.c_str()));
}

inline bool enabled(HWND dialog, int control) { return IsWindowEnabled(GetDlgItem(dialog, control)) != 0; }

// A key as the user presses it, down and up, to the control that would have the
// focus: named, so that a test does not depend on this process being active.
inline void pressKey(HWND control, WPARAM key) {
    PostMessageW(control, WM_KEYDOWN, key, 1);
    PostMessageW(control, WM_KEYUP, key, 0xC0000001);
}

inline void click(HWND dialog, int control) {
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(control, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, control)));
}

// The program's control classes over the built-in skin, as at start-up: the
// dialogs get their texts from the string table.
inline bool installPromptClasses() {
    InitCommonControls();
    LoadLibraryW(L"RICHED20.DLL");
    config().at("options.theme").setValue("builtin");
    if (loadStartupSkin(config()) != StartupSkin::selected) return false;
    loadSkinResources();
    installControlClasses(GetModuleHandleW(nullptr));
    return true;
}

inline void removePromptClasses() {
    restoreControlClasses();
    freeSkinResources();
    freeCurrentSkinArchive();
    config().clear();
}

}  // namespace selk::test
