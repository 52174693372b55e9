/*
 * Keeps running row totals per block for the known lines, and turns row numbers into places and
 * back from them. relayout builds the totals anew through addLine, sync trims them at the front
 * and extends them at the back, and rowOfLine and placeOfRow read them. The totals describe the
 * store as of the last relayout or sync, so sync has to follow a change in the store before rows
 * are asked for.
 */
#include "portable_ui/message_view/message_view_rows.h"

#include <algorithm>

#include "portable_ui/message_view/line_wrap.h"

namespace selk {

std::pair<size_t, size_t> LaidOutLine::row(size_t index) const {
    // With rowStarts {10, 20} and 25 units of text the rows are [0, 10), [10, 20) and [20, 25). On
    // a line of several rows an index past the end gives the last row.
    size_t begin = index == 0 ? 0 : rowStarts[std::min(index, rowStarts.size()) - 1];
    size_t end = index < rowStarts.size() ? rowStarts[index] : shown.text.size();
    return {begin, end};
}

MessageViewRows::MessageViewRows(const MessageStore& store, ViewLineBuilder& builder, AdvanceTable& advances)
    : store_(store), builder_(builder), advances_(advances), layouts_(kKeptLayouts) {}

void MessageViewRows::setWidth(int width) {
    width = std::max(width, 1);
    if (width == width_) return;
    width_ = width;
    relayout();
}

void MessageViewRows::relayout() {
    for (LaidOutLine& layout : layouts_) layout.number = UINT64_MAX;
    blockEnds_.clear();
    base_ = 0;
    // Takes the store's present range, so the next sync does not report these lines again as added
    // or left.
    first_ = end_ = store_.firstNumber();
    for (uint64_t line = first_; line < store_.endNumber(); ++line) addLine(line);
}

uint32_t MessageViewRows::wrapRows(uint64_t line) {
    builder_.build(store_.byNumber(line), scratch_);
    wrapLine(scratch_, width_, advances_, scratchStarts_);
    // The capped count is both stored and returned: the block sums and the store's counts must
    // agree, since rowsToBlockEnd subtracts one from the other.
    auto rows = static_cast<uint16_t>(std::min<size_t>(scratchStarts_.size() + 1, UINT16_MAX));
    store_.setRows(line, rows);
    return rows;
}

void MessageViewRows::addLine(uint64_t line) {
    uint32_t rows = wrapRows(line);
    const uint64_t block = line / kBlockLines;
    if (blockEnds_.empty()) {
        firstBlock_ = block;
        blockEnds_.push_back(base_);
    }
    while (firstBlock_ + blockEnds_.size() <= block) blockEnds_.push_back(blockEnds_.back());
    blockEnds_.back() += rows;
    end_ = line + 1;
}

MessageViewRows::Change MessageViewRows::sync() {
    Change change;
    const uint64_t storeFirst = store_.firstNumber(), storeEnd = store_.endNumber();
    if (storeFirst >= end_) {
        // Everything known has left (or nothing was known): start again.
        change.linesLeft = end_ - first_;
        change.rowsLeft = totalRows();
        blockEnds_.clear();
        base_ = 0;
        first_ = end_ = storeFirst;
    } else if (storeFirst > first_) {
        while (blockEnds_.size() > 1 && (firstBlock_ + 1) * kBlockLines <= storeFirst) {
            blockEnds_.pop_front();
            ++firstBlock_;
        }
        uint64_t base = blockEnds_.front() - rowsToBlockEnd(storeFirst);
        change.linesLeft = storeFirst - first_;
        change.rowsLeft = base - base_;
        base_ = base;
        first_ = storeFirst;
    }
    for (uint64_t line = std::max(end_, storeFirst); line < storeEnd; ++line) {
        addLine(line);
        ++change.linesAdded;
        change.rowsAdded += rowsOf(line);
    }
    return change;
}

uint64_t MessageViewRows::rowsToBlockEnd(uint64_t line) const {
    const uint64_t blockEnd = std::min((line / kBlockLines + 1) * kBlockLines, end_);
    uint64_t rows = 0;
    for (uint64_t n = line; n < blockEnd; ++n) rows += store_.rows(n);
    return rows;
}

uint64_t MessageViewRows::rowOfLine(uint64_t line) const {
    if (empty()) return 0;
    line = std::clamp(line, first_, end_ - 1);
    const uint64_t before = blockEnds_[static_cast<size_t>(line / kBlockLines - firstBlock_)] - rowsToBlockEnd(line);
    return before - base_;
}

RowPlace MessageViewRows::placeOfRow(uint64_t row) const {
    if (empty()) return {first_, 0};
    const uint64_t total = totalRows();
    if (row >= total) return {end_ - 1, rowsOf(end_ - 1) - 1};
    const uint64_t target = base_ + row;
    auto block = std::upper_bound(blockEnds_.begin(), blockEnds_.end(), target);
    const size_t k = static_cast<size_t>(block - blockEnds_.begin());
    // The oldest block may have lost its front lines, so the walk there starts at first_ and base_
    // instead of the block's boundary.
    uint64_t line = k == 0 ? first_ : (firstBlock_ + k) * kBlockLines;
    uint64_t before = k == 0 ? base_ : blockEnds_[k - 1];
    for (; line < end_; ++line) {
        const uint32_t rows = rowsOf(line);
        if (before + rows > target) return {line, static_cast<uint32_t>(target - before)};
        before += rows;
    }
    return {end_ - 1, rowsOf(end_ - 1) - 1};
}

RowPlace MessageViewRows::clamp(RowPlace place) const {
    if (empty()) return {first_, 0};
    if (place.line < first_) return {first_, 0};
    if (place.line >= end_) return {end_ - 1, rowsOf(end_ - 1) - 1};
    // The subtraction cannot go below zero, since wrapRows records at least one row for a line.
    place.row = std::min(place.row, rowsOf(place.line) - 1);
    return place;
}

const LaidOutLine& MessageViewRows::laidOut(uint64_t line) {
    // A line that has left shows as nothing rather than as memory that was freed.
    static const LaidOutLine kGone;
    if (!store_.holds(line)) return kGone;
    LaidOutLine& layout = layouts_[static_cast<size_t>(line % kKeptLayouts)];
    if (layout.number != line) {
        builder_.build(store_.byNumber(line), layout.shown);
        wrapLine(layout.shown, width_, advances_, layout.rowStarts);
        layout.number = line;
    }
    return layout;
}

}  // namespace selk
