#pragma once
// Tab in the input line completes the word before the caret; Tab again cycles
// through the other matches, Shift+Tab back; any other key takes what is shown.
//
// The word is the run of characters before the caret back to a space or a control
// character. A word after a leading '/' completes to commands, a word starting with
// '#' to channels, any other to nicks. A name matches when it starts with the word,
// letter case ignored: ASCII letters and '{', '|', '}', '~' against '[', '\', ']',
// '^' as IRC compares nicks, Latin-1 and Cyrillic letters (Ё, і, ї too) by their
// case pairs. A nick at the start of the line gets options.completionsuffix after
// it, everything else a space (not a second one where a space follows the caret).
// No match changes nothing.
//
// The field's text is UTF-16, the names UTF-8; positions count UTF-16 units.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selk {

enum class CompletionKind { nick, channel, command };

// The names a word of that kind may complete to, best first (UTF-8), unfiltered.
using CompletionNames = std::function<std::vector<std::string>(CompletionKind)>;

// Replace units [from, to) of the field with text; the caret goes after it.
struct FieldEdit {
    size_t from = 0, to = 0;
    std::u16string text;
    friend bool operator==(const FieldEdit&, const FieldEdit&) = default;
};

// One text unit folded for the match (see above).
char16_t foldForCompletion(char16_t unit);

class TabCompletion {
public:
    // Tab (backwards for Shift+Tab) in a field with that text and caret. Returns the
    // edit to make, none when nothing changes. Goes on cycling while the field still
    // shows the last completion with the caret after it; else starts anew.
    // lineStartSuffix: options.completionsuffix, what follows a nick at the start.
    std::optional<FieldEdit> press(std::u16string_view field, size_t caret, bool backwards,
                                   const CompletionNames& names, std::u16string_view lineStartSuffix);
    // Any other key: the completion shown is taken; the next Tab starts anew.
    void accept() { matches_.clear(); }
    bool cycling() const { return !matches_.empty(); }

private:
    std::optional<FieldEdit> start(std::u16string_view field, size_t caret, bool backwards,
                                   const CompletionNames& names, std::u16string_view lineStartSuffix);
    FieldEdit show(size_t index, size_t replacedEnd);

    std::vector<std::u16string> matches_;   // each with its suffix
    size_t index_ = 0;
    size_t from_ = 0;                       // where the word began
    size_t shownEnd_ = 0;                   // the caret after the completion shown
    std::u16string shownField_;             // the field as the completion left it
};

}  // namespace selk
