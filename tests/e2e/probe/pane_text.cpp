#include "pane_text.h"

#include <vector>

namespace probe {
namespace {

constexpr DWORD kViewTimeoutMs = 10000;

bool isView(HWND window) {
    wchar_t name[64];
    int n = GetClassNameW(window, name, ARRAYSIZE(name));
    return n > 0 && _wcsicmp(name, L"WCVIEW") == 0;
}

std::vector<HWND> views(HWND main, bool visibleOnly) {
    std::vector<HWND> found;
    for (HWND child = GetWindow(main, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (isView(child) && (!visibleOnly || IsWindowVisible(child))) found.push_back(child);
    return found;
}

}  // namespace

std::wstring paneText(HWND view, DWORD timeoutMs, bool* answered) {
    DWORD_PTR length = 0;
    *answered = SendMessageTimeoutW(view, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, timeoutMs, &length) != 0;
    if (!*answered) return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR got = 0;
    *answered = SendMessageTimeoutW(view, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                                    SMTO_NORMAL, timeoutMs, &got) != 0;
    text.resize(*answered ? got : 0);
    return text;
}

HWND findPaneWith(HWND main, const std::wstring& text, LONG* index) {
    for (HWND view : views(main, true)) {
        bool answered = false;
        std::wstring all = paneText(view, kViewTimeoutMs, &answered);
        size_t at = all.find(text);
        if (at == std::wstring::npos) continue;
        *index = static_cast<LONG>(at);
        return view;
    }
    return nullptr;
}

int countPanesWith(HWND main, const std::wstring& text) {
    int count = 0;
    for (HWND view : views(main, false)) {
        bool answered = false;
        if (paneText(view, kViewTimeoutMs, &answered).find(text) != std::wstring::npos) ++count;
    }
    return count;
}

std::wstring allPaneTexts(HWND main, wchar_t between) {
    std::wstring all;
    for (HWND view : views(main, false)) {
        bool answered = false;
        if (!all.empty()) all += between;
        all += paneText(view, kViewTimeoutMs, &answered);
    }
    return all;
}

bool charPoint(HWND view, LONG index, POINT* at) {
    DWORD_PTR packed = 0;
    if (!SendMessageTimeoutW(view, EM_POSFROMCHAR, static_cast<WPARAM>(index), 0, SMTO_NORMAL, kViewTimeoutMs,
                             &packed))
        return false;
    // The top-left corner of the character: a few pixels in and down hits it.
    POINT point{static_cast<SHORT>(LOWORD(packed)) + 3, static_cast<SHORT>(HIWORD(packed)) + 5};
    RECT client{};
    GetClientRect(view, &client);
    if (!PtInRect(&client, point)) return false;
    ClientToScreen(view, &point);
    *at = point;
    return true;
}

bool setClipboardText(const std::wstring& text) {
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (!memory) return false;
    if (void* locked = GlobalLock(memory)) {
        memcpy(locked, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
        GlobalUnlock(memory);
    }
    if (!OpenClipboard(nullptr)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    bool set = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    if (!set) GlobalFree(memory);
    CloseClipboard();
    return set;
}

}  // namespace probe
