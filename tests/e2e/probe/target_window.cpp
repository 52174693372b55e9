/*
 * Finds windows by enumerating them and testing each against a class name and the executable of
 * its owning process. The top-level search stops at the first match, and waiting is that same
 * search repeated with a pause of 50 ms until the wanted state is seen or the time is up. The
 * search for a control goes by id and visibility instead, and covers every level below the window.
 */
#include "target_window.h"

namespace probe {
namespace {

std::wstring imageOf(HWND window) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    // An empty path, here or when the query below fails, matches no target that names an
    // executable.
    if (!process) return {};
    wchar_t path[MAX_PATH * 4];
    DWORD size = ARRAYSIZE(path);
    std::wstring image;
    if (QueryFullProcessImageNameW(process, 0, path, &size)) image.assign(path, size);
    CloseHandle(process);
    return image;
}

bool sameClass(HWND window, const std::wstring& name) {
    wchar_t found[256];
    int n = GetClassNameW(window, found, ARRAYSIZE(found));
    return n > 0 && CompareStringOrdinal(found, n, name.c_str(), static_cast<int>(name.size()), TRUE) == CSTR_EQUAL;
}

bool belongsTo(HWND window, const Target& target) {
    if (target.exePath == L"*") return true;
    std::wstring image = imageOf(window);
    return CompareStringOrdinal(image.c_str(), static_cast<int>(image.size()), target.exePath.c_str(),
                                static_cast<int>(target.exePath.size()), TRUE) == CSTR_EQUAL;
}

struct Search {
    const Target* target;
    HWND found;
};

BOOL CALLBACK visit(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (isTarget(window, *search->target)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

bool isTarget(HWND window, const Target& target) {
    // The class is tested first, so a process is opened only for a window whose class already
    // matches.
    return sameClass(window, target.windowClass) && belongsTo(window, target);
}

HWND findTarget(const Target& target) {
    Search search{&target, nullptr};
    EnumWindows(visit, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

bool waitForTarget(const Target& target, DWORD timeoutMs, bool gone, HWND* found) {
    DWORD start = GetTickCount();
    for (;;) {
        HWND window = findTarget(target);
        *found = window;
        if (gone ? window == nullptr : window && IsWindowVisible(window)) return true;
        // Checked after a search, so a timeout of 0 still looks once. The unsigned difference
        // stays right when the tick count wraps.
        if (GetTickCount() - start >= timeoutMs) return false;
        Sleep(50);
    }
}

HWND shownDescendant(HWND window, int id) {
    struct Search {
        int id;
        HWND found = nullptr;
    } search{id};
    EnumChildWindows(
        window,
        [](HWND child, LPARAM param) -> BOOL {
            auto* s = reinterpret_cast<Search*>(param);
            if (GetDlgCtrlID(child) != s->id || !IsWindowVisible(child)) return TRUE;
            s->found = child;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace probe
