#include "ui/controls/chat_pane.h"

#include "chat/window_kinds.h"
#include "ui/skin/skin_resources_win32.h"
#include "ui/skin/skinned_nonclient.h"

namespace selk {
namespace {

constexpr wchar_t kBaseProcedure[] = L"selk.pane.base";
constexpr wchar_t kOwner[] = L"selk.pane.owner";

// Messages that come often and neither read nor draw the text.
bool leavesOutputWaiting(UINT message) {
    switch (message) {
    case WM_NCHITTEST:
    case WM_SETCURSOR:
    case WM_MOUSEMOVE:
    case WM_NCMOUSEMOVE:
    case WM_TIMER:
        return true;
    default: return false;
    }
}

PaneOwner* ownerOf(HWND pane) { return static_cast<PaneOwner*>(GetPropW(pane, kOwner)); }

// true when the message was the flush request itself.
bool flushWaitingOutput(HWND pane, UINT message) {
    if (message != kPaneFlushMessage && leavesOutputWaiting(message)) return false;
    if (PaneOwner* owner = ownerOf(pane)) owner->flushOutput();
    return message == kPaneFlushMessage;
}

LRESULT CALLBACK paneProc(HWND pane, UINT message, WPARAM wParam, LPARAM lParam) {
    auto base = reinterpret_cast<WNDPROC>(GetPropW(pane, kBaseProcedure));
    if (!base) return DefWindowProcW(pane, message, wParam, lParam);
    if (flushWaitingOutput(pane, message)) return 0;
    switch (message) {
    case WM_SIZE:
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        if (const SkinBitmap* element = paneFrameElement(pane))
            skinNonClient(element, pane, message, wParam, lParam);
        break;
    case WM_NCHITTEST:
        if (const SkinBitmap* element = paneFrameElement(pane)) {
            LRESULT hit = skinNonClient(element, pane, message, wParam, lParam);
            if (hit != HTCLIENT) return hit;
        }
        break;
    case WM_NCDESTROY: {
        // The control's own procedure runs last; the property goes before it.
        RemovePropW(pane, kBaseProcedure);
        RemovePropW(pane, kOwner);
        SetWindowLongPtrW(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(base));
        return CallWindowProcW(base, pane, message, wParam, lParam);
    }
    default: break;
    }
    if (PaneOwner* owner = ownerOf(pane)) {
        LRESULT result = 0;
        if (owner->takeMessage(message, wParam, lParam, result)) return result;
    }
    return CallWindowProcW(base, pane, message, wParam, lParam);
}

}  // namespace

bool attachPaneProcedure(HWND pane, LONG_PTR frameElement) {
    SetWindowLongPtrW(pane, GWLP_USERDATA, frameElement);
    auto base = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(pane, GWLP_WNDPROC));
    if (!base || !SetPropW(pane, kBaseProcedure, reinterpret_cast<HANDLE>(base))) return false;
    SetWindowLongPtrW(pane, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&paneProc));
    return true;
}

const SkinBitmap* paneFrameElement(HWND pane) {
    const std::string_view name = paneFrameElementName(GetWindowLongPtrW(pane, GWLP_USERDATA));
    if (name.empty()) return nullptr;
    const SkinBitmap* element = skinBitmap(name);
    // An element that is not loaded draws nothing: the control keeps its own frame.
    return element && element->loaded ? element : nullptr;
}

void setPaneOwner(HWND pane, PaneOwner* owner) {
    if (owner) SetPropW(pane, kOwner, static_cast<HANDLE>(owner));
    else RemovePropW(pane, kOwner);
}

}  // namespace selk
