#include "ui/controls/message_view_win32.h"

#include <richedit.h>
#include <windowsx.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "platform/win32/wide.h"
#include "portable_ui/address_word.h"
#include "portable_ui/stray_marks.h"

namespace selk {
namespace {

constexpr size_t kFaceLimit = 31;   // bytes of skin.message.font taken

// A view that is only appended to would stop at the control's default limit of
// 32767 characters.
constexpr LPARAM kTextLimit = 0x7FFFFFFE;

struct StreamSource {
    const std::string* bytes;
    size_t offset = 0;
};

DWORD CALLBACK readStream(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* taken) {
    auto* source = reinterpret_cast<StreamSource*>(cookie);
    size_t n = std::min(static_cast<size_t>(std::max<LONG>(size, 0)), source->bytes->size() - source->offset);
    std::copy_n(source->bytes->data() + source->offset, n, buffer);
    source->offset += n;
    *taken = static_cast<LONG>(n);
    return 0;
}

// The ANSI view shows what the ANSI code page can carry of the text, as its
// ANSI insertions always did.
std::u16string throughAnsi(std::u16string_view text) {
    std::wstring back =
        widen(narrow(std::wstring_view(reinterpret_cast<const wchar_t*>(text.data()), text.size()), CP_ACP), CP_ACP);
    return std::u16string(back.begin(), back.end());
}

LONG textLength(HWND view) {
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
    return static_cast<LONG>(SendMessageW(view, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0));
}

}  // namespace

MessageViewWin32::MessageViewWin32(HWND window, bool unicode, AddressOpener openAddress)
    : window_(window), unicode_(unicode), openAddress_(std::move(openAddress)) {
    setPaneOwner(window_, this);
}

MessageViewWin32::~MessageViewWin32() {
    if (!window_) return;
    setPaneOwner(window_, nullptr);
    DestroyWindow(window_);
}

void MessageViewWin32::show(int showCommand) { ShowWindow(window_, showCommand); }

void MessageViewWin32::move(const PaneRect& rect) {
    MoveWindow(window_, rect.left, rect.top, rect.width(), rect.height(), TRUE);
}

void MessageViewWin32::clear() {
    waiting_.clear();
    hasLines_ = false;
    if (unicode_) SetWindowTextW(window_, L"");
    else SetWindowTextA(window_, "");
}

void MessageViewWin32::appendLine(std::span<const TextRun> runs) {
    // The mark that ends the line before goes in with that line's last colour and
    // face: an empty line is as high as the face of its mark.
    if (hasLines_) append(u"\r");
    hasLines_ = true;
    for (const TextRun& run : runs) {
        color_ = run.color;
        face_ = widen(run.face.substr(0, std::min(run.face.size(), kFaceLimit)));
        append(run.text);
    }
}

void MessageViewWin32::append(std::u16string_view text) {
    if (text.empty()) return;
    // Text in another face goes in on its own.
    if (!waiting_.empty() && !face_.empty() && face_ != waitingFace_) flush();
    if (waiting_.empty()) waitingFace_ = face_;
    std::u16string piece = unicode_ ? std::u16string(text) : throughAnsi(text);
    anchorStrayMarks(piece);
    appendRun(waiting_, color_, piece);
    if (!flushPosted_ && PostMessageW(window_, kPaneFlushMessage, 0, 0)) flushPosted_ = true;
}

void MessageViewWin32::flush() {
    flushPosted_ = false;
    if (waiting_.empty() || flushing_) return;
    flushing_ = true;
    // Drawn once, after the whole insertion. Turning drawing back on shows the
    // window, so a hidden view is left as it is: it is not drawn anyway.
    const bool shown = (GetWindowLongW(window_, GWL_STYLE) & WS_VISIBLE) != 0;
    if (shown) SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    insertWaiting(waitingFace_);
    if (shown) {
        SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
        InvalidateRect(window_, nullptr, TRUE);
    }
    SendMessageW(window_, EM_SCROLLCARET, 0, 0);
    flushing_ = false;
}

// The end of the view takes colour, no italic and the face, so that the inserted
// text, which names no font, goes in with them.
void MessageViewWin32::applyFace(const std::wstring& face, COLORREF color) {
    CHARFORMATW cf{};
    cf.cbSize = sizeof cf;
    cf.dwMask = CFM_COLOR | CFM_ITALIC;
    cf.crTextColor = color;
    if (!face.empty()) {
        cf.dwMask |= CFM_FACE;
        lstrcpynW(cf.szFaceName, face.c_str(), LF_FACESIZE);
    }
    SendMessageW(window_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
}

void MessageViewWin32::insertWaiting(const std::wstring& face) {
    std::vector<ColorRun> runs;
    runs.swap(waiting_);
    std::string rich = richTextOf(runs);
    SendMessageW(window_, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    applyFace(face, runs.front().color);
    StreamSource source{&rich};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = readStream;
    SendMessageW(window_, EM_STREAMIN, SF_RTF | SFF_SELECTION, reinterpret_cast<LPARAM>(&stream));
}

bool MessageViewWin32::takeMessage(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    switch (message) {
    case WM_LBUTTONUP: onButtonUp(); return false;
    case WM_LBUTTONDBLCLK: result = 0; return onDoubleClick(lParam);
    default: return false;
    }
}

// The control still takes the release afterwards, and ends its own selecting.
void MessageViewWin32::onButtonUp() {
    SendMessageW(window_, WM_COPY, 0, 0);
    CHARRANGE selection{};
    SendMessageW(window_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    if (selection.cpMin != selection.cpMax) {
        LONG end = textLength(window_);
        CHARRANGE collapsed{end, end};
        SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&collapsed));
    }
    // The parent decides where typing goes (the main window: its input line).
    if (GetForegroundWindow() == GetAncestor(window_, GA_ROOT)) SetFocus(GetParent(window_));
}

// The characters [from, to) of the view, as UTF-16.
std::wstring MessageViewWin32::range(LONG from, LONG to) const {
    if (unicode_) {
        std::wstring text(static_cast<size_t>(to - from) + 1, L'\0');
        TEXTRANGEW range{{from, to}, text.data()};
        text.resize(static_cast<size_t>(SendMessageW(window_, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
        return text;
    }
    std::string ansi(static_cast<size_t>(to - from) * 2 + 1, '\0');
    TEXTRANGEA range{{from, to}, ansi.data()};
    ansi.resize(static_cast<size_t>(SendMessageA(window_, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range))));
    return widen(ansi, CP_ACP);
}

// true when a word is under the pointer: the control then does not select it.
bool MessageViewWin32::onDoubleClick(LPARAM point) {
    POINTL at{GET_X_LPARAM(point), GET_Y_LPARAM(point)};
    LONG under = static_cast<LONG>(SendMessageW(window_, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&at)));
    if (under < 0) return false;
    LONG from = std::max<LONG>(under - kAddressReach, 0);
    LONG to = std::min<LONG>(under + kAddressReach, textLength(window_));
    if (to <= under) return false;
    std::wstring around = range(from, to);
    size_t before = std::min<size_t>(static_cast<size_t>(under - from), around.size());
    std::string text = narrow(around);
    size_t at8 = narrow(std::wstring_view(around).substr(0, before)).size();
    std::optional<std::string> word = wordAt(text, at8);
    if (!word) return false;
    if (std::optional<std::string> address = addressOfWord(*word); address && openAddress_) openAddress_(*address);
    return true;
}

void MessageViewWin32::setBackground(uint32_t color) {
    SendMessageW(window_, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(color));
}

std::unique_ptr<MessageViewWin32> createMessageViewWin32(HWND parent, HINSTANCE instance,
                                                         const MessageViewOptions& options, bool unicode,
                                                         AddressOpener openAddress) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_NOHIDESEL |
                  ES_READONLY | ES_WANTRETURN;
    if (options.visible) style |= WS_VISIBLE;
    HWND window = unicode ? CreateWindowExW(0, L"RichEdit20W", L"", style, 0, 0, 352, 384, parent, nullptr,
                                            instance, nullptr)
                          : CreateWindowExA(0, "RichEdit20A", "", style, 0, 0, 352, 384, parent, nullptr,
                                            instance, nullptr);
    if (!window) return nullptr;
    SendMessageW(window, EM_EXLIMITTEXT, 0, kTextLimit);
    // Nothing here is ever undone; an undo record per insertion would only grow.
    SendMessageW(window, EM_SETUNDOLIMIT, 0, 0);
    attachPaneProcedure(window, options.frameElement);
    return std::make_unique<MessageViewWin32>(window, unicode, std::move(openAddress));
}

}  // namespace selk
