/*
 * Records the messages that reach chosen windows and compares them with an expected list. Watching
 * a window swaps its procedure for recordingProc, which hands each message to the window's
 * recorder and then calls the original procedure. A thread hook runs just before a sent message
 * arrives and leaves a copy in the shared state, which is how recordingProc tells sent from
 * posted. Windows, hook and that copy are shared by all recorders without a lock, so recorders
 * belong on the thread that owns the windows. A test reads the record with seen() or take() and
 * passes it to expectSequence.
 */
#include "message_sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include "irc/commands/command_request.h"
#include "platform/window_messages.h"

namespace selk::test {
namespace {

// A sent message goes through the thread's WH_CALLWNDPROC hook right before it
// enters the window procedure; a dispatched one does not. The hook leaves the
// message it saw here, and the recording procedure that runs next takes it.
struct Sending {
    HWND window = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

// The recorder pointer is not owned; the recorder's destructor removes its entries, so none
// outlives it.
struct Watched {
    WNDPROC original;
    MessageRecorder* recorder;
};

struct State {
    std::map<HWND, Watched> windows;
    int recorders = 0;   // the hook stays while any recorder lives
    HHOOK hook = nullptr;
    Sending sending;
    bool sendingValid = false;
};

// Neither callback gets a user pointer, so both reach their data through this one static object.
State& state() {
    static State s;
    return s;
}

LRESULT CALLBACK sendHook(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lParam);
        State& s = state();
        // Sends to other windows leave the noted message alone, so they cannot overwrite one that
        // is about to be taken.
        if (s.windows.count(call->hwnd)) {
            s.sending = {call->hwnd, call->message, call->wParam, call->lParam};
            s.sendingValid = true;
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

LRESULT CALLBACK recordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    State& s = state();
    auto it = s.windows.find(window);
    if (it == s.windows.end()) return DefWindowProcW(window, message, wParam, lParam);
    // A copy, because the original procedure may destroy the window, and the nested WM_NCDESTROY
    // then erases the map entry.
    const Watched watched = it->second;
    const bool sent = s.sendingValid && s.sending.window == window && s.sending.message == message &&
                      s.sending.wParam == wParam && s.sending.lParam == lParam;
    // Each note serves one message. Left valid, it would make a later posted message with the same
    // four values count as sent.
    s.sendingValid = false;
    // Recording comes before the original procedure runs, so messages sent while this one is
    // handled are listed after it.
    watched.recorder->record({window, message, sent ? kSent : kPosted, wParam, lParam, {}});
    const LRESULT result = CallWindowProcW(watched.original, window, message, wParam, lParam);
    // WM_NCDESTROY is the last message a window gets. Dropping the entry here keeps a reused
    // handle from being taken for the old window.
    if (message == WM_NCDESTROY) state().windows.erase(window);
    return result;
}

struct Name {
    UINT message;
    const char* name;
};

const Name kNames[] = {
    {WM_CREATE, "WM_CREATE"},
    {WM_DESTROY, "WM_DESTROY"},
    {WM_MOVE, "WM_MOVE"},
    {WM_SIZE, "WM_SIZE"},
    {WM_ACTIVATE, "WM_ACTIVATE"},
    {WM_SETFOCUS, "WM_SETFOCUS"},
    {WM_KILLFOCUS, "WM_KILLFOCUS"},
    {WM_SETTEXT, "WM_SETTEXT"},
    {WM_PAINT, "WM_PAINT"},
    {WM_CLOSE, "WM_CLOSE"},
    {WM_ERASEBKGND, "WM_ERASEBKGND"},
    {WM_SHOWWINDOW, "WM_SHOWWINDOW"},
    {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
    {WM_SETCURSOR, "WM_SETCURSOR"},
    {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"},
    {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
    {WM_NOTIFY, "WM_NOTIFY"},
    {WM_NCDESTROY, "WM_NCDESTROY"},
    {WM_NCHITTEST, "WM_NCHITTEST"},
    {WM_NCPAINT, "WM_NCPAINT"},
    {WM_NCACTIVATE, "WM_NCACTIVATE"},
    {WM_KEYDOWN, "WM_KEYDOWN"},
    {WM_KEYUP, "WM_KEYUP"},
    {WM_CHAR, "WM_CHAR"},
    {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
    {WM_SYSKEYUP, "WM_SYSKEYUP"},
    {WM_COMMAND, "WM_COMMAND"},
    {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
    {WM_TIMER, "WM_TIMER"},
    {WM_CTLCOLOREDIT, "WM_CTLCOLOREDIT"},
    {WM_CTLCOLORLISTBOX, "WM_CTLCOLORLISTBOX"},
    {WM_CTLCOLORSTATIC, "WM_CTLCOLORSTATIC"},
    {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
    {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
    {WM_LBUTTONUP, "WM_LBUTTONUP"},
    {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
    {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
    {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
};

// The program's own messages are known by their numbers (1282, 1300, ...).
std::string messageName(UINT message) {
    for (const Name& n : kNames)
        if (n.message == message) return n.name;
    char text[16];
    // WM_USER is 1024, so 1282 prints as "1282", while an unlisted system message such as 0x0118
    // prints as "0x0118".
    std::snprintf(text, sizeof text, message >= WM_USER ? "%u" : "0x%04x", message);
    return text;
}

std::string hex(unsigned long long value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", value);
    return text;
}

std::string describe(const ExpectedMessage& e) {
    std::string out = messageName(e.message);
    if (e.flags & kSent) out += " sent";
    if (e.flags & kPosted) out += " posted";
    out += (e.flags & kWParam) ? " wParam " + hex(e.wParam) : " wParam any";
    out += (e.flags & kLParam) ? " lParam " + hex(static_cast<unsigned long long>(e.lParam)) : " lParam any";
    if (!e.note.empty()) out += " (" + e.note + ")";
    return out;
}

bool matches(const SeenMessage& s, const ExpectedMessage& e) {
    if (s.message != e.message) return false;
    // With neither flag set, the way of arrival is not compared; with both set, either way passes.
    if ((e.flags & (kSent | kPosted)) && !(e.flags & s.how)) return false;
    if ((e.flags & kWParam) && s.wParam != e.wParam) return false;
    if ((e.flags & kLParam) && s.lParam != e.lParam) return false;
    return e.note.empty() || e.note == s.note;
}

}  // namespace

// Turns what lParam points at into text. A request with code text FICO, number 0, x 10 and y 0
// gives "FICO 0 at 10,0"; the position is left out only when both coordinates are zero.
std::string programMessageNote(UINT message, WPARAM, LPARAM lParam) {
    if (message == kCommandMessage && lParam) {
        const auto* request = reinterpret_cast<const CommandRequest*>(lParam);
        std::string note = std::string(request->codeText()) + " " + std::to_string(request->number());
        if (request->x || request->y) note += " at " + std::to_string(request->x) + "," + std::to_string(request->y);
        if (!request->text().empty()) note += " \"" + std::string(request->text()) + "\"";
        return note;
    }
    if (message == WM_NOTIFY && lParam) {
        // The code field is unsigned, and the cast shows the common negative codes as such:
        // NM_CLICK reads "code -2".
        return "code " + std::to_string(static_cast<int>(reinterpret_cast<const NMHDR*>(lParam)->code));
    }
    return {};
}

MessageRecorder::MessageRecorder(std::vector<UINT> messages, MessageNote note)
    : messages_(std::move(messages)), note_(std::move(note)) {
    State& s = state();
    // The hook covers only the current thread, so the first recorder must be made on the thread
    // whose windows are watched.
    if (s.recorders++ == 0) s.hook = SetWindowsHookExW(WH_CALLWNDPROC, sendHook, nullptr, GetCurrentThreadId());
}

MessageRecorder::~MessageRecorder() {
    State& s = state();
    for (HWND window : watched_) {
        auto it = s.windows.find(window);
        // The window may be gone, or its handle may since have been watched by another recorder;
        // either way the entry is not this one's to undo.
        if (it == s.windows.end() || it->second.recorder != this) continue;
        // If another subclass was installed later, writing the original back would cut it out of
        // the chain.
        if (GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&recordingProc))
            SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.original));
        s.windows.erase(it);
    }
    if (--s.recorders == 0 && s.hook) {
        UnhookWindowsHookEx(s.hook);
        s.hook = nullptr;
        s.sendingValid = false;
    }
}

void MessageRecorder::watch(HWND window) {
    State& s = state();
    // A window belongs to the first recorder that watches it. A second swap would save
    // recordingProc as the original and make it call itself.
    if (!window || s.windows.count(window)) return;
    auto original = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&recordingProc)));
    s.windows[window] = {original, this};
    watched_.push_back(window);
}

void MessageRecorder::record(SeenMessage message) {
    if (!messages_.empty() && std::find(messages_.begin(), messages_.end(), message.message) == messages_.end())
        return;
    // The note is made now, while the message is being handled, because what lParam points at may
    // be gone when the test reads the record.
    if (note_) message.note = note_(message.message, message.wParam, message.lParam);
    seen_.push_back(std::move(message));
}

std::vector<SeenMessage> MessageRecorder::seen(HWND window) const {
    std::vector<SeenMessage> out;
    for (const SeenMessage& m : seen_)
        if (!window || m.window == window) out.push_back(m);
    return out;
}

std::vector<SeenMessage> MessageRecorder::take(HWND window) {
    std::vector<SeenMessage> out = seen(window);
    // The same condition as in seen(), so exactly the returned messages are removed and those of
    // other windows stay.
    std::erase_if(seen_, [window](const SeenMessage& m) { return !window || m.window == window; });
    return out;
}

void dispatchQueued() {
    MSG msg;
    bool quit = false;
    WPARAM code = 0;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            quit = true;
            code = msg.wParam;
            continue;
        }
        DispatchMessageW(&msg);
    }
    // The quit is posted again only after the loop; inside it, PeekMessageW would keep finding it
    // and the loop would not end.
    if (quit) PostQuitMessage(static_cast<int>(code));
}

std::string describe(const SeenMessage& m) {
    std::string out = messageName(m.message) + (m.how == kSent ? " sent" : " posted") + " wParam " +
                      hex(m.wParam) + " lParam " + hex(static_cast<unsigned long long>(m.lParam));
    if (!m.note.empty()) out += " (" + m.note + ")";
    return out;
}

bool expectSequence(std::span<const SeenMessage> seen, std::span<const ExpectedMessage> expected,
                    const char* name, const char* file, int line) {
    // Index of the first difference. If three seen messages match the first three of four
    // expected, it stops at 3 and the report says "nothing more" was seen.
    size_t at = 0;
    while (at < seen.size() && at < expected.size() && matches(seen[at], expected[at])) ++at;
    if (at == seen.size() && at == expected.size()) return true;

    std::string report = "the message sequence differs from " + std::string(name) + " at message " +
                         std::to_string(at) + ":\n";
    report += "  expected: " + (at < expected.size() ? describe(expected[at]) : std::string("nothing more")) + "\n";
    report += "  seen:     " + (at < seen.size() ? describe(seen[at]) : std::string("nothing more")) + "\n";
    report += "seen (" + std::to_string(seen.size()) + "):\n";
    for (size_t i = 0; i < seen.size(); ++i) report += "  " + std::to_string(i) + ". " + describe(seen[i]) + "\n";
    report += "expected (" + std::to_string(expected.size()) + "):\n";
    for (size_t i = 0; i < expected.size(); ++i)
        report += "  " + std::to_string(i) + ". " + describe(expected[i]) + "\n";
    // The failure is reported at the caller's file and line and is not fatal, so the test goes on
    // and can use the false result.
    ADD_FAILURE_AT(file, line) << report;
    return false;
}

}  // namespace selk::test
