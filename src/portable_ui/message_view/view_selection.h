#pragma once
// Selecting text in a message view with the mouse: which line and offset is under
// a point, the selection from its anchor to its caret across any number of lines
// (Shift+click moves the caret and keeps the anchor), the text it copies, and the
// address under a point by the rules of address_word.h.
//
// Offsets are UTF-16 offsets in a line as shown (message_view_line.h), the
// timestamp prefix included, exactly what the view paints; the text copied is
// those lines with CR LF between them, and holds no control code (the shown text
// has none).
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "portable_ui/message_view/message_view_rows.h"

namespace selk {

struct TextPoint {
    uint64_t line = 0;      // the line's number in the store
    uint32_t offset = 0;    // in the line as shown
    friend auto operator<=>(const TextPoint&, const TextPoint&) = default;
};

// What the system's shaper answers for a row of a line that needs shaping; without
// one, those rows are measured from the table of advances like any other.
struct RowShaper {
    virtual ~RowShaper() = default;
    // The caret offset in [begin, end] nearest x, x counted from the row's left edge.
    virtual size_t offsetAt(const ViewLine& line, size_t begin, size_t end, int x) = 0;
    // The x of the caret in front of offset, from the row's left edge.
    virtual int xOf(const ViewLine& line, size_t begin, size_t end, size_t offset) = 0;
};

struct ViewGeometry {
    uint64_t topRow = 0;     // the row at y = 0
    int lineHeight = 1;
};

struct Hit {
    TextPoint point;
    bool onText = false;     // over a character of a row, not beside or below the text
};

// The caret place nearest the point (x, y) of the view. Above the first row it is
// the start of the first line, below the last the end of the last line; beside a
// row, the row's start or end. A caret never stops in front of a unit that
// continues a character.
Hit hitTest(MessageViewRows& rows, const ViewGeometry& geometry, int x, int y, RowShaper* shaper = nullptr);

// The x of a caret place in its row and the row's y; nothing for a line not known.
struct RowPoint {
    int x = 0;
    int64_t y = 0;
};
std::optional<RowPoint> pointOf(MessageViewRows& rows, const ViewGeometry& geometry, TextPoint point,
                                RowShaper* shaper = nullptr);

class ViewSelection {
public:
    // A press of the button: the selection starts there; with Shift it runs from
    // the anchor to there instead.
    void press(TextPoint at, bool extend);
    // The pointer moved with the button down.
    void drag(TextPoint at);
    void select(TextPoint from, TextPoint to);
    void clear() { anchor_ = caret_ = TextPoint{}; }

    bool empty() const { return anchor_ == caret_; }
    TextPoint anchor() const { return anchor_; }
    TextPoint caret() const { return caret_; }
    // Anchor and caret in order.
    std::pair<TextPoint, TextPoint> range() const;
    // The selected offsets [begin, end) of one line; begin == end when none.
    std::pair<size_t, size_t> inLine(uint64_t line, size_t length) const;
    // The selection held to the lines still known: a part in lines that left is
    // gone; a selection wholly in them is none.
    void keepWithin(uint64_t firstLine, uint64_t endLine);

private:
    TextPoint anchor_, caret_;
};

// The selected text of the known lines, CR LF between lines.
std::u16string selectedText(MessageViewRows& rows, const ViewSelection& selection);

// The address a double click at that place opens (http, https and mailto only), or
// nothing. The place must be over the text.
std::optional<std::string> addressAt(MessageViewRows& rows, TextPoint point);

}  // namespace selk
