/*
 * Drives the program's settings dialog through window messages, then times how long the screen
 * takes to settle after OK. A command posted to the main window opens the dialog, selections in
 * the page list and the skin box are each followed by the notification their parent expects, and
 * only then does the clock start. Both figures count from that one start, so the repaint figure
 * includes the closing of the dialog. A window or skin that is not found ends the run with a line
 * naming it.
 */
#include "skin_switch_time.h"

#include <cwchar>

#include "portable_ui/input/accelerators.h"
#include "switch_times.h"
#include "target_window.h"
#include "ui/dialogs/settings/settings_messages.h"

namespace probe {
namespace {

constexpr DWORD kBoundMs = 10000;
constexpr int kSkinBox = 20528;
constexpr int kSkinPageRow = 0;   // the skin page heads the page list

HWND dialogOf(DWORD process) {
    struct Search {
        DWORD process;
        HWND found = nullptr;
    } search{process};
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            wchar_t name[16];
            DWORD owner = 0;
            GetWindowThreadProcessId(window, &owner);
            // #32770 is the system's window class for dialogs. A class name longer than 15
            // characters is cut to fit the buffer and still cannot match.
            if (owner != s->process || !IsWindowVisible(window) || !GetClassNameW(window, name, ARRAYSIZE(name)) ||
                wcscmp(name, L"#32770") != 0)
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

template <typename Found>
auto within(DWORD ms, Found find) {
    const DWORD start = GetTickCount();
    auto found = find();
    // Unsigned subtraction keeps the elapsed time right when the tick count wraps to zero. The
    // search runs once even for a bound of 0, and after a timeout its last empty result goes back
    // to the caller.
    while (!found && GetTickCount() - start < ms) {
        Sleep(10);
        found = find();
    }
    return found;
}

std::wstring textOf(HWND control) {
    wchar_t text[256];
    DWORD_PTR n = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text), SMTO_NORMAL,
                             kBoundMs, &n))
        return {};
    // The answer to WM_GETTEXT is the number of characters copied without the terminator, so it is
    // the length of the string.
    return std::wstring(text, n);
}

void notify(HWND control, int id, WORD code) {
    // LB_SETCURSEL and CB_SETCURSEL raise no notification themselves, so without this message the
    // dialog would not learn of the choice.
    SendMessageW(GetParent(control), WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

// Empty when chosen, else the names the box offers.
std::wstring choose(HWND box, const std::wstring& skin) {
    const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
    std::wstring offered;
    for (LRESULT i = 0; i < count; ++i) {
        SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
        notify(box, kSkinBox, CBN_SELCHANGE);
        // The name is read back from the box once its row is selected, so each row before the
        // wanted one is selected and notified on the way.
        const std::wstring name = textOf(box);
        if (name == skin) return {};
        offered += L" '" + name + L"'";
    }
    return offered.empty() ? L" nothing" : offered;
}

double since(const LARGE_INTEGER& start) {
    LARGE_INTEGER now{}, frequency{};
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

}  // namespace

SkinSwitchTime skinSwitchTime(HWND mainWindow, const std::wstring& skin) {
    DWORD process = 0;
    GetWindowThreadProcessId(mainWindow, &process);
    // Posted, since a sent message would not return while its handler ran a modal dialog. The high
    // word 1 marks the command as coming from an accelerator.
    PostMessageW(mainWindow, WM_COMMAND, MAKEWPARAM(selk::kAltSCommand, 1), 0);
    HWND dialog = within(kBoundMs, [&] { return dialogOf(process); });
    if (!dialog) return {false, L"Alt+S opened no settings dialog"};
    HWND pages = GetDlgItem(dialog, selk::kPageList);
    if (!pages) return {false, L"the dialog has no page list"};
    SendMessageW(pages, LB_SETCURSEL, kSkinPageRow, 0);
    notify(pages, selk::kPageList, LBN_SELCHANGE);
    HWND box = within(kBoundMs, [&] { return shownDescendant(dialog, kSkinBox); });
    if (!box) return {false, L"no skin box on the first page"};
    if (const std::wstring offered = choose(box, skin); !offered.empty())
        return {false, L"the skin box offers no '" + skin + L"', only" + offered};
    // The program idle and drawn before OK.
    within(kBoundMs, [&] { return painted(mainWindow) && painted(dialog); });
    DWORD_PTR answer = 0;
    SendMessageTimeoutW(mainWindow, WM_NULL, 0, 0, SMTO_NORMAL, kBoundMs, &answer);

    LARGE_INTEGER start{};
    QueryPerformanceCounter(&start);
    PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    if (!within(kBoundMs, [&] { return !IsWindow(dialog); })) return {false, L"OK did not close the dialog"};
    const double gone = since(start);
    if (!within(kBoundMs, [&] { return painted(mainWindow); })) return {false, L"the main window was not painted"};
    // The last WM_PAINT returned (BeginPaint empties the update region first).
    SendMessageTimeoutW(mainWindow, WM_NULL, 0, 0, SMTO_NORMAL, kBoundMs, &answer);
    wchar_t line[80];
    // With the dialog gone after 120.4 ms and the window painted after 180.2 ms, the line reads
    // dialog=120 painted=180.
    swprintf(line, ARRAYSIZE(line), L"dialog=%.0f painted=%.0f", gone, since(start));
    return {true, line};
}

}  // namespace probe
