#pragma once
// The view a chat window shows its lines in. The window only ever adds lines at the
// end or empties the view; the view follows the newest line. What the mouse does in
// the view (selecting, copying, the address under a double click) is the view's own
// business: it tells the one that made it only which address the user wants opened.
#include <cstdint>
#include <functional>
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

// Called by a view when the user asked to open an address shown in it; the view
// gives only http, https and mailto addresses.
using AddressOpener = std::function<void(std::string_view address)>;

}  // namespace selk
