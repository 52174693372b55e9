#include "portable_ui/message_view/line_wrap.h"

#include <algorithm>

#include "portable_ui/message_view/text_shaping.h"

namespace selk {
namespace {

bool fitsOneRow(const ViewLine& line, int width, AdvanceTable& advances) {
    int x = 0;
    size_t covered = 0;
    for (const ViewSpan& span : line.spans) {
        if (span.start != covered || span.end > line.text.size()) return false;
        for (size_t i = span.start; i < span.end; ++i) x += advances.advance(line.text[i], span.bold);
        if (x > width) return false;
        covered = span.end;
    }
    return covered == line.text.size();
}

}  // namespace

void wrapLine(const ViewLine& line, int width, AdvanceTable& advances, std::vector<uint16_t>& rowStarts) {
    rowStarts.clear();
    width = std::max(width, 1);
    const std::u16string& text = line.text;
    const size_t n = text.size();
    constexpr size_t kNone = SIZE_MAX;
    size_t rowStart = 0;
    size_t breakAt = kNone;   // where the next row could start
    int x = 0;                // width of the row from rowStart up to i
    int xAtBreak = 0;         // of the row up to breakAt
    size_t span = 0;
    char16_t before = 0;      // the first unit of the character before i
    auto advance = [&](size_t at) {
        while (span + 1 < line.spans.size() && line.spans[span].end <= at) ++span;
        return advances.advance(text[at], span < line.spans.size() && line.spans[span].bold);
    };
    // Most lines fit: summing their advances settles it.
    if (fitsOneRow(line, width, advances)) return;
    for (size_t i = 0; i < n;) {
        const char16_t c = text[i];
        if (c == u' ') {
            x += advance(i);
            before = c;
            ++i;
            breakAt = i;
            xAtBreak = x;
            continue;
        }
        // A character with the units that continue it is measured and placed whole.
        size_t next = i + 1;
        int w = advance(i);
        for (; next < n && continuesCharacter(text[next]); ++next) w += advance(next);
        if (i > rowStart && (breaksAroundIt(c) || breaksAroundIt(before))) {
            breakAt = i;
            xAtBreak = x;
        }
        if (x + w > width && i > rowStart) {
            size_t start = i;
            if (breakAt != kNone && breakAt > rowStart) {
                start = breakAt;
                x -= xAtBreak;
            } else {
                x = 0;
            }
            rowStarts.push_back(static_cast<uint16_t>(start));
            rowStart = start;
            breakAt = kNone;
            continue;   // the same character again, on the new row
        }
        x += w;
        before = c;
        i = next;
    }
}

}  // namespace selk
