#pragma once
// The mentions window's lines: every highlighted line of every window (shown in
// the event colour: the highlight text or the user's nick), with its window, the
// time it was said and its text, oldest first. They are kept for the whole run,
// across reconnects and whether the window is open or not: the window, opened
// with Ctrl+M, shows them as its rows, newest at the bottom, and a row opened with
// a double click or Enter shows its window scrolled to the line, marked.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace selk {

class ChatWindow;
struct ListView;
class WindowList;
struct PrintedLine;

struct Mention {
    int32_t windowId = 0;
    std::string window;      // its caption when the line was said
    uint64_t number = 0;     // the line in that window's store
    CalendarTime time;
    std::string text;
};

class Mentions {
public:
    // As many as a list box holds: the oldest leave beyond it.
    static constexpr size_t kLimit = 1023;

    // The listener: a highlighted line of a window other than the mentions window
    // is kept, and becomes a row of that window when it is open.
    void printed(WindowList& windows, const PrintedLine& line);
    const std::deque<Mention>& entries() const { return entries_; }
    // A row: the time in options.timestamp.format, the window's caption, the text.
    static std::string rowText(const Mention& mention);
    // The rows of a fresh mentions window.
    void fill(ListView& rows) const;
    // Row `index` opened: its window made current through `switchTo` and scrolled
    // to the line, marked. The window, or nullptr when the row or its window is gone.
    template <typename SwitchTo>
    ChatWindow* open(WindowList& windows, size_t index, SwitchTo switchTo) const {
        ChatWindow* window = windowOf(windows, index);
        if (window) {
            switchTo(*window);
            showLine(*window, entries_[index].number);
        }
        return window;
    }

private:
    ChatWindow* windowOf(WindowList& windows, size_t index) const;
    static void showLine(ChatWindow& window, uint64_t number);
    std::deque<Mention> entries_;
};

}  // namespace selk
