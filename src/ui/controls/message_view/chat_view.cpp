#include "ui/controls/message_view/chat_view.h"

#include <windowsx.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "config/config_node.h"
#include "text/string_table.h"
#include "text/utf8.h"
#include "ui/controls/chat_pane.h"
#include "ui/controls/message_view/view_accessible.h"
#include "ui/message_table.h"
#include "ui/metrics.h"
#include "ui/skin/skinned_nonclient.h"

namespace selk {
namespace {

constexpr UINT_PTR kRepaintTimer = 1;
constexpr UINT_PTR kDragTimer = 2;
constexpr ULONGLONG kRepaintMs = 16;     // at most one repaint of arriving lines this often
constexpr UINT kDragRepeatMs = 50;
constexpr int kFindNothingString = 25800;
constexpr int kFindWrappedString = 25801;

bool held(int key) { return GetKeyState(key) < 0; }

ChatViewWin32* viewOf(HWND window) { return reinterpret_cast<ChatViewWin32*>(GetWindowLongPtrW(window, 0)); }

bool registerClass(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = sizeof(void*);
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    wc.lpszClassName = kChatViewClass;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

int wheelLines() {
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    return lines == WHEEL_PAGESCROLL ? -1 : static_cast<int>(lines);
}

}  // namespace

ChatViewWin32::ChatViewWin32(const MessageStore& store, AddressOpener openAddress)
    : store_(store),
      openAddress_(std::move(openAddress)),
      model_(store, [this](char16_t first, bool bold, std::span<int16_t, AdvanceTable::kBlockUnits> advances) {
          painter_.fillAdvances(first, bold, advances);
      }),
      findLine_(*this) {
    model_.setFont(painter_.lineHeight(), painter_.fontName());
}

ChatViewWin32::~ChatViewWin32() {
    if (!window_) return;
    SetWindowLongPtrW(window_, 0, 0);
    DestroyWindow(window_);
}

bool ChatViewWin32::create(HWND parent, HINSTANCE instance, const MessageViewOptions& options) {
    if (!registerClass(instance, &ChatViewWin32::procedure)) return false;
    frameElement_ = options.frameElement;
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL;
    if (options.visible) style |= WS_VISIBLE;
    window_ = CreateWindowExW(0, kChatViewClass, L"", style, 0, 0, scale(parent, 352), scale(parent, 384), parent, nullptr, instance, this);
    if (!window_) return false;
    readPresentation();
    updateScrollBar();
    return true;
}

void ChatViewWin32::show(int showCommand) { ShowWindow(window_, showCommand); }

void ChatViewWin32::move(const PaneRect& rect) {
    MoveWindow(window_, rect.left, rect.top, rect.width(), rect.height(), TRUE);
}

void ChatViewWin32::readPresentation() {
    const PrintSettings settings = settings_.read(config(), false, kAllKinds);
    if (settings.face != painter_.face() || windowDpi(window_) != painter_.dpi()) useFace(settings.face);
    model_.setPresentation(ViewPresentation::of(settings, background_));
}

void ChatViewWin32::useFace(std::string_view face) {
    const int lineHeight = painter_.setFace(face, windowDpi(window_));
    model_.setFont(lineHeight, painter_.fontName());
}

void ChatViewWin32::dpiChanged() {
    if (windowDpi(window_) == painter_.dpi()) return;
    useFace(painter_.face());
    layoutFindLine();
    repaintWaiting_ = barWaiting_ = true;
    flush();
}

void ChatViewWin32::clear() {
    readPresentation();
    repaintWaiting_ = barWaiting_ = true;
    flush();
}

void ChatViewWin32::linesAdded() { changed(model_.linesChanged()); }

void ChatViewWin32::showLine(uint64_t number) {
    model_.markLine(number);
    repaintWaiting_ = barWaiting_ = true;
    flush();
}

void ChatViewWin32::setBackground(uint32_t color) {
    if (color == background_) return;
    background_ = color;
    ViewPresentation presentation = model_.presentation();
    presentation.background = color;
    model_.setPresentation(std::move(presentation));
    repaintWaiting_ = true;
    flush();
}

void ChatViewWin32::changed(const ViewUpdate& update) {
    repaintWaiting_ = repaintWaiting_ || update.rowsMoved;
    barWaiting_ = barWaiting_ || update.scrollBarChanged;
    if (!repaintWaiting_ && !barWaiting_) return;
    const ULONGLONG now = GetTickCount64();
    if (now - lastPaint_ >= kRepaintMs) {
        flush();
    } else if (!timerSet_ && window_) {
        timerSet_ = SetTimer(window_, kRepaintTimer, static_cast<UINT>(kRepaintMs), nullptr) != 0;
    }
}

void ChatViewWin32::flush() {
    if (!window_) return;
    if (timerSet_) {
        KillTimer(window_, kRepaintTimer);
        timerSet_ = false;
    }
    lastPaint_ = GetTickCount64();
    if (barWaiting_) updateScrollBar();
    if (repaintWaiting_) {
        repaintWaiting_ = false;
        InvalidateRect(window_, nullptr, FALSE);
        UpdateWindow(window_);
    }
}

void ChatViewWin32::updateScrollBar() {
    barWaiting_ = false;
    const ScrollBarState bar = model_.scrollBar();
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // Always there, so that the width the lines are wrapped at never flips.
    info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
    info.nMin = 0;
    info.nMax = bar.maximum;
    info.nPage = static_cast<UINT>(bar.page);
    info.nPos = bar.position;
    SetScrollInfo(window_, SB_VERT, &info, TRUE);
}

void ChatViewWin32::repaint() {
    repaintWaiting_ = barWaiting_ = true;
    flush();
}

void ChatViewWin32::layoutFindLine() {
    findLine_.place(width_, height_, model_.lineHeight());
    model_.resize(width_, std::max(height_ - findLine_.height(), 0));
}

void ChatViewWin32::find(FindDirection direction) {
    const std::u16string text = findLine_.text();
    if (text.empty()) return;
    const std::optional<FindMatch> match = model_.find(text, direction);
    if (!match) {
        // The mark of an earlier match would read as an answer to this text.
        model_.endFind();
        MessageBeep(MB_OK);
    }
    findLine_.setStatus(!match          ? utf8ToUtf16(loadString(kFindNothingString))
                        : match->wrapped ? utf8ToUtf16(loadString(kFindWrappedString))
                                         : std::u16string());
    repaint();
}

void ChatViewWin32::copyToClipboard(const std::u16string& text) {
    if (text.empty() || !OpenClipboard(window_)) return;
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(char16_t);
    if (HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* locked = GlobalLock(memory)) {
            std::memcpy(locked, text.c_str(), bytes);
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_UNICODETEXT, memory)) GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

// The parent decides where typing goes (the main window: its input line).
void ChatViewWin32::focusParent() {
    if (GetForegroundWindow() == GetAncestor(window_, GA_ROOT)) SetFocus(GetParent(window_));
}

// The keys the view answers, from itself, its find line or the input line.
bool ChatViewWin32::key(WPARAM key) {
    const bool control = held(VK_CONTROL);
    switch (key) {
    case VK_PRIOR: model_.pageUp(); break;
    case VK_NEXT: model_.pageDown(); break;
    case VK_HOME:
        if (!control) return false;
        model_.toTop();
        break;
    case VK_END:
        if (!control) return false;
        model_.toBottom();
        break;
    case 'F':
        if (!control) return false;
        findLine_.open();
        layoutFindLine();
        break;
    case VK_F3:
        if (findLine_.text().empty()) {
            findLine_.open();
            layoutFindLine();
        } else {
            find(held(VK_SHIFT) ? FindDirection::kDown : FindDirection::kUp);
        }
        return true;
    case VK_ESCAPE:
        if (!findLine_.isOpen()) return false;
        findLine_.close();
        model_.endFind();
        layoutFindLine();
        focusParent();
        break;
    default: return false;
    }
    repaint();
    return true;
}

// The client point of the character at index of the WM_GETTEXT text (CR LF
// counted as two), packed as EM_POSFROMCHAR gives it; -1 when its row is not
// wholly in sight.
LRESULT ChatViewWin32::pointOfCharacter(size_t index) {
    ViewLine shown;
    ViewLineBuilder& builder = model_.rows().builder();
    size_t start = 0;
    for (uint64_t line = store_.firstNumber(); line < store_.endNumber(); ++line) {
        builder.build(store_.byNumber(line), shown);
        const size_t end = start + shown.text.size();
        if (index <= end) {
            const TextPoint point{line, static_cast<uint32_t>(index - start)};
            const std::optional<RowPoint> at =
                pointOf(model_.rows(), {model_.topRow(), model_.lineHeight()}, point);
            // Only a whole row is in sight.
            if (!at || at->y < 0 || at->y + model_.lineHeight() > height_ - findLine_.height()) return -1;
            return MAKELONG(static_cast<SHORT>(at->x), static_cast<SHORT>(at->y));
        }
        start = end + 2;
    }
    return -1;
}

struct ChatViewHandlers {
    using View = ChatViewWin32*;

    static Handled onPaint(View view, WPARAM, LPARAM) {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(view->window_, &paint);
        RECT client{0, 0, view->width_, view->height_};
        view->painter_.paint(dc, client, paint.rcPaint, view->background_, view->model_);
        EndPaint(view->window_, &paint);
        return 0;
    }
    static Handled onEraseBackground(View, WPARAM, LPARAM) { return 1; }
    static Handled onPrintClient(View view, WPARAM wParam, LPARAM) {
        RECT client{0, 0, view->width_, view->height_};
        view->painter_.paint(reinterpret_cast<HDC>(wParam), client, client, view->background_, view->model_);
        return 0;
    }

    static Handled onSize(View view, WPARAM wParam, LPARAM lParam) {
        skinNonClient(paneFrameElement(view->window_), view->window_, WM_SIZE, wParam, lParam);
        if (wParam == SIZE_MINIMIZED) return 0;
        view->width_ = LOWORD(lParam);
        view->height_ = HIWORD(lParam);
        view->layoutFindLine();
        view->repaint();
        return 0;
    }
    static Handled onNonClient(View view, UINT message, WPARAM wParam, LPARAM lParam) {
        const SkinBitmap* element = paneFrameElement(view->window_);
        if (!element) return kDefault;
        if (message == WM_NCHITTEST) {
            LRESULT hit = skinNonClient(element, view->window_, message, wParam, lParam);
            return hit == HTCLIENT ? kDefault : Handled(hit);
        }
        // The scroll bar is the system's: the frame goes around it.
        skinNonClient(element, view->window_, message, wParam, lParam);
        return kDefault;
    }
    static Handled onCalcSize(View view, WPARAM wParam, LPARAM lParam) {
        return onNonClient(view, WM_NCCALCSIZE, wParam, lParam);
    }
    static Handled onNcPaint(View view, WPARAM wParam, LPARAM lParam) {
        if (!paneFrameElement(view->window_)) return kDefault;
        LRESULT result = DefWindowProcW(view->window_, WM_NCPAINT, wParam, lParam);
        skinNonClient(paneFrameElement(view->window_), view->window_, WM_NCPAINT, wParam, lParam);
        return result;
    }
    static Handled onHitTest(View view, WPARAM wParam, LPARAM lParam) {
        return onNonClient(view, WM_NCHITTEST, wParam, lParam);
    }

    static Handled onVScroll(View view, WPARAM wParam, LPARAM) {
        MessageViewModel& model = view->model_;
        switch (LOWORD(wParam)) {
        case SB_LINEUP: model.scrollLines(-1); break;
        case SB_LINEDOWN: model.scrollLines(1); break;
        case SB_PAGEUP: model.pageUp(); break;
        case SB_PAGEDOWN: model.pageDown(); break;
        case SB_TOP: model.toTop(); break;
        case SB_BOTTOM: model.toBottom(); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: {
            SCROLLINFO info{};
            info.cbSize = sizeof info;
            info.fMask = SIF_TRACKPOS;
            GetScrollInfo(view->window_, SB_VERT, &info);
            model.thumbTo(info.nTrackPos);
            break;
        }
        default: return 0;
        }
        view->repaint();
        return 0;
    }
    static Handled onWheel(View view, WPARAM wParam, LPARAM) {
        view->wheelRest_ += GET_WHEEL_DELTA_WPARAM(wParam);
        const int notches = view->wheelRest_ / WHEEL_DELTA;
        if (notches == 0) return 0;
        view->wheelRest_ -= notches * WHEEL_DELTA;
        const int lines = wheelLines();
        if (lines < 0) {
            for (int i = 0; i < std::abs(notches); ++i) notches > 0 ? view->model_.pageUp() : view->model_.pageDown();
        } else {
            view->model_.scrollLines(-static_cast<int64_t>(notches) * lines);
        }
        view->repaint();
        return 0;
    }
    static Handled onKeyDown(View view, WPARAM wParam, LPARAM) {
        return view->key(wParam) ? Handled(0) : kDefault;
    }

    static Handled onButtonDown(View view, WPARAM wParam, LPARAM lParam) {
        SetCapture(view->window_);
        view->model_.mouseDown(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), (wParam & MK_SHIFT) != 0);
        SetTimer(view->window_, kDragTimer, kDragRepeatMs, nullptr);
        view->repaint();
        return 0;
    }
    static Handled onMouseMove(View view, WPARAM, LPARAM lParam) {
        if (!view->model_.dragging()) return 0;
        view->model_.mouseMove(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        view->repaint();
        return 0;
    }
    static Handled onButtonUp(View view, WPARAM, LPARAM) {
        if (!view->model_.dragging()) return 0;
        KillTimer(view->window_, kDragTimer);
        const std::u16string text = view->model_.mouseUp();
        if (GetCapture() == view->window_) ReleaseCapture();
        view->copyToClipboard(text);
        view->repaint();
        view->focusParent();
        return 0;
    }
    static Handled onCaptureChanged(View view, WPARAM, LPARAM lParam) {
        if (reinterpret_cast<HWND>(lParam) != view->window_) KillTimer(view->window_, kDragTimer);
        return 0;
    }
    static Handled onDoubleClick(View view, WPARAM, LPARAM lParam) {
        if (std::optional<std::string> address = view->model_.addressAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
            address && view->openAddress_)
            view->openAddress_(*address);
        return 0;
    }
    static Handled onSetCursor(View view, WPARAM, LPARAM lParam) {
        if (LOWORD(lParam) != HTCLIENT) return kDefault;
        POINT at{};
        GetCursorPos(&at);
        ScreenToClient(view->window_, &at);
        if (!view->model_.addressAt(at.x, at.y)) return kDefault;
        SetCursor(LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    static Handled onTimer(View view, WPARAM wParam, LPARAM) {
        if (wParam == kRepaintTimer) {
            view->flush();
        } else if (wParam == kDragTimer && view->model_.dragging()) {
            // The pointer held outside the view scrolls on.
            POINT at{};
            GetCursorPos(&at);
            ScreenToClient(view->window_, &at);
            if (at.y < 0 || at.y >= view->height_) {
                view->model_.mouseMove(at.x, at.y);
                view->repaint();
            }
        }
        return 0;
    }

    static Handled onGetText(View view, WPARAM wParam, LPARAM lParam) {
        if (wParam == 0 || !lParam) return 0;
        const std::u16string text = view->model_.text();
        const size_t copied = std::min<size_t>(text.size(), wParam - 1);
        auto* out = reinterpret_cast<wchar_t*>(lParam);
        std::copy_n(text.data(), copied, out);
        out[copied] = L'\0';
        return static_cast<LRESULT>(copied);
    }
    static Handled onGetTextLength(View view, WPARAM, LPARAM) {
        return static_cast<LRESULT>(view->model_.text().size());
    }
    // The view's text is its lines; nothing sets it.
    static Handled onSetText(View, WPARAM, LPARAM) { return FALSE; }
    static Handled onGetObject(View view, WPARAM wParam, LPARAM lParam) {
        if (static_cast<LONG>(lParam) != OBJID_CLIENT) return kDefault;
        return answerAccessibleObject(view->window_, wParam);
    }
    static Handled onPointOfCharacter(View view, WPARAM wParam, LPARAM) {
        return view->pointOfCharacter(static_cast<size_t>(wParam));
    }
    static Handled onGetDlgCode(View, WPARAM, LPARAM) { return DLGC_WANTARROWS; }
    static Handled onDpiChanged(View view, WPARAM, LPARAM) {
        view->dpiChanged();
        return 0;
    }
};

constexpr MessageRow<ChatViewWin32*> kViewHandlers[] = {
    {WM_PAINT, ChatViewHandlers::onPaint},
    {WM_ERASEBKGND, ChatViewHandlers::onEraseBackground},
    {WM_PRINTCLIENT, ChatViewHandlers::onPrintClient},
    {WM_SIZE, ChatViewHandlers::onSize},
    {kDpiChangedAfterParent, ChatViewHandlers::onDpiChanged},
    {WM_NCCALCSIZE, ChatViewHandlers::onCalcSize},
    {WM_NCPAINT, ChatViewHandlers::onNcPaint},
    {WM_NCHITTEST, ChatViewHandlers::onHitTest},
    {WM_VSCROLL, ChatViewHandlers::onVScroll},
    {WM_MOUSEWHEEL, ChatViewHandlers::onWheel},
    {WM_KEYDOWN, ChatViewHandlers::onKeyDown},
    {WM_LBUTTONDOWN, ChatViewHandlers::onButtonDown},
    {WM_MOUSEMOVE, ChatViewHandlers::onMouseMove},
    {WM_LBUTTONUP, ChatViewHandlers::onButtonUp},
    {WM_CAPTURECHANGED, ChatViewHandlers::onCaptureChanged},
    {WM_LBUTTONDBLCLK, ChatViewHandlers::onDoubleClick},
    {WM_SETCURSOR, ChatViewHandlers::onSetCursor},
    {WM_TIMER, ChatViewHandlers::onTimer},
    {WM_GETTEXT, ChatViewHandlers::onGetText},
    {WM_GETTEXTLENGTH, ChatViewHandlers::onGetTextLength},
    {WM_SETTEXT, ChatViewHandlers::onSetText},
    {WM_GETOBJECT, ChatViewHandlers::onGetObject},
    {EM_POSFROMCHAR, ChatViewHandlers::onPointOfCharacter},
    {WM_GETDLGCODE, ChatViewHandlers::onGetDlgCode},
};

LRESULT CALLBACK ChatViewWin32::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* view = static_cast<ChatViewWin32*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(window, 0, reinterpret_cast<LONG_PTR>(view));
        // The frame element, as every pane holds it.
        SetWindowLongPtrW(window, GWLP_USERDATA, view->frameElement_);
        view->window_ = window;
    }
    ChatViewWin32* view = viewOf(window);
    if (!view) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetWindowLongPtrW(window, 0, 0);
        view->window_ = nullptr;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return dispatchMessage(kViewHandlers, view, window, message, wParam, lParam, DefWindowProcW);
}

std::unique_ptr<ChatViewWin32> createChatView(HWND parent, HINSTANCE instance, const MessageViewOptions& options,
                                              AddressOpener openAddress) {
    if (!options.store) return nullptr;
    auto view = std::make_unique<ChatViewWin32>(*options.store, std::move(openAddress));
    if (!view->create(parent, instance, options)) return nullptr;
    return view;
}

}  // namespace selk
