#include "ui/message_view_win32.h"

#include <richedit.h>

#include <string>

#include "platform/win32/wide.h"
#include "ui/message_view_win32_pane.h"

namespace selk {
namespace {

constexpr size_t kFaceLimit = 31;   // bytes of skin.message.font taken

// A view that is only appended to would stop at the control's default limit of
// 32767 characters.
constexpr LPARAM kTextLimit = 0x7FFFFFFE;

}  // namespace

MessageViewWin32::~MessageViewWin32() {
    if (window_) DestroyWindow(window_);
}

void MessageViewWin32::show(int showCommand) { ShowWindow(window_, showCommand); }

void MessageViewWin32::move(const PaneRect& rect) {
    MoveWindow(window_, rect.left, rect.top, rect.width(), rect.height(), TRUE);
}

void MessageViewWin32::clear() {
    if (unicode_) SetWindowTextW(window_, L"");
    else SetWindowTextA(window_, "");
    applied_ = false;
}

// Taken with the next insertion: each message to the rich edit control costs, and
// a printed line is several insertions.
void MessageViewWin32::setFormat(const CharFormat& format) {
    std::string_view face = format.face.substr(0, std::min(format.face.size(), kFaceLimit));
    std::wstring wideFace = widen(face);
    if (formatted_ && format.color == color_ && wideFace == face_) return;
    color_ = format.color;
    face_ = std::move(wideFace);
    formatted_ = true;
    applied_ = false;
}

// Colour and no italic, plus the face when one is set; applied to the empty
// selection at the end, so the next insertion takes it.
void MessageViewWin32::applyFormat() {
    if (!formatted_) return;
    if (unicode_) {
        CHARFORMATW cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_COLOR | CFM_ITALIC;
        cf.crTextColor = color_;
        if (!face_.empty()) {
            cf.dwMask |= CFM_FACE;
            lstrcpynW(cf.szFaceName, face_.c_str(), LF_FACESIZE);
        }
        SendMessageW(window_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    } else {
        CHARFORMATA cf{};
        cf.cbSize = sizeof cf;
        cf.dwMask = CFM_COLOR | CFM_ITALIC;
        cf.crTextColor = color_;
        if (!face_.empty()) {
            cf.dwMask |= CFM_FACE;
            WideCharToMultiByte(CP_ACP, 0, face_.c_str(), -1, cf.szFaceName, LF_FACESIZE, nullptr, nullptr);
            cf.szFaceName[LF_FACESIZE - 1] = '\0';
        }
        SendMessageA(window_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
    }
}

void MessageViewWin32::append(std::u16string_view text) {
    SendMessageW(window_, EM_SETSEL, static_cast<WPARAM>(-1), -1);
    // Text inserted at the end takes the format of the text before it, so an
    // unchanged format needs no message.
    if (!applied_) {
        applyFormat();
        applied_ = true;
    }
    if (unicode_) {
        std::wstring wide(text.begin(), text.end());
        SendMessageW(window_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(wide.c_str()));
    } else {
        std::string ansi;
        if (!text.empty()) {
            auto* in = reinterpret_cast<const wchar_t*>(text.data());
            int n = WideCharToMultiByte(CP_ACP, 0, in, static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
            ansi.resize(static_cast<size_t>(n));
            WideCharToMultiByte(CP_ACP, 0, in, static_cast<int>(text.size()), ansi.data(), n, nullptr, nullptr);
        }
        SendMessageA(window_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(ansi.c_str()));
    }
    SendMessageW(window_, EM_SCROLLCARET, 0, 0);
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
    attachPaneProcedure(window, options.frameElement);
    SendMessageW(window, EM_SETEVENTMASK, 0, ENM_MOUSEEVENTS | ENM_SELCHANGE);
    return std::make_unique<MessageViewWin32>(window, unicode);
}

}  // namespace selk
