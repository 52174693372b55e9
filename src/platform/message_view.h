#pragma once
// The view a chat window shows its lines in. The window only ever adds lines at the
// end or empties the view; the view follows the newest line.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/pane.h"

namespace selk {

// A piece of a line in one colour and face. An empty face keeps the face the view
// took last; a face is at most 31 bytes of UTF-8 (the rest is not taken). Text is
// never italic and holds no line breaks: each line comes in a call of its own.
struct TextRun {
    std::u16string_view text;
    uint32_t color = 0;          // red + green * 256 + blue * 65536
    std::string_view face;
};

struct MessageView : Pane {
    // Empties the view; the next line is its first.
    virtual void clear() = 0;
    // Shows one more line below the others: its runs, one after the other. The texts
    // are read during the call only.
    virtual void appendLine(std::span<const TextRun> runs) = 0;
    virtual void setBackground(uint32_t color) = 0;
};

}  // namespace selk
