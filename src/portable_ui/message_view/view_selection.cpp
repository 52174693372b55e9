#include "portable_ui/message_view/view_selection.h"

#include <algorithm>

#include "portable_ui/message_view/address_word.h"
#include "portable_ui/message_view/text_shaping.h"
#include "text/utf8.h"

namespace selk {
namespace {

int64_t rowsDown(int y, int lineHeight) {
    // Rounded toward minus infinity: y = -1 is the row above the view.
    return y >= 0 ? y / lineHeight : -((-static_cast<int64_t>(y) + lineHeight - 1) / lineHeight);
}

bool boldAt(const ViewLine& line, size_t offset, size_t& span) {
    while (span + 1 < line.spans.size() && line.spans[span].end <= offset) ++span;
    return span < line.spans.size() && line.spans[span].bold;
}

// The caret offset in the row [begin, end) nearest x, measured from the table;
// whether x is over a character of the row.
std::pair<size_t, bool> offsetInRow(const ViewLine& line, size_t begin, size_t end, int x,
                                    AdvanceTable& advances) {
    const std::u16string& text = line.text;
    size_t span = 0;
    int left = 0;
    for (size_t i = begin; i < end;) {
        size_t next = i + 1;
        int width = advances.advance(text[i], boldAt(line, i, span));
        for (; next < end && continuesCharacter(text[next]); ++next)
            width += advances.advance(text[next], boldAt(line, next, span));
        if (x < left + width) return {x < left + width / 2 ? i : next, true};
        left += width;
        i = next;
    }
    return {end, false};
}

int xInRow(const ViewLine& line, size_t begin, size_t offset, AdvanceTable& advances) {
    size_t span = 0;
    int x = 0;
    for (size_t i = begin; i < offset && i < line.text.size(); ++i) x += advances.advance(line.text[i], boldAt(line, i, span));
    return x;
}

bool isBlank(char16_t c) { return c <= u' '; }

}  // namespace

Hit hitTest(MessageViewRows& rows, const ViewGeometry& geometry, int x, int y, RowShaper* shaper) {
    Hit hit;
    if (rows.empty()) {
        hit.point = {rows.firstLine(), 0};
        return hit;
    }
    const int64_t down = rowsDown(y, std::max(geometry.lineHeight, 1));
    if (down < 0 && geometry.topRow < static_cast<uint64_t>(-down)) {
        hit.point = {rows.firstLine(), 0};
        return hit;
    }
    const uint64_t row = geometry.topRow + static_cast<uint64_t>(down);
    if (row >= rows.totalRows()) {
        const uint64_t last = rows.endLine() - 1;
        hit.point = {last, static_cast<uint32_t>(rows.laidOut(last).shown.text.size())};
        return hit;
    }
    const RowPlace place = rows.placeOfRow(row);
    const LaidOutLine& line = rows.laidOut(place.line);
    const auto [begin, end] = line.row(place.row);
    hit.point.line = place.line;
    if (x < 0) {
        hit.point.offset = static_cast<uint32_t>(begin);
        return hit;
    }
    if (line.shown.shaped && shaper) {
        hit.point.offset = static_cast<uint32_t>(std::clamp(shaper->offsetAt(line.shown, begin, end, x), begin, end));
        hit.onText = x < shaper->xOf(line.shown, begin, end, end);
        return hit;
    }
    auto [offset, over] = offsetInRow(line.shown, begin, end, x, rows.advances());
    hit.point.offset = static_cast<uint32_t>(offset);
    hit.onText = over;
    return hit;
}

std::optional<RowPoint> pointOf(MessageViewRows& rows, const ViewGeometry& geometry, TextPoint point,
                                RowShaper* shaper) {
    if (rows.empty() || point.line < rows.firstLine() || point.line >= rows.endLine()) return std::nullopt;
    const LaidOutLine& line = rows.laidOut(point.line);
    const size_t offset = std::min<size_t>(point.offset, line.shown.text.size());
    size_t row = 0;
    while (row + 1 < line.rows() && line.rowStarts[row] <= offset) ++row;
    const auto [begin, end] = line.row(row);
    RowPoint at;
    at.y = (static_cast<int64_t>(rows.rowOfLine(point.line) + row) - static_cast<int64_t>(geometry.topRow)) *
           std::max(geometry.lineHeight, 1);
    at.x = line.shown.shaped && shaper ? shaper->xOf(line.shown, begin, end, offset)
                                       : xInRow(line.shown, begin, offset, rows.advances());
    return at;
}

void ViewSelection::press(TextPoint at, bool extend) {
    if (!extend) anchor_ = at;
    caret_ = at;
}

void ViewSelection::drag(TextPoint at) { caret_ = at; }

void ViewSelection::select(TextPoint from, TextPoint to) {
    anchor_ = from;
    caret_ = to;
}

std::pair<TextPoint, TextPoint> ViewSelection::range() const { return std::minmax(anchor_, caret_); }

std::pair<size_t, size_t> ViewSelection::inLine(uint64_t line, size_t length) const {
    const auto [from, to] = range();
    if (empty() || line < from.line || line > to.line) return {0, 0};
    size_t begin = line == from.line ? std::min<size_t>(from.offset, length) : 0;
    size_t end = line == to.line ? std::min<size_t>(to.offset, length) : length;
    return {begin, std::max(begin, end)};
}

void ViewSelection::keepWithin(uint64_t firstLine, uint64_t endLine) {
    if (empty()) return;
    auto [from, to] = range();
    if (to.line < firstLine || from.line >= endLine) {
        clear();
        return;
    }
    TextPoint& earlier = anchor_ < caret_ ? anchor_ : caret_;
    if (earlier.line < firstLine) earlier = {firstLine, 0};
}

std::u16string selectedText(MessageViewRows& rows, const ViewSelection& selection) {
    std::u16string text;
    if (selection.empty() || rows.empty()) return text;
    auto [from, to] = selection.range();
    const uint64_t first = std::max(from.line, rows.firstLine());
    const uint64_t last = std::min(to.line, rows.endLine() - 1);
    for (uint64_t line = first; line <= last; ++line) {
        const std::u16string& shown = rows.laidOut(line).shown.text;
        auto [begin, end] = selection.inLine(line, shown.size());
        text.append(shown, begin, end - begin);
        if (line < last) text += u"\r\n";
    }
    return text;
}

std::optional<std::string> addressAt(MessageViewRows& rows, TextPoint point) {
    if (rows.empty() || point.line < rows.firstLine() || point.line >= rows.endLine()) return std::nullopt;
    const std::u16string& text = rows.laidOut(point.line).shown.text;
    if (point.offset >= text.size() || isBlank(text[point.offset])) return std::nullopt;
    size_t begin = point.offset, end = point.offset;
    while (begin > 0 && !isBlank(text[begin - 1])) --begin;
    while (end < text.size() && !isBlank(text[end])) ++end;
    // The word with the blank in front that tells wordAt it starts there, not at a cut.
    std::optional<std::string> word = wordAt(" " + utf16ToUtf8(std::u16string_view(text).substr(begin, end - begin)), 1);
    return word ? addressOfWord(*word) : std::nullopt;
}

}  // namespace selk
