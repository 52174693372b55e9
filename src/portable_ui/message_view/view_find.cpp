/*
 * Searches the lines by building each one as shown, folding its case and looking for the folded
 * text in it. findText goes through the start line's near part, the lines onward, the lines from
 * the other end and last the rest of the start line, and stops at the first match. Nothing is kept
 * from one search to the next.
 */
#include "portable_ui/message_view/view_find.h"

#include <algorithm>

#include "text/case_fold.h"

namespace selk {
namespace {

class LineSearch {
public:
    // Folded the same way as the lines. Offsets found in folded text are handed out as offsets in
    // the shown text, so folding must keep every unit in its place.
    LineSearch(MessageViewRows& rows, std::u16string_view text) : rows_(rows), needle_(foldCase(text)) {}

    // The last (or the first) match on the line that begins in [low, high].
    std::optional<uint32_t> last(uint64_t line, int64_t low, int64_t high) {
        std::optional<uint32_t> found;
        // The line is folded once, in the loop's first step; later steps reuse folded_. Moving on
        // by one unit finds overlapping matches too: "aa" is in "aaa" at 0 and 1. A high of -1
        // ends the loop at the first match, so such a range is simply empty.
        for (size_t at = fold(line).find(needle_); at != std::u16string::npos; at = folded_.find(needle_, at + 1)) {
            auto begin = static_cast<int64_t>(at);
            if (begin > high) break;
            if (begin >= low) found = static_cast<uint32_t>(at);
        }
        return found;
    }
    std::optional<uint32_t> first(uint64_t line, int64_t low, int64_t high) {
        for (size_t at = fold(line).find(needle_); at != std::u16string::npos; at = folded_.find(needle_, at + 1)) {
            auto begin = static_cast<int64_t>(at);
            if (begin > high) break;
            if (begin >= low) return static_cast<uint32_t>(at);
        }
        return std::nullopt;
    }
    uint32_t length() const { return static_cast<uint32_t>(needle_.size()); }

private:
    const std::u16string& fold(uint64_t line) {
        rows_.builder().build(rows_.store().byNumber(line), shown_);
        folded_ = shown_.text;
        foldCaseInPlace(folded_);
        return folded_;
    }

    MessageViewRows& rows_;
    std::u16string needle_;
    ViewLine shown_;
    std::u16string folded_;
};

}  // namespace

std::optional<FindMatch> findText(MessageViewRows& rows, std::u16string_view text, FindDirection direction,
                                  const FindStart& start) {
    // With no lines, end - 1 below would not be a line number.
    if (text.empty() || rows.empty()) return std::nullopt;
    LineSearch search(rows, text);
    const uint64_t first = rows.firstLine(), end = rows.endLine();
    // A start in lines that have left counts as the top of what is kept.
    const uint64_t line = std::clamp(start.line, first, end - 1);
    const int64_t offset = start.line < first ? -1 : start.line >= end ? INT64_MAX : start.offset;
    auto match = [&](uint64_t at, std::optional<uint32_t> begin, bool wrapped) {
        return FindMatch{at, *begin, *begin + search.length(), wrapped};
    };
    if (direction == FindDirection::kUp) {
        if (auto b = search.last(line, 0, offset > 0 ? offset - 1 : -1)) return match(line, b, false);
        for (uint64_t at = line; at-- > first;)
            if (auto b = search.last(at, 0, INT64_MAX)) return match(at, b, false);
        for (uint64_t at = end; at-- > line + 1;)
            if (auto b = search.last(at, 0, INT64_MAX)) return match(at, b, true);
        // The offset itself is included, so a text with a single match is found again in the same
        // place, marked as wrapped.
        if (auto b = search.last(line, std::max<int64_t>(offset, 0), INT64_MAX)) return match(line, b, true);
    } else {
        // Adding one to INT64_MAX would overflow.
        const int64_t after = offset < INT64_MAX ? offset + 1 : INT64_MAX;
        if (auto b = search.first(line, after, INT64_MAX)) return match(line, b, false);
        for (uint64_t at = line + 1; at < end; ++at)
            if (auto b = search.first(at, 0, INT64_MAX)) return match(at, b, false);
        for (uint64_t at = first; at < line; ++at)
            if (auto b = search.first(at, 0, INT64_MAX)) return match(at, b, true);
        if (auto b = search.first(line, 0, offset)) return match(line, b, true);
    }
    return std::nullopt;
}

}  // namespace selk
