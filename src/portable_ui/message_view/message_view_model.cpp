/*
 * Keeps the rows, scroll position, selection and current match of a message view in step with its
 * store. Changes flow one way: rows_ is brought up to date with the store or the new layout first,
 * then scroll_ and selection_ are adjusted from it. Selection and match are line numbers with
 * offsets into the shown text, so a new presentation drops them while a new width or font leaves
 * them valid. Painting, hit testing and finding all catch up with the store before they read rows.
 */
#include "portable_ui/message_view/message_view_model.h"

#include <algorithm>

namespace selk {

// rows_ is built over builder_ and advances_, so those two must stay declared before it in the
// class: members are initialised in the order of declaration.
MessageViewModel::MessageViewModel(const MessageStore& store, AdvanceTable::Fill fill)
    : store_(store), advances_(std::move(fill)), rows_(store, builder_, advances_) {
    rows_.relayout();
}

void MessageViewModel::setPresentation(ViewPresentation presentation) {
    builder_.setPresentation(std::move(presentation));
    rows_.relayout();
    scroll_.widthChanged(rows_);
    // Offsets taken under the old presentation (with or without the timestamps) no
    // longer name the same text.
    selection_.clear();
    found_.reset();
    dragging_ = false;
}

void MessageViewModel::setFont(int lineHeight, std::string_view font) {
    // At least 1, because heights and paint positions are divided by it.
    lineHeight_ = std::max(lineHeight, 1);
    if (font.empty()) advances_.reset();
    else advances_.select(font);
    scroll_.setPageRows(height_ / lineHeight_);
    rows_.relayout();
    scroll_.widthChanged(rows_);
}

void MessageViewModel::resize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 0);
    // Only whole rows count: a height of 100 with rows of 16 gives a page of 6.
    scroll_.setPageRows(height_ / lineHeight_);
    rows_.setWidth(width_);
    scroll_.widthChanged(rows_);
}

ViewUpdate MessageViewModel::linesChanged() {
    // The sync comes first, since the scroll position and the selection are adjusted to the rows
    // it leaves. A match whose line has left the store is forgotten, so the next find does not
    // start from it.
    const MessageViewRows::Change change = rows_.sync();
    ViewUpdate update;
    update.rowsMoved = scroll_.linesChanged(rows_, change);
    update.scrollBarChanged = change.linesAdded > 0 || change.linesLeft > 0;
    selection_.keepWithin(rows_.firstLine(), rows_.endLine());
    if (found_ && !store_.holds(found_->line)) found_.reset();
    return update;
}

// Comparing both ends notices lines added as well as lines dropped. The ViewUpdate is discarded
// here, so a window that needs to know what to repaint has to call linesChanged itself.
void MessageViewModel::catchUp() {
    if (rows_.firstLine() != store_.firstNumber() || rows_.endLine() != store_.endNumber()) linesChanged();
}

// Appends to row.segments, which the caller has to empty first. A segment ends at the nearest of
// the span's end, the row's end and a selection edge: a row and span of 0-10 with 3-6 selected
// gives 0-3, 3-6 and 6-10.
void MessageViewModel::splitRow(PaintRow& row) {
    const ViewLine& shown = row.line->shown;
    const auto [selectedBegin, selectedEnd] = selection_.inLine(row.lineNumber, shown.text.size());
    size_t span = 0;
    while (span < shown.spans.size() && shown.spans[span].end <= row.begin) ++span;
    int x = 0;
    for (size_t at = row.begin; at < row.end && span < shown.spans.size();) {
        const ViewSpan& look = shown.spans[span];
        size_t end = std::min<size_t>(look.end, row.end);
        // The selection's edges cut segments too.
        for (size_t edge : {selectedBegin, selectedEnd})
            if (edge > at && edge < end) end = edge;
        PaintSegment segment;
        segment.begin = at;
        segment.end = end;
        segment.x = x;
        segment.width = advances_.width(std::u16string_view(shown.text).substr(at, end - at), look.bold);
        segment.color = look.color;
        segment.background = look.background;
        segment.filled = look.filled;
        segment.bold = look.bold;
        segment.underline = look.underline;
        segment.selected = at >= selectedBegin && at < selectedEnd;
        row.segments.push_back(segment);
        x += segment.width;
        at = end;
        if (at >= look.end) ++span;
    }
}

void MessageViewModel::paintRows(int top, int bottom, const std::function<void(const PaintRow&)>& draw) {
    catchUp();
    if (rows_.empty() || bottom <= top) return;
    const int firstShown = std::max(top, 0) / lineHeight_;
    // bottom is exclusive: with rows of 16, a range from 20 to 40 covers the shown rows 1 and 2.
    const int lastShown = (bottom - 1) / lineHeight_;
    const uint64_t total = rows_.totalRows();
    uint64_t absolute = topRow() + static_cast<uint64_t>(firstShown);
    if (absolute >= total) return;
    RowPlace place = rows_.placeOfRow(absolute);
    // One PaintRow serves all the rows, so draw must not keep the reference or its segments after
    // it returns.
    PaintRow row;
    for (int shown = firstShown; shown <= lastShown && absolute < total; ++shown, ++absolute) {
        row.y = shown * lineHeight_;
        row.lineNumber = place.line;
        row.row = place.row;
        row.line = &rows_.laidOut(place.line);
        std::tie(row.begin, row.end) = row.line->row(place.row);
        row.segments.clear();
        splitRow(row);
        draw(row);
        // Steps to the next row directly, on to row 0 of the next line after a line's last,
        // instead of looking up the place again for each row.
        if (place.row + 1 < row.line->rows()) {
            ++place.row;
        } else {
            ++place.line;
            place.row = 0;
        }
    }
}

void MessageViewModel::scrollLines(int64_t rows) {
    catchUp();
    scroll_.scrollBy(rows_, rows);
}

void MessageViewModel::pageUp() {
    catchUp();
    scroll_.pageUp(rows_);
}

void MessageViewModel::pageDown() {
    catchUp();
    scroll_.pageDown(rows_);
}

void MessageViewModel::toTop() {
    catchUp();
    scroll_.toTop(rows_);
}

void MessageViewModel::toBottom() { scroll_.toBottom(); }

void MessageViewModel::thumbTo(int position) {
    catchUp();
    // The bar's position is not used as a row number; it is first turned into one.
    scroll_.scrollToRow(rows_, scroll_.rowOfBarPosition(rows_, position));
}

ScrollBarState MessageViewModel::scrollBar() {
    catchUp();
    return scroll_.scrollBar(rows_);
}

uint64_t MessageViewModel::topRow() {
    catchUp();
    return scroll_.topRow(rows_);
}

Hit MessageViewModel::hitAt(int x, int y) {
    catchUp();
    return hitTest(rows_, geometry(), x, y, shaper_);
}

void MessageViewModel::mouseDown(int x, int y, bool shift) {
    // Forgets the match, so that the next find starts from what is in sight and not from an
    // earlier hit.
    found_.reset();
    selection_.press(hitAt(x, y).point, shift);
    dragging_ = true;
}

void MessageViewModel::mouseMove(int x, int y) {
    if (!dragging_) return;
    // Outside the view the rows beyond it scroll in, and the selection goes to the
    // edge, never to rows the user cannot see.
    if (y < 0) scrollLines(-1);
    else if (y >= height_) scrollLines(1);
    // Taken after the scroll, so the selection reaches the row that has just come in. The inner
    // max keeps the clamp's bounds in order when the height is 0.
    selection_.drag(hitAt(x, std::clamp(y, 0, std::max(height_ - 1, 0))).point);
}

std::u16string MessageViewModel::mouseUp() {
    catchUp();
    // Without a press there is nothing to copy, and a selection made by find or markLine stays as
    // it is.
    if (!dragging_) return {};
    dragging_ = false;
    // The text is taken before the selection collapses to the caret.
    std::u16string text = selectedText(rows_, selection_);
    selection_.select(selection_.caret(), selection_.caret());
    return text;
}

std::optional<std::string> MessageViewModel::addressAt(int x, int y) {
    Hit hit = hitAt(x, y);
    if (!hit.onText) return std::nullopt;
    // Qualified, because the member of the same name hides the free function.
    return selk::addressAt(rows_, hit.point);
}

// Goes through the store itself and not the rows, so it needs no catchUp and wrapping adds no line
// breaks. The separator goes before every line but the first, so none trails.
std::u16string MessageViewModel::text() {
    std::u16string all;
    ViewLine shown;
    for (uint64_t line = store_.firstNumber(); line < store_.endNumber(); ++line) {
        if (line > store_.firstNumber()) all += u"\r\n";
        builder_.build(store_.byNumber(line), shown);
        all += shown.text;
    }
    return all;
}

std::optional<FindMatch> MessageViewModel::find(std::u16string_view text, FindDirection direction) {
    catchUp();
    if (rows_.empty()) return std::nullopt;
    FindStart start;
    // A further find goes on from the last match. The first one starts from what is in sight:
    // upwards from the line of the last shown row, downwards from the line at the top.
    if (found_) {
        start = FindStart::at(*found_);
    } else if (direction == FindDirection::kUp) {
        const uint64_t lastShown = std::min(topRow() + static_cast<uint64_t>(pageRows()), rows_.totalRows()) - 1;
        start = FindStart::beyondEnd(rows_.placeOfRow(lastShown).line);
    } else {
        start = FindStart::beforeStart(scroll_.top(rows_).line);
    }
    std::optional<FindMatch> match = findText(rows_, text, direction, start);
    // A failed search leaves the earlier match, the selection and the scroll position alone.
    if (!match) return std::nullopt;
    found_ = match;
    selection_.select({match->line, match->begin}, {match->line, match->end});
    // The whole line in sight when it fits, and the match in any case.
    scroll_.showLine(rows_, match->line);
    const LaidOutLine& line = rows_.laidOut(match->line);
    // rowStarts[row] is where row + 1 begins: with starts 12 and 24, a match at 15 is on row 1.
    // Showing this row after the line gives the match the last word when the line is taller than
    // the view.
    uint32_t row = 0;
    while (row + 1 < line.rows() && line.rowStarts[row] <= match->begin) ++row;
    scroll_.showRow(rows_, rows_.rowOfLine(match->line) + row);
    return match;
}

void MessageViewModel::markLine(uint64_t number) {
    catchUp();
    if (!store_.holds(number)) return;
    found_.reset();
    // The length of the shown text, so the mark takes in the timestamp prefix too.
    const auto length = static_cast<uint32_t>(rows_.laidOut(number).shown.text.size());
    selection_.select({number, 0}, {number, length});
    scroll_.showLine(rows_, number);
}

void MessageViewModel::endFind() {
    found_.reset();
    selection_.clear();
}

}  // namespace selk
