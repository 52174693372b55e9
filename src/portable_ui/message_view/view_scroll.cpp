/*
 * Holds the scroll position in one of two states: following the bottom, where the top row is
 * worked out from the total, or resting at a place in top_. Most movements end in place, which
 * goes back to following once the bottom is reached. Row numbers are worked out from the rows at
 * each call, so linesChanged and widthChanged belong after the rows themselves have been brought
 * up to date.
 */
#include "portable_ui/message_view/view_scroll.h"

#include <algorithm>
#include <climits>

namespace selk {
namespace {

// Scroll bar positions are rows divided by this, so that they fit an int.
uint64_t barScale(uint64_t totalRows) {
    // 3,000,000,000 rows give a scale of 2 and positions up to 1,499,999,999.
    uint64_t scale = 1;
    while (totalRows / scale > static_cast<uint64_t>(INT_MAX)) scale *= 2;
    return scale;
}

}  // namespace

void ViewScroll::setPageRows(int rows) { pageRows_ = std::max(rows, 1); }

uint64_t ViewScroll::bottomTop(const MessageViewRows& rows) const {
    uint64_t total = rows.totalRows();
    return total > static_cast<uint64_t>(pageRows_) ? total - static_cast<uint64_t>(pageRows_) : 0;
}

uint64_t ViewScroll::topRow(const MessageViewRows& rows) const {
    if (following_ || rows.empty()) return bottomTop(rows);
    // The held place can lie too low, for instance after the page has grown; the limit keeps the
    // last page full.
    return std::min(rows.rowOf(rows.clamp(top_)), bottomTop(rows));
}

RowPlace ViewScroll::top(const MessageViewRows& rows) const { return rows.placeOfRow(topRow(rows)); }

void ViewScroll::place(const MessageViewRows& rows, uint64_t row) {
    // With 100 rows and a page of 20, row 80 and all below it mean following. When everything fits
    // the limit is 0, so any row does.
    if (row >= bottomTop(rows)) {
        toBottom();
        return;
    }
    following_ = false;
    top_ = rows.placeOfRow(row);
}

bool ViewScroll::linesChanged(const MessageViewRows& rows, const MessageViewRows::Change& change) {
    const bool changed = change.linesAdded > 0 || change.linesLeft > 0;
    if (following_) return changed;
    // Counts only while the view rests above the bottom; toBottom sets it back to zero.
    linesBelow_ += change.linesAdded;
    // Lines leaving above move nothing in sight, unless the top line itself left
    // (or so few rows are left that they all fit).
    const RowPlace before = top_;
    top_ = rows.clamp(top_);
    return changed && (top_ != before || rows.totalRows() <= static_cast<uint64_t>(pageRows_));
}

void ViewScroll::widthChanged(const MessageViewRows& rows) {
    if (following_) return;
    // The top line stays on top; its row may not exist any more.
    top_ = rows.clamp(top_);
    // A wider view has fewer rows, so the same top line may now be within the last page.
    if (rows.rowOf(top_) >= bottomTop(rows)) toBottom();
}

void ViewScroll::scrollBy(const MessageViewRows& rows, int64_t delta) {
    const uint64_t now = topRow(rows);
    if (delta < 0) {
        const uint64_t up = static_cast<uint64_t>(-delta);
        // Going up stops at 0 because rows are unsigned; going down needs no limit, as place turns
        // anything too far into following.
        place(rows, now > up ? now - up : 0);
    } else {
        place(rows, now + static_cast<uint64_t>(delta));
    }
}

void ViewScroll::toTop(const MessageViewRows& rows) {
    if (bottomTop(rows) == 0) {
        toBottom();
        return;
    }
    following_ = false;
    top_ = rows.placeOfRow(0);
}

void ViewScroll::toBottom() {
    following_ = true;
    linesBelow_ = 0;
}

void ViewScroll::scrollToRow(const MessageViewRows& rows, uint64_t row) { place(rows, row); }

void ViewScroll::showLine(const MessageViewRows& rows, uint64_t line) {
    if (rows.empty()) return;
    const uint64_t first = rows.rowOfLine(line);
    // Held to the known lines just as rowOfLine does it, so that first and count speak of the same
    // line.
    const uint64_t count = rows.rowsOf(std::clamp(line, rows.firstLine(), rows.endLine() - 1));
    const uint64_t now = topRow(rows);
    const uint64_t page = static_cast<uint64_t>(pageRows_);
    // A line above the view, or one taller than the page, gets its first row on top. One below
    // moves the view only as far as needed: with top 50 and page 20, rows 75 to 77 bring the top
    // to 58. A line wholly in sight moves nothing.
    if (first < now || count > page) place(rows, first);
    else if (first + count > now + page) place(rows, first + count - page);
}

void ViewScroll::showRow(const MessageViewRows& rows, uint64_t row) {
    const uint64_t now = topRow(rows);
    const uint64_t page = static_cast<uint64_t>(pageRows_);
    if (row < now) place(rows, row);
    else if (row >= now + page) place(rows, row + 1 - page);
}

ScrollBarState ViewScroll::scrollBar(const MessageViewRows& rows) const {
    const uint64_t total = rows.totalRows();
    const uint64_t scale = barScale(total);
    ScrollBarState bar;
    // The maximum is the last row's position, not a count, hence total - 1.
    bar.maximum = total ? static_cast<int>((total - 1) / scale) : 0;
    bar.page = static_cast<int>(std::max<uint64_t>(static_cast<uint64_t>(pageRows_) / scale, 1));
    bar.position = static_cast<int>(topRow(rows) / scale);
    return bar;
}

uint64_t ViewScroll::rowOfBarPosition(const MessageViewRows& rows, int position) const {
    // Must use the same scale as scrollBar. At scale 2, position 5 stands for rows 10 and 11 and
    // gives back 10.
    return static_cast<uint64_t>(std::max(position, 0)) * barScale(rows.totalRows());
}

}  // namespace selk
