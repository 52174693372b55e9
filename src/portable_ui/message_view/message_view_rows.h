#pragma once
// The rows of a message view: every line of the window's store wrapped at the view's
// width, and the answers painting, scrolling and the mouse need quickly - how many
// rows in all, which line and row is row N, at which row a line starts.
//
// A line is wrapped once per width: its row count goes into the store's layout slot,
// and sums over blocks of 64 lines lead from a row number to its block, and from
// there to the line, in a binary search and at most 64 steps. A new width, font or
// presentation wraps every line again (rows only: the offsets where rows start are
// worked out again only for the lines that are painted or hit, and kept for the last
// few hundred of them).
//
// Rows are numbered from 0, the first row of the oldest line kept; when lines leave
// the store the numbers of all rows move up. Places that must survive that are held
// as a line number and a row in it (RowPlace).
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

#include "chat/message_store.h"
#include "portable_ui/message_view/message_view_line.h"
#include "portable_ui/message_view/text_advances.h"

namespace selk {

struct RowPlace {
    uint64_t line = 0;    // the line's number in the store
    uint32_t row = 0;     // the row within the line
    friend bool operator==(const RowPlace&, const RowPlace&) = default;
};

// A line as shown, with the offsets where its rows start.
struct LaidOutLine {
    uint64_t number = UINT64_MAX;
    ViewLine shown;
    std::vector<uint16_t> rowStarts;     // of rows 1...; row 0 starts at 0

    size_t rows() const { return rowStarts.size() + 1; }
    // The offsets [begin, end) of a row in shown.text.
    std::pair<size_t, size_t> row(size_t index) const;
};

class MessageViewRows {
public:
    static constexpr uint64_t kBlockLines = 64;
    static constexpr size_t kKeptLayouts = 512;

    MessageViewRows(const MessageStore& store, ViewLineBuilder& builder, AdvanceTable& advances);

    // Wraps every line again when the width differs.
    void setWidth(int width);
    int width() const { return width_; }
    // The font or the presentation changed: every line wrapped again.
    void relayout();

    // Follows the store: lines that left are forgotten, new lines wrapped.
    struct Change {
        uint64_t linesLeft = 0;
        uint64_t rowsLeft = 0;
        uint64_t linesAdded = 0;
        uint64_t rowsAdded = 0;
    };
    Change sync();

    bool empty() const { return first_ == end_; }
    uint64_t firstLine() const { return first_; }
    uint64_t endLine() const { return end_; }
    uint64_t totalRows() const { return empty() ? 0 : blockEnds_.back() - base_; }
    uint32_t rowsOf(uint64_t line) const { return store_.rows(line); }
    // The row number of a line's first row; the line must be known.
    uint64_t rowOfLine(uint64_t line) const;
    // The line and row of row number `row`, which is held to the last row.
    RowPlace placeOfRow(uint64_t row) const;
    uint64_t rowOf(RowPlace place) const { return rowOfLine(place.line) + place.row; }
    // The place held to the known lines and to its line's rows.
    RowPlace clamp(RowPlace place) const;

    // The line laid out at the current width (an empty line when the store no longer
    // holds it). The reference stays good until this is asked for a line whose number
    // is a multiple of kKeptLayouts away.
    const LaidOutLine& laidOut(uint64_t line);
    ViewLineBuilder& builder() { return builder_; }
    AdvanceTable& advances() { return advances_; }
    const MessageStore& store() const { return store_; }

private:
    uint32_t wrapRows(uint64_t line);
    void addLine(uint64_t line);
    // The rows of the lines in [line, the end of its block).
    uint64_t rowsToBlockEnd(uint64_t line) const;

    const MessageStore& store_;
    ViewLineBuilder& builder_;
    AdvanceTable& advances_;
    int width_ = 1;
    uint64_t first_ = 0, end_ = 0;    // the lines known, [first_, end_)
    // For each block of 64 line numbers from firstBlock_ on: the rows of all lines
    // before its end, counted from an origin that is the same for all blocks.
    std::deque<uint64_t> blockEnds_;
    uint64_t firstBlock_ = 0;
    uint64_t base_ = 0;               // the same count before the first known line
    std::vector<LaidOutLine> layouts_;
    ViewLine scratch_;
    std::vector<uint16_t> scratchStarts_;
};

}  // namespace selk
