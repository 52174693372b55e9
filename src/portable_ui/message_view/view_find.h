#pragma once
// Finding text in a message view (Ctrl+F): matching ignores letter case, Cyrillic
// and the other scripts of case_fold.h too, over the lines as shown (timestamps
// included, as they are on the screen).
//
// "Next" goes up, to older lines, since the newest line is at the bottom where a
// search starts; "back" goes down. Each search starts next to the match found last
// (a match is never found twice in a row), or, with none, at the bottom of what the
// view shows going up (at its top going down). At the end of the lines it goes on
// from the other end, once around, and says that it did; a text that is nowhere is
// not found.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "portable_ui/message_view/message_view_rows.h"
#include "portable_ui/message_view/view_selection.h"

namespace selk {

enum class FindDirection { kUp, kDown };

struct FindMatch {
    uint64_t line = 0;
    uint32_t begin = 0, end = 0;     // offsets in the line as shown
    bool wrapped = false;            // went on from the other end to get here
    friend bool operator==(const FindMatch&, const FindMatch&) = default;
};

// Where a search starts: up, it takes matches that begin before `offset` on `line`
// (and then the lines above); down, matches that begin after it.
struct FindStart {
    uint64_t line = 0;
    int64_t offset = 0;

    // Next to a match found last.
    static FindStart at(const FindMatch& match) { return {match.line, match.begin}; }
    // The whole of a line: from its end going up, from its start going down.
    static FindStart beyondEnd(uint64_t line) { return {line, INT64_MAX}; }
    static FindStart beforeStart(uint64_t line) { return {line, -1}; }
};

// The nearest match of `text` from the start in the direction; nothing for an empty
// text or none anywhere.
std::optional<FindMatch> findText(MessageViewRows& rows, std::u16string_view text, FindDirection direction,
                                  const FindStart& start);

}  // namespace selk
