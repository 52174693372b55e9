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
//   maximize | minimize | restore   sends WM_SYSCOMMAND, as the title buttons do
//   end-session <0|1>          sends WM_QUERYENDSESSION, prints its answer, then
//                              WM_ENDSESSION with the given wParam
//   child-rects <class>        the screen rectangles "L,T,R,B" of the window's visible
//                              direct children of that class, separated by spaces
//
// Output is UTF-8, one line. Exit status 0 on success, 1 when the window is not
// there (or did not come or go in time), 2 on a usage error.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>
#include <string_view>

#include "target_window.h"

namespace {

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
    WINDOWPLACEMENT placement{sizeof placement};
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
        wchar_t text[80];
        swprintf(text, ARRAYSIZE(text), L"%ld,%ld,%ld,%ld", r.left, r.top, r.right, r.bottom);
        if (!out.empty()) out += L' ';
        out += text;
    }
    print(out);
    return 0;
}

struct Command {
    const wchar_t* name;
    int (*run)(const Call&);
};

constexpr Command kCommands[] = {
    {L"wait-window", onWaitWindow}, {L"wait-gone", onWaitGone},   {L"title", onTitle},
    {L"placement", onPlacement},    {L"close", onClose},          {L"maximize", onMaximize},
    {L"minimize", onMinimize},      {L"restore", onRestore},      {L"end-session", onEndSession},
    {L"child-rects", onChildRects},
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
