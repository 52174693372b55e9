#pragma once
// Where a message view is scrolled to. At the bottom it follows new lines; scrolled
// up it stays on the line it shows, whatever arrives below (and counts the lines
// that did, for the scroll bar and the owner to show) or leaves above. Reaching the
// bottom again, by any means, follows again.
//
// The top is held as a line and a row in it, so that it survives lines leaving the
// store and a new width. Rows are whole: the view never shows half a row at the top.
#include <cstdint>

#include "portable_ui/message_view/message_view_rows.h"

namespace selk {

// The scroll bar in int, as the system's scroll bars take it: positions beyond
// what an int holds are scaled down.
struct ScrollBarState {
    int maximum = 0;       // the last position: rows - 1, 0 when empty
    int page = 1;          // positions in one page
    int position = 0;      // of the top row
};

class ViewScroll {
public:
    // Rows that fit the view's height (at least 1).
    void setPageRows(int rows);
    int pageRows() const { return pageRows_; }

    bool following() const { return following_; }
    // Lines that arrived below while the view was scrolled up; 0 when following.
    uint64_t linesBelow() const { return linesBelow_; }

    // The first row shown.
    uint64_t topRow(const MessageViewRows& rows) const;
    RowPlace top(const MessageViewRows& rows) const;

    // After MessageViewRows::sync; true when what is in sight moved.
    bool linesChanged(const MessageViewRows& rows, const MessageViewRows::Change& change);
    // After a new width, font or presentation.
    void widthChanged(const MessageViewRows& rows);

    void scrollBy(const MessageViewRows& rows, int64_t delta);
    // A page less one row, so that one row stays in sight.
    void pageUp(const MessageViewRows& rows) { scrollBy(rows, -pageStep()); }
    void pageDown(const MessageViewRows& rows) { scrollBy(rows, pageStep()); }
    void toTop(const MessageViewRows& rows);
    void toBottom();
    void scrollToRow(const MessageViewRows& rows, uint64_t row);
    // Moves as little as it takes for the line's rows (or, for a line taller than a
    // page, its first row) to be in sight.
    void showLine(const MessageViewRows& rows, uint64_t line);
    // Moves as little as it takes for the row to be in sight.
    void showRow(const MessageViewRows& rows, uint64_t row);

    ScrollBarState scrollBar(const MessageViewRows& rows) const;
    // The top row for a position the scroll bar's thumb was dragged to.
    uint64_t rowOfBarPosition(const MessageViewRows& rows, int position) const;

private:
    int64_t pageStep() const { return pageRows_ > 1 ? pageRows_ - 1 : 1; }
    uint64_t bottomTop(const MessageViewRows& rows) const;
    void place(const MessageViewRows& rows, uint64_t row);

    int pageRows_ = 1;
    bool following_ = true;
    RowPlace top_;            // when not following
    uint64_t linesBelow_ = 0;
};

}  // namespace selk
