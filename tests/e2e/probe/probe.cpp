// selkprobe: finds the program's windows, reads them and acts on them for the
// end-to-end tests. It runs under the same Wine prefix (and so the same wineserver
// and desktop) as the program.
//
//   selkprobe <command> <class> <exe-path|*> [arguments]
//
//   wait-window <timeout-ms>   waits for a visible window; prints "<hwnd> <title>"
//   wait-gone <timeout-ms>     waits until the window no longer exists
//   title                      prints the title
//   placement                  prints "show=N normal=L,T,R,B zoomed=Z iconic=I visible=V
//                              screen=W,H"; Wine fills the normal rectangle of another
//                              process's window from its current one
//   close                      posts WM_CLOSE, as the window's close button does
//   close-time <timeout-ms>    posts WM_CLOSE; prints "window=N process=N": the milliseconds
//                              until the window and the process are gone
//   maximize | minimize | restore   sends WM_SYSCOMMAND, as the title buttons do
//   end-session <0|1>          sends WM_QUERYENDSESSION, prints its answer, then
//                              WM_ENDSESSION with the given wParam
//   child-rects <class>        the screen rectangles "L,T,R,B" of the window's visible
//                              direct children of that class, separated by spaces
//   answers <timeout-ms>       sends WM_NULL; prints "answered in N ms", or fails when
//                              the window does not answer in time
//   watch-text <ms> <timeout-ms>  asks for the title (WM_GETTEXT) every 20 ms for that
//                              long; prints "longest=N asked=N unanswered=N"
//   watch-null <ms> <timeout-ms>  the same with WM_NULL
//   switch-times <first> <last> <count>  switches (1304) <count> times between random
//                              windows with ids first..last, each time until painted;
//                              prints "slowest=N median=N switches=N unpainted=N missed=N" in
//                              milliseconds (unpainted: the slowest switch before its painting;
//                              missed: switches after which a walk over every child still
//                              found something shown to paint)
//   key-switch-times <count>   the same for <count> presses of Ctrl+Tab given as keyboard
//                              input (the window must be in front)
//   skin-switch-time <skin>    opens the settings (Alt+S), chooses the skin the skin page's
//                              box names so, presses OK; prints "dialog=N painted=N": the
//                              milliseconds from OK to the dialog gone and to the main
//                              window painted again
//   list-rows <row>            the row count and rows of the list box that holds
//                              that row, one a line
//   pane-point <text>          the screen point "X,Y" inside the first character of text
//                              in a shown message view
//   pane-count <text>          how many message views (shown or hidden) hold text
//   pane-text                  the texts of every message view (CR LF between lines),
//                              a form feed between views
//   set-clipboard <file>       puts the UTF-8 text of the file on the clipboard
//   frame                      prints "window=L,T,R,B client=L,T,R,B work=L,T,R,B
//                              foreground=F visible=V": screen rectangles of the window,
//                              its client area and the work area, and whether the
//                              window is the foreground window
//   tray-icons                 the screen rectangles "L,T,R,B" of the icons of the
//                              notification area that Wine shows in a window of its own
//                              when the display has none (any process), separated by spaces
//   tray-message <mouse-msg>   posts the window's notification-area callback (1297) with
//                              that mouse message, as the shell does for a click on its icon
//   cover <ms> <L,T,R,B> <RRGGBB> <front|back>   shows a plain window of that colour for
//                              ms milliseconds: in front and active, or behind every other
//                              window without taking the activation; prints "ready" once shown
//   wait-titled <timeout-ms> <title>   waits for a visible window of the class with that
//                              title (a dialog or a message box: class #32770); prints
//                              "<hwnd> <text>", text being a message box's text (control 65535)
//   item-text <title> <id>     the text of a control of the window with that title (its
//                              own, else the first shown one on a page inside it)
//   checked <title> <id>       1 when that check box is checked, else 0 (found the same way)
//   press <title> <id>         posts the click of a button (WM_COMMAND id) to that window
//   item-rect <title> <id>     the screen rectangle "L,T,R,B" of the first visible control
//                              with that id under that window (on a page inside it too)
//   end-process                ends the process of the window (a last resort, by its id)
//   process-id                 prints the Windows process id of the window's process
//   store-certificate <pfx> <password>  puts the file's certificate with its key into
//                              the user's personal store; prints its SHA-1 thumbprint
//                              (no window is needed: give any class and "*")
//
// Output is UTF-8, one line. Exit status 0 on success, 1 when the window is not
// there (or did not come or go in time), 2 on a usage error.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <string_view>
#include <vector>

#include "certificate_store.h"
#include "cover_window.h"
#include "pane_text.h"
#include "skin_switch_time.h"
#include "switch_times.h"
#include "platform/window_messages.h"
#include "target_window.h"

namespace {

using probe::shownDescendant;
using probe::Target;

constexpr UINT kSendTimeoutMs = 10000;

void print(std::wstring_view text) {
    std::wstring line(text);
    line += L'\n';
    int n = WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0,
                                nullptr, nullptr);
    std::string bytes(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), bytes.data(), n, nullptr,
                        nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written,
              nullptr);
}

std::wstring titleOf(HWND window) {
    wchar_t text[1024];
    int n = GetWindowTextW(window, text, ARRAYSIZE(text));
    return std::wstring(text, n > 0 ? n : 0);
}

std::wstring handleText(HWND window) {
    wchar_t text[32];
    swprintf(text, ARRAYSIZE(text), L"0x%llx", static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(window)));
    return text;
}

std::wstring rectText(const RECT& r) {
    wchar_t text[80];
    swprintf(text, ARRAYSIZE(text), L"%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
    return text;
}

bool sendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD_PTR* answer) {
    return SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, kSendTimeoutMs, answer) != 0;
}

// One command: the arguments after the target, and the window when it exists.
struct Call {
    const Target& target;
    int argc;
    wchar_t** argv;
};

int notThere() {
    print(L"no window");
    return 1;
}

int waitWindow(const Call& call, bool gone) {
    if (call.argc < 1) return 2;
    HWND window = nullptr;
    if (!probe::waitForTarget(call.target, wcstoul(call.argv[0], nullptr, 10), gone, &window)) {
        print(gone ? L"still there" : L"no window");
        return 1;
    }
    if (!gone) print(handleText(window) + L" " + titleOf(window));
    return 0;
}

int onWaitWindow(const Call& call) { return waitWindow(call, false); }
int onWaitGone(const Call& call) { return waitWindow(call, true); }

int onTitle(const Call& call) {
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    print(titleOf(window));
    return 0;
}

int onPlacement(const Call& call) {
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (!GetWindowPlacement(window, &placement)) return notThere();
    const RECT& r = placement.rcNormalPosition;
    wchar_t text[200];
    swprintf(text, ARRAYSIZE(text), L"show=%u normal=%ld,%ld,%ld,%ld zoomed=%d iconic=%d visible=%d screen=%d,%d",
             placement.showCmd, r.left, r.top, r.right, r.bottom, IsZoomed(window) ? 1 : 0,
             IsIconic(window) ? 1 : 0, IsWindowVisible(window) ? 1 : 0, GetSystemMetrics(SM_CXSCREEN),
             GetSystemMetrics(SM_CYSCREEN));
    print(text);
    return 0;
}

int onClose(const Call& call) {
    HWND window = probe::findTarget(call.target);
    if (!window || !PostMessageW(window, WM_CLOSE, 0, 0)) return notThere();
    return 0;
}

// WM_CLOSE, then how long the window and the process take to go, timed here so
// that the probe's own start under Wine is not in the figure.
int onCloseTime(const Call& call) {
    if (call.argc < 1) return 2;
    const DWORD timeout = static_cast<DWORD>(_wtoi(call.argv[0]));
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process) return notThere();
    LARGE_INTEGER frequency{}, start{}, windowGone{}, processGone{};
    QueryPerformanceFrequency(&frequency);
    QueryPerformanceCounter(&start);
    if (!PostMessageW(window, WM_CLOSE, 0, 0)) {
        CloseHandle(process);
        return notThere();
    }
    const DWORD asked = GetTickCount();
    while (IsWindow(window) && GetTickCount() - asked < timeout) Sleep(1);
    QueryPerformanceCounter(&windowGone);
    const DWORD left = timeout - std::min(timeout, GetTickCount() - asked);
    const bool ended = WaitForSingleObject(process, left) == WAIT_OBJECT_0;
    QueryPerformanceCounter(&processGone);
    CloseHandle(process);
    const double ms = 1000.0 / static_cast<double>(frequency.QuadPart);
    wchar_t line[96];
    swprintf(line, ARRAYSIZE(line), L"window=%.0f process=%.0f",
             ms * static_cast<double>(windowGone.QuadPart - start.QuadPart),
             ms * static_cast<double>(processGone.QuadPart - start.QuadPart));
    print(ended ? line : L"the process was still there after " + std::to_wstring(timeout) + L" ms");
    return ended ? 0 : 1;
}

int sysCommand(const Call& call, WPARAM command) {
    HWND window = probe::findTarget(call.target);
    DWORD_PTR answer = 0;
    if (!window || !sendWithin(window, WM_SYSCOMMAND, command, 0, &answer)) return notThere();
    return 0;
}

int onMaximize(const Call& call) { return sysCommand(call, SC_MAXIMIZE); }
int onMinimize(const Call& call) { return sysCommand(call, SC_MINIMIZE); }
int onRestore(const Call& call) { return sysCommand(call, SC_RESTORE); }

int onEndSession(const Call& call) {
    if (call.argc < 1) return 2;
    HWND window = probe::findTarget(call.target);
    DWORD_PTR answer = 0;
    if (!window || !sendWithin(window, WM_QUERYENDSESSION, 0, 0, &answer)) return notThere();
    print(L"query=" + std::to_wstring(answer));
    // The program may destroy the window while it handles this one, so an answer
    // that does not come back is not a failure of the probe.
    sendWithin(window, WM_ENDSESSION, wcstoul(call.argv[0], nullptr, 10) != 0, 0, &answer);
    return 0;
}

int onChildRects(const Call& call) {
    if (call.argc < 1) return 2;
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    std::wstring out;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[128];
        if (!IsWindowVisible(child) || !GetClassNameW(child, name, ARRAYSIZE(name))) continue;
        if (_wcsicmp(name, call.argv[0]) != 0) continue;
        RECT r{};
        GetWindowRect(child, &r);
        if (!out.empty()) out += L' ';
        out += rectText(r);
    }
    print(out);
    return 0;
}

int onFrame(const Call& call) {
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    RECT outer{}, client{}, work{};
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    print(L"window=" + rectText(outer) + L" client=" + rectText(client) + L" work=" + rectText(work) +
          L" foreground=" + std::to_wstring(GetForegroundWindow() == window ? 1 : 0) +
          L" visible=" + std::to_wstring(IsWindowVisible(window) ? 1 : 0));
    return 0;
}

// Wine's stand-alone notification area holds one child window per icon.
int onTrayIcons(const Call&) {
    HWND tray = FindWindowW(L"__winex11_standalone_tray", nullptr);
    if (!tray) return notThere();
    std::wstring out;
    for (HWND icon = GetWindow(tray, GW_CHILD); icon; icon = GetWindow(icon, GW_HWNDNEXT)) {
        if (!IsWindowVisible(icon)) continue;
        RECT r{};
        GetWindowRect(icon, &r);
        if (!out.empty()) out += L' ';
        out += rectText(r);
    }
    print(out);
    return 0;
}

int onTrayMessage(const Call& call) {
    if (call.argc < 1) return 2;
    HWND window = probe::findTarget(call.target);
    const LPARAM mouse = static_cast<LPARAM>(wcstoul(call.argv[0], nullptr, 0));
    if (!window || !PostMessageW(window, selk::kTrayMessage, 0, mouse)) return notThere();
    return 0;
}

int onCover(const Call& call) {
    if (call.argc < 4) return 2;
    RECT r{};
    if (swscanf(call.argv[1], L"%ld,%ld,%ld,%ld", &r.left, &r.top, &r.right, &r.bottom) != 4) return 2;
    const unsigned long rgb = wcstoul(call.argv[2], nullptr, 16);
    const COLORREF colour = RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    const bool front = wcscmp(call.argv[3], L"front") == 0;
    if (!probe::showCover(r, colour, front, wcstoul(call.argv[0], nullptr, 10), [] { print(L"ready"); }))
        return 1;
    return 0;
}

int onAnswers(const Call& call) {
    if (call.argc < 1) return 2;
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    DWORD start = GetTickCount();
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, wcstoul(call.argv[0], nullptr, 10), &answer)) {
        print(L"no answer");
        return 1;
    }
    print(L"answered in " + std::to_wstring(GetTickCount() - start) + L" ms");
    return 0;
}

// Sends the window one message again and again for a while, each time waiting at
// most the timeout: the longest answer, the number of questions and of those not
// answered in time.
int watchAnswers(const Call& call, UINT message) {
    if (call.argc < 2) return 2;
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    const DWORD during = wcstoul(call.argv[0], nullptr, 10);
    const UINT timeout = wcstoul(call.argv[1], nullptr, 10);
    const DWORD start = GetTickCount();
    DWORD longest = 0;
    int asked = 0, unanswered = 0;
    while (GetTickCount() - start < during && IsWindow(window)) {
        wchar_t text[256];
        DWORD_PTR answer = 0;
        const DWORD sent = GetTickCount();
        const LPARAM lParam = message == WM_GETTEXT ? reinterpret_cast<LPARAM>(text) : 0;
        const WPARAM wParam = message == WM_GETTEXT ? ARRAYSIZE(text) : 0;
        if (!SendMessageTimeoutW(window, message, wParam, lParam, SMTO_NORMAL, timeout, &answer)) ++unanswered;
        longest = std::max(longest, GetTickCount() - sent);
        ++asked;
        Sleep(20);
    }
    print(L"longest=" + std::to_wstring(longest) + L" asked=" + std::to_wstring(asked) + L" unanswered=" +
          std::to_wstring(unanswered));
    return 0;
}

int onWatchText(const Call& call) { return watchAnswers(call, WM_GETTEXT); }
int onWatchNull(const Call& call) { return watchAnswers(call, WM_NULL); }

int switchTimesPrinted(HWND window, const probe::SwitchTimes& times) {
    if (!window) return notThere();
    print(times.line);
    return times.measured ? 0 : 1;
}

int onSwitchTimes(const Call& call) {
    if (call.argc < 3) return 2;
    const int first = _wtoi(call.argv[0]), last = _wtoi(call.argv[1]), count = _wtoi(call.argv[2]);
    if (last < first || count < 1) return 2;
    HWND window = probe::findTarget(call.target);
    return switchTimesPrinted(window, window ? probe::switchTimes(window, first, last, count) : probe::SwitchTimes{});
}

int onKeySwitchTimes(const Call& call) {
    if (call.argc < 1 || _wtoi(call.argv[0]) < 1) return 2;
    HWND window = probe::findTarget(call.target);
    const int count = _wtoi(call.argv[0]);
    return switchTimesPrinted(window, window ? probe::keySwitchTimes(window, count) : probe::SwitchTimes{});
}

// The rows of the main window's list box whose rows include the given text, one
// per line after their count.
int onSkinSwitchTime(const Call& call) {
    if (call.argc < 1) return 2;
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    const probe::SkinSwitchTime time = probe::skinSwitchTime(window, call.argv[0]);
    print(time.line);
    return time.measured ? 0 : 1;
}

int onListRows(const Call& call) {
    if (call.argc < 1) return 2;
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    for (HWND child = FindWindowExW(window, nullptr, L"ListBox", nullptr); child;
         child = FindWindowExW(window, child, L"ListBox", nullptr)) {
        const int count = static_cast<int>(SendMessageW(child, LB_GETCOUNT, 0, 0));
        std::wstring rows;
        bool found = false;
        for (int i = 0; i < count; ++i) {
            // The skinned list answers in UTF-8; three bytes a unit always hold it.
            const LRESULT units = SendMessageW(child, LB_GETTEXTLEN, i, 0);
            if (units < 0) continue;
            std::string bytes(static_cast<size_t>(units) * 3 + 4, '\0');
            SendMessageW(child, LB_GETTEXT, i, reinterpret_cast<LPARAM>(bytes.data()));
            bytes.resize(strnlen(bytes.c_str(), bytes.size()));
            std::wstring row(bytes.begin(), bytes.end());
            found = found || row == call.argv[0];
            rows += L"\n" + row;
        }
        if (found) {
            print(std::to_wstring(count) + rows);
            return 0;
        }
    }
    print(L"no list with that row");
    return 1;
}

int onPanePoint(const Call& call) {
    if (call.argc < 1) return 2;
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    LONG index = 0;
    HWND view = probe::findPaneWith(window, call.argv[0], &index);
    POINT at{};
    if (!view || !probe::charPoint(view, index, &at)) {
        print(L"not shown");
        return 1;
    }
    print(std::to_wstring(at.x) + L"," + std::to_wstring(at.y));
    return 0;
}

int onPaneCount(const Call& call) {
    if (call.argc < 1) return 2;
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    print(std::to_wstring(probe::countPanesWith(window, call.argv[0])));
    return 0;
}

int onPaneText(const Call& call) {
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    print(probe::allPaneTexts(window, L'\f'));
    return 0;
}

int onSetClipboard(const Call& call) {
    if (call.argc < 1) return 2;
    HANDLE file = CreateFileW(call.argv[0], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        print(L"no file");
        return 1;
    }
    std::string bytes(GetFileSize(file, nullptr), '\0');
    DWORD read = 0;
    ReadFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    CloseHandle(file);
    int n = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(read), nullptr, 0);
    std::wstring text(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, bytes.data(), static_cast<int>(read), text.data(), n);
    if (!probe::setClipboardText(text)) {
        print(L"clipboard refused");
        return 1;
    }
    return 0;
}

int onStoreCertificate(const Call& call) {
    if (call.argc < 2) return 2;
    std::wstring thumbprint = probe::storeCertificate(call.argv[0], call.argv[1]);
    if (thumbprint.empty()) {
        print(L"not stored");
        return 1;
    }
    print(thumbprint);
    return 0;
}

// The window of the target with that title, or nullptr.
HWND titledWindow(const Call& call, const wchar_t* title, DWORD timeoutMs) {
    const DWORD start = GetTickCount();
    for (;;) {
        struct Search {
            const Call* call;
            const wchar_t* title;
            HWND found = nullptr;
        } search{&call, title};
        EnumWindows(
            [](HWND window, LPARAM param) -> BOOL {
                auto* s = reinterpret_cast<Search*>(param);
                if (!IsWindowVisible(window) || titleOf(window) != s->title) return TRUE;
                if (!probe::isTarget(window, s->call->target)) return TRUE;
                s->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        if (search.found || GetTickCount() - start >= timeoutMs) return search.found;
        Sleep(50);
    }
}

// The window's own control with that id, else the first shown one on a page inside it.
HWND itemOf(HWND window, int id) {
    HWND item = GetDlgItem(window, id);
    return item ? item : shownDescendant(window, id);
}

std::wstring itemTextOf(HWND window, int id) {
    wchar_t text[2048];
    HWND item = itemOf(window, id);
    const LRESULT n = item ? SendMessageW(item, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text)) : 0;
    return std::wstring(text, n > 0 ? static_cast<size_t>(n) : 0);
}

int onWaitTitled(const Call& call) {
    if (call.argc < 2) return 2;
    HWND window = titledWindow(call, call.argv[1], wcstoul(call.argv[0], nullptr, 10));
    if (!window) return notThere();
    print(handleText(window) + L" " + itemTextOf(window, 0xFFFF));
    return 0;
}

int onItemText(const Call& call) {
    if (call.argc < 2) return 2;
    HWND window = titledWindow(call, call.argv[0], 0);
    if (!window) return notThere();
    print(itemTextOf(window, static_cast<int>(wcstol(call.argv[1], nullptr, 10))));
    return 0;
}

int onChecked(const Call& call) {
    if (call.argc < 2) return 2;
    HWND window = titledWindow(call, call.argv[0], 0);
    if (!window) return notThere();
    HWND item = itemOf(window, static_cast<int>(wcstol(call.argv[1], nullptr, 10)));
    print(item && SendMessageW(item, BM_GETCHECK, 0, 0) == BST_CHECKED ? L"1" : L"0");
    return 0;
}

int onPress(const Call& call) {
    if (call.argc < 2) return 2;
    HWND window = titledWindow(call, call.argv[0], 0);
    const int id = static_cast<int>(wcstol(call.argv[1], nullptr, 10));
    if (!window || !PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                                 reinterpret_cast<LPARAM>(GetDlgItem(window, id))))
        return notThere();
    return 0;
}

int onItemRect(const Call& call) {
    if (call.argc < 2) return 2;
    HWND window = titledWindow(call, call.argv[0], 0);
    HWND item = window ? shownDescendant(window, static_cast<int>(wcstol(call.argv[1], nullptr, 10))) : nullptr;
    if (!item) return notThere();
    RECT r{};
    GetWindowRect(item, &r);
    print(rectText(r));
    return 0;
}

int onEndProcess(const Call& call) {
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_TERMINATE, FALSE, pid);
    if (!process) return notThere();
    const BOOL ended = TerminateProcess(process, 1);
    CloseHandle(process);
    return ended ? 0 : 1;
}

int onProcessId(const Call& call) {
    HWND window = probe::findTarget(call.target);
    if (!window) return notThere();
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    print(std::to_wstring(pid));
    return 0;
}

struct Command {
    const wchar_t* name;
    int (*run)(const Call&);
};

constexpr Command kCommands[] = {
    {L"wait-window", onWaitWindow}, {L"wait-gone", onWaitGone},   {L"title", onTitle},
    {L"placement", onPlacement},    {L"close", onClose}, {L"close-time", onCloseTime},          {L"maximize", onMaximize},
    {L"minimize", onMinimize},      {L"restore", onRestore},      {L"end-session", onEndSession},
    {L"child-rects", onChildRects}, {L"frame", onFrame},          {L"tray-icons", onTrayIcons},
    {L"tray-message", onTrayMessage}, {L"cover", onCover},
    {L"answers", onAnswers},        {L"watch-text", onWatchText}, {L"watch-null", onWatchNull},
    {L"switch-times", onSwitchTimes}, {L"key-switch-times", onKeySwitchTimes},
    {L"skin-switch-time", onSkinSwitchTime}, {L"list-rows", onListRows},
    {L"pane-point", onPanePoint}, {L"pane-count", onPaneCount},
    {L"pane-text", onPaneText},
    {L"set-clipboard", onSetClipboard},
    {L"wait-titled", onWaitTitled},  {L"item-text", onItemText},   {L"checked", onChecked},
    {L"press", onPress},            {L"item-rect", onItemRect},   {L"end-process", onEndProcess},
    {L"process-id", onProcessId},
    {L"store-certificate", onStoreCertificate},
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        print(L"usage: selkprobe <command> <class> <exe-path|*> [arguments]");
        return 2;
    }
    Target target{argv[2], argv[3]};
    for (const Command& command : kCommands) {
        if (wcscmp(command.name, argv[1]) == 0) {
            int status = command.run(Call{target, argc - 4, argv + 4});
            if (status == 2) print(L"missing argument");
            return status;
        }
    }
    print(L"unknown command");
    return 2;
}
