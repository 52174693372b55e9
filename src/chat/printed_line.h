#pragma once
// One printed line as everything that follows a print sees it: the window it went
// to, its kind after highlighting, its text without control codes (UTF-8) and the
// style changes taken out of it, the time it is shown and logged with, whether it
// wants the user, and its number in the window's store. The window stores it and
// then announces it once to the listeners of the window list, in the order they
// were added: the view, the log, the main window's notice (tab mark, balloon),
// then whatever else listens (the onMessage event, the mentions window).
//
// The texts and the styles are valid during the announcement only.
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "chat/formatting_codes.h"
#include "platform/clock.h"

namespace selk {

class ChatWindow;

struct PrintedLine {
    ChatWindow& window;
    int kind = 0;                           // after highlighting: 4 for a highlight
    std::string_view text;
    std::span<const StyleChange> styles;    // in UTF-16 units of the text, with options.colors on
    CalendarTime time;
    int highlight = 0;                      // kPrintedPlain, kPrintedHighlight, kPrintedPrivate
    uint64_t number = 0;                    // in window.messages()
};

using PrintListener = std::function<void(const PrintedLine& line)>;

}  // namespace selk
