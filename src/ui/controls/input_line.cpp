#include "ui/controls/input_line.h"

#include <richedit.h>

#include <deque>
#include <optional>
#include <string>

#include "config/config_node.h"
#include "irc/commands/command_request.h"
#include "platform/window_messages.h"
#include "portable_ui/input/input_history.h"
#include "portable_ui/input/input_line_text.h"
#include "portable_ui/message_view/stray_marks.h"
#include "skin/skin_color.h"
#include "text/utf8.h"
#include "ui/metrics.h"
#include "ui/skin/skin_resources_win32.h"
#include "ui/skin/skinned_nonclient.h"

namespace selk {
namespace {

constexpr wchar_t kClassName[] = L"WCEDIT";
constexpr size_t kCarriedText = 4096;             // units read when re-created
// A long pasted block is sent a share at a time: each share runs for at most this
// long, and the next waits for a timer tick, which comes after the keys, the clicks
// and the painting the window owes meanwhile.
constexpr DWORD kPasteShareMs = 100;
constexpr UINT_PTR kPasteTimer = 0x5E1C;

WNDPROC baseProcedure = nullptr;
InputLineHost inputHost;
TabCompletion completion;

LRESULT base(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcW(baseProcedure, window, message, wParam, lParam);
}

const SkinBitmap* frameElement() {
    const SkinBitmap* element = skinBitmap("input");
    return element && element->loaded ? element : nullptr;
}

// The stored value, read anew each time.
int inputLines() {
    const ConfigNode* node = config().find("options.inputlines");
    return node ? node->intValue() : 1;
}

bool singleLine(HWND window) { return !(GetWindowLongPtrW(window, GWL_STYLE) & ES_MULTILINE); }
bool held(int key) { return GetKeyState(key) < 0; }

std::u16string fieldText(HWND window, size_t limit) {
    std::wstring text(limit + 1, L'\0');
    text.resize(static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(limit + 1))));
    return std::u16string(text.begin(), text.end());
}

void setFieldText(HWND window, std::u16string_view text) {
    const std::wstring wide(text.begin(), text.end());
    SetWindowTextW(window, wide.c_str());
}

void replaceSelection(HWND window, std::u16string_view text) {
    const std::wstring wide(text.begin(), text.end());
    SendMessageW(window, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(wide.c_str()));
}

// The main window executes and releases the request before the send returns.
void requestCommand(HWND window, std::string_view code, int number) {
    CommandRequest* request = CommandRequest::create(packCode(code), number);
    if (request) SendMessageW(GetParent(window), kCommandMessage, 0, reinterpret_cast<LPARAM>(request));
}

void sendText(std::u16string_view text) {
    std::string line = inputLineToSend(text);
    if (line.empty()) return;
    if (inputHost.execute) inputHost.execute(line);
    inputHistory().add(line);
}

void sendLine(HWND window) {
    std::u16string text = fieldText(window, kInputReadLimit);
    // Emptied first: the interpreter may run a dialog or a nested loop, and the
    // line must not be sent twice by an Enter that arrives meanwhile.
    setFieldText(window, u"");
    sendText(text);
}

void showHistory(HWND window, bool older) {
    InputHistory& history = inputHistory();
    older ? history.older() : history.newer();
    setFieldText(window, history.current());
    // The caret goes to the end of the recalled line.
    SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(-1), -1);
}

// The whole text as the control counts its positions (a line break is one CR),
// so that the selection's offsets index it.
std::u16string positionedText(HWND window) {
    GETTEXTLENGTHEX length{GTL_NUMCHARS | GTL_PRECISE, 1200};
    LRESULT units = SendMessageW(window, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&length), 0);
    if (units <= 0) return {};
    std::wstring text(static_cast<size_t>(units) + 1, L'\0');
    GETTEXTEX get{static_cast<DWORD>(text.size() * sizeof(wchar_t)), GT_DEFAULT, 1200, nullptr, nullptr};
    LRESULT got = SendMessageW(window, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return std::u16string(text.begin(), text.end());
}

// Tab and Shift+Tab: the word before the caret completed, or the next match shown.
void complete(HWND window, bool backwards) {
    DWORD start = 0, end = 0;
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    const std::u16string suffix = utf8ToUtf16(config().value("options.completionsuffix"));
    std::optional<FieldEdit> edit =
        completion.press(positionedText(window), end, backwards, inputHost.completionNames, suffix);
    if (!edit) return;
    SendMessageW(window, EM_SETSEL, edit->from, edit->to);
    replaceSelection(window, edit->text);
}

// Scrolling and searching keys belong to the message view of the current window.
bool isViewKey(WPARAM key, bool control) {
    switch (key) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_F3: return true;
    case VK_HOME:
    case VK_END:
    case 'F': return control;
    default: return false;
    }
}

bool isModifier(WPARAM key) {
    return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_LSHIFT || key == VK_RSHIFT ||
           key == VK_LCONTROL || key == VK_RCONTROL || key == VK_LMENU || key == VK_RMENU;
}

void alignLeft(HWND window) {
    PARAFORMAT format{};
    format.cbSize = sizeof format;
    format.dwMask = PFM_ALIGNMENT;
    format.wAlignment = PFA_LEFT;
    SendMessageW(window, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&format));
}

LRESULT onKeyDown(HWND window, WPARAM key, LPARAM lParam) {
    const bool control = held(VK_CONTROL);
    // Any key but Tab takes the completion shown; Shift on its way to Shift+Tab does not.
    if (key != VK_TAB && !isModifier(key)) completion.accept();
    if (isViewKey(key, control) && inputHost.currentView) {
        if (HWND view = inputHost.currentView()) {
            SendMessageW(view, WM_KEYDOWN, key, lParam);
            return 0;
        }
    }
    switch (key) {
    case VK_RETURN: sendLine(window); return 0;
    case VK_UP:
    case VK_DOWN:
        if (!singleLine(window) && !control) break;
        showHistory(window, key == VK_UP);
        return 0;
    case VK_TAB:
    case VK_F6:
        if (control) requestCommand(window, held(VK_SHIFT) ? "WIPR" : "WINE", 0);
        else if (key == VK_TAB) complete(window, held(VK_SHIFT));
        return 0;
    case VK_F4:
        if (control) requestCommand(window, "CHCL", inputHost.currentWindowId ? inputHost.currentWindowId() : 0);
        return 0;
    case 'V':
    case VK_INSERT:
        // The rich edit control pastes these chords itself without a WM_PASTE, and a
        // single-line field would keep only the first line of a block.
        if (inputLines() <= 1 && ((key == 'V' && control) || (key == VK_INSERT && held(VK_SHIFT) && !control))) {
            SendMessageW(window, WM_PASTE, 0, 0);
            return 0;
        }
        break;
    default: break;
    }
    LRESULT result = base(window, WM_KEYDOWN, key, lParam);
    alignLeft(window);
    return result;
}

// The characters of the keys taken above would otherwise reach the control: a line
// break after Enter in a multi-line field, a tab after Tab.
bool takenCharacter(WPARAM character) {
    return character == L'\r' || character == L'\n' || character == L'\t';
}

std::u16string clipboardText() {
    std::u16string text;
    if (!OpenClipboard(nullptr)) return text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text.assign(wide, wide + lstrlenW(wide));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

// The lines of a pasted block not sent yet, and the piece that then stays in the
// field.
struct PendingPaste {
    std::deque<std::u16string> lines;
    std::u16string rest;
};
PendingPaste pending;

// Sends waiting lines for at most one share of time; the last piece goes into the
// field when none is left. After the first line of a block the field is empty when
// each line is sent, so a line goes straight to the interpreter, as Enter on the
// field holding it alone would send it (the field takes kInputTextLimit characters).
// What the user types meanwhile stays in the field.
void sendPending(HWND window) {
    const DWORD started = GetTickCount();
    while (!pending.lines.empty()) {
        std::u16string line = std::move(pending.lines.front());
        pending.lines.pop_front();
        sendText(std::u16string_view(line).substr(0, kInputTextLimit));
        // The line may have closed the input line (a command that re-creates it):
        // the rest of the block goes with it.
        if (!IsWindow(window)) {
            pending = {};
            return;
        }
        if (!pending.lines.empty() && GetTickCount() - started >= kPasteShareMs) {
            SetTimer(window, kPasteTimer, USER_TIMER_MINIMUM, nullptr);
            return;
        }
    }
    KillTimer(window, kPasteTimer);
    replaceSelection(window, pending.rest);
    pending.rest.clear();
}

// Single-line field: each line of the block joins the field at the selection and is
// sent; the last stays. The clipboard is closed before any line runs. A block that
// takes longer than a share of time goes on at the next timer ticks, so the window
// answers and draws while it is sent; a block pasted meanwhile is sent after it.
void onPaste(HWND window) {
    std::u16string text = clipboardText();
    anchorStrayMarks(text);
    PastedLines lines = splitPastedText(text);
    const bool sending = !pending.lines.empty();
    auto piece = lines.sent.begin();
    if (sending && piece != lines.sent.end()) {
        pending.lines.push_back(pending.rest + std::u16string(*piece++));
        pending.rest.clear();
    }
    if (!sending && piece != lines.sent.end()) {
        replaceSelection(window, *piece++);
        SendMessageW(window, WM_KEYDOWN, VK_RETURN, 0);
        if (!IsWindow(window)) return;
    }
    for (; piece != lines.sent.end(); ++piece) pending.lines.emplace_back(*piece);
    pending.rest += lines.rest;
    if (!sending) sendPending(window);
}

// A combining mark typed where no letter of its script stands before the caret
// gets its carrier first, as pasted text does.
void anchorTypedMark(HWND window, char16_t mark) {
    if (!isArabicOrHebrewMark(mark)) return;
    DWORD start = 0;
    SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    wchar_t before[2] = {};
    if (start > 0) {
        TEXTRANGEW range{{static_cast<LONG>(start) - 1, static_cast<LONG>(start)}, before};
        SendMessageW(window, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&range));
    }
    std::u16string text;
    if (before[0]) text += static_cast<char16_t>(before[0]);
    text += mark;
    const size_t plain = text.size();
    anchorStrayMarks(text);
    if (text.size() > plain) base(window, WM_CHAR, text[text.size() - 2], 1);
}

// The field's text height in twips as the control made it, which the control
// shows at the system DPI.
constexpr wchar_t kBaseTwips[] = L"selk.input.twips";

// The text at the window's DPI: the field itself only knows the system's.
void scaleFieldFont(HWND window) {
    const auto base = static_cast<LONG>(reinterpret_cast<intptr_t>(GetPropW(window, kBaseTwips)));
    if (base <= 0) return;
    CHARFORMATW format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_SIZE;
    format.yHeight = rescaleDpi(base, systemDpi(), windowDpi(window));
    SendMessageW(window, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    SendMessageW(window, EM_SETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
}

void keepBaseFont(HWND window) {
    CHARFORMATW format{};
    format.cbSize = sizeof format;
    SendMessageW(window, EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
    if ((format.dwMask & CFM_SIZE) && format.yHeight > 0)
        SetPropW(window, kBaseTwips, reinterpret_cast<HANDLE>(static_cast<intptr_t>(format.yHeight)));
    if (windowDpi(window) != systemDpi()) scaleFieldFont(window);
}

int wantedHeight(HWND window) {
    const SkinBitmap* element = skinBitmap("input");
    int top = element ? element->top : 0;
    int bottom = element ? element->bottom : 0;
    return inputLineOuterHeight(top, bottom, inputLines(), scale(window, kInputLineHeight));
}

LRESULT onSize(HWND window, WPARAM wParam, LPARAM lParam) {
    RECT r{};
    GetWindowRect(window, &r);
    int height = wantedHeight(window);
    if (r.bottom - r.top != height) {
        // The size message this causes finds the height right.
        SetWindowPos(window, nullptr, 0, 0, r.right - r.left, height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    if (const SkinBitmap* element = frameElement()) skinNonClient(element, window, WM_SIZE, wParam, lParam);
    return base(window, WM_SIZE, wParam, lParam);
}

LRESULT onHitTest(HWND window, LPARAM lParam) {
    LRESULT hit = base(window, WM_NCHITTEST, 0, lParam);
    if (hit == HTVSCROLL) return hit;
    const SkinBitmap* element = frameElement();
    return element ? skinNonClient(element, window, WM_NCHITTEST, 0, lParam) : hit;
}

LRESULT CALLBACK inputLineProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SIZE: return onSize(window, wParam, lParam);
    case WM_NCCALCSIZE:
    case WM_NCPAINT:
        if (const SkinBitmap* element = frameElement()) skinNonClient(element, window, message, wParam, lParam);
        break;
    case WM_NCHITTEST: return onHitTest(window, lParam);
    case WM_KEYDOWN: return onKeyDown(window, wParam, lParam);
    case WM_CHAR:
        if (takenCharacter(wParam)) return 0;
        anchorTypedMark(window, static_cast<char16_t>(wParam));
        break;
    case WM_PASTE:
        if (inputLines() <= 1) {
            onPaste(window);
            return 0;
        }
        break;
    case kDpiChangedAfterParent:
        scaleFieldFont(window);
        return 0;
    case WM_NCDESTROY: RemovePropW(window, kBaseTwips); break;
    case WM_TIMER:
        if (wParam == kPasteTimer) {
            KillTimer(window, kPasteTimer);
            sendPending(window);
            return 0;
        }
        break;
    default: break;
    }
    return base(window, message, wParam, lParam);
}

HWND createField(HWND parent, HINSTANCE instance, DWORD style, std::wstring_view text, int x, int y, int width,
                 int height, HMENU id) {
    HWND window = CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | style,
                                  x, y, width, height, parent, id, instance, nullptr);
    if (!window) return nullptr;
    // The text mode can only be changed while the control is empty.
    SendMessageW(window, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO, 0);
    keepBaseFont(window);
    if (!text.empty()) setFieldText(window, std::u16string(text.begin(), text.end()));
    return window;
}

}  // namespace

void setInputLineHost(InputLineHost host) { inputHost = std::move(host); }

bool registerInputLineClass(HINSTANCE instance) {
    WNDCLASSEXW wide{};
    wide.cbSize = sizeof wide;
    if (!GetClassInfoExW(nullptr, L"RichEdit20W", &wide)) return false;
    baseProcedure = wide.lpfnWndProc;
    wide.lpfnWndProc = &inputLineProc;
    wide.hInstance = instance;
    wide.lpszClassName = kClassName;
    wide.style &= ~CS_GLOBALCLASS;
    return RegisterClassExW(&wide) != 0;
}

void unregisterInputLineClass(HINSTANCE instance) { UnregisterClassW(kClassName, instance); }

HWND createInputLine(HWND parent, HINSTANCE instance, std::wstring_view text) {
    HWND window = createField(parent, instance, 0, text, scale(parent, 64), scale(parent, 64), scale(parent, 128),
                              scale(parent, 16), nullptr);
    return window ? applyInputLineSettings(window) : nullptr;
}

HWND applyInputLineSettings(HWND inputLine) {
    ConfigNode& setting = config().at("options.inputlines");
    int lines = setting.intValue();
    if (lines != clampInputLines(lines)) lines = setting.setInt(clampInputLines(lines));

    const LONG_PTR style = GetWindowLongPtrW(inputLine, GWL_STYLE);
    LONG_PTR wanted = style & ~static_cast<LONG_PTR>(ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL | WS_VSCROLL);
    wanted |= lines == 1 ? ES_AUTOHSCROLL : ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL;
    HWND parent = GetParent(inputLine);
    if (wanted != style) {
        std::u16string text = fieldText(inputLine, kCarriedText);
        RECT r{};
        GetWindowRect(inputLine, &r);
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
        auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(inputLine, GWLP_HINSTANCE));
        auto id = reinterpret_cast<HMENU>(GetWindowLongPtrW(inputLine, GWLP_ID));
        const bool focused = GetFocus() == inputLine;
        DestroyWindow(inputLine);
        const DWORD own = static_cast<DWORD>(wanted) & ~(WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
        inputLine = createField(parent, instance, own, std::wstring(text.begin(), text.end()), r.left, r.top,
                                r.right - r.left, r.bottom - r.top, id);
        if (!inputLine) return nullptr;
        if (focused) SetFocus(inputLine);
    }
    SendMessageW(inputLine, EM_EXLIMITTEXT, 0, kInputTextLimit);
    SendMessageW(inputLine, EM_SETTEXTMODE, TM_PLAINTEXT | TM_MULTILEVELUNDO, 0);
    SendMessageW(inputLine, EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(skinColor("skin.input.color.background", kColorInput)));
    CHARFORMATW format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_COLOR;
    format.crTextColor = skinColor("skin.input.color.text", kColorInput);
    SendMessageW(inputLine, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));

    const UINT frameChanged = SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;
    SetWindowPos(inputLine, nullptr, 0, 0, 0, 0, frameChanged);
    if (parent) {
        SetWindowPos(parent, nullptr, 0, 0, 0, 0, frameChanged);
        RECT client{};
        GetClientRect(parent, &client);
        SendMessageW(parent, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.right, client.bottom));
    }
    // Without a parent's layout the height rule still applies.
    SendMessageW(inputLine, WM_SIZE, SIZE_RESTORED, 0);
    return inputLine;
}

}  // namespace selk
