#include "ui/controls/message_view_win32.h"

#include <richedit.h>

#include <algorithm>
#include <string>

#include "platform/win32/wide.h"
#include "ui/controls/chat_pane.h"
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

}  // namespace

MessageViewWin32::MessageViewWin32(HWND window, bool unicode) : window_(window), unicode_(unicode) {
    setPanePendingOutput(window_, [](void* view) { static_cast<MessageViewWin32*>(view)->flush(); }, this);
}

MessageViewWin32::~MessageViewWin32() {
    if (!window_) return;
    setPanePendingOutput(window_, nullptr, nullptr);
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

void MessageViewWin32::setBackground(uint32_t color) {
    SendMessageW(window_, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(color));
}

std::unique_ptr<MessageViewWin32> createMessageViewWin32(HWND parent, HINSTANCE instance,
                                                         const MessageViewOptions& options, bool unicode) {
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
    SendMessageW(window, EM_SETEVENTMASK, 0, ENM_MOUSEEVENTS | ENM_SELCHANGE);
    return std::make_unique<MessageViewWin32>(window, unicode);
}

}  // namespace selk
