#pragma once
// The rich-text view a chat window writes its lines into. The window only ever
// appends at the end; the view keeps its caret there so it follows the newest line.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pane.h"

namespace selk {

// The character format of an insertion: colour and, when not empty, the face name
// (at most 31 bytes, UTF-8). Text is never italic.
struct CharFormat {
    uint32_t color = 0;          // red + green * 256 + blue * 65536
    std::string_view face;
};

struct MessageView : Pane {
    // Empties the view (an empty wide text in Unicode mode).
    virtual void clear() = 0;
    // Moves the selection to the end and applies the format to it, so that the next
    // insertion takes it.
    virtual void setFormat(const CharFormat& format) = 0;
    // Moves the selection to the end and replaces it with the text, without undo.
    // The Win32 view inserts it as wide text when the program runs with the Unicode
    // flag, otherwise converted to the ANSI code page.
    virtual void append(std::u16string_view text) = 0;
    virtual void setBackground(uint32_t color) = 0;
};

}  // namespace selk
