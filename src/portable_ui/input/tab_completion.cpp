/*
 * Completes the word before the caret and remembers the result, so that a further Tab can swap one
 * match for the next. press compares the field and caret with what show last recorded: if they
 * agree it steps through matches_, otherwise start finds the word, asks for names of its kind and
 * builds a new list. A non-empty matches_ is what marks a cycle. Edits are only returned, so the
 * caller has to apply them to the field for the next press to recognise it.
 */
#include "portable_ui/input/tab_completion.h"

#include <algorithm>

#include "text/utf8.h"

namespace selk {
namespace {

bool endsWord(char16_t unit) { return unit <= u' '; }

// The word before the caret: from the last space or control character on.
size_t wordStart(std::u16string_view field, size_t caret) {
    size_t from = caret;
    while (from > 0 && !endsWord(field[from - 1])) --from;
    return from;
}

bool startsWithFolded(std::u16string_view name, std::u16string_view word) {
    // Keeps name[i] in range below; a name equal to the word still matches.
    if (name.size() < word.size()) return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (foldForCompletion(name[i]) != foldForCompletion(word[i])) return false;
    return true;
}

// The word must not be empty, as front() is read unchecked; start returns earlier for an empty
// one.
CompletionKind kindOfWord(std::u16string_view word, bool lineStart) {
    if (lineStart && word.front() == u'/') return CompletionKind::command;
    if (word.front() == u'#') return CompletionKind::channel;
    return CompletionKind::nick;
}

}  // namespace

char16_t foldForCompletion(char16_t u) {
    switch (u) {
    case u'{': return u'[';
    case u'|': return u'\\';
    case u'}': return u']';
    case u'~': return u'^';
    default: break;
    }
    if (u >= u'A' && u <= u'Z') return static_cast<char16_t>(u + 0x20);
    // Latin-1 capitals, without the multiplication sign.
    if (u >= 0x00C0 && u <= 0x00DE && u != 0x00D7) return static_cast<char16_t>(u + 0x20);
    // Cyrillic: А..Я to а..я, Ѐ..Џ (Ё, Є, І, Ї, ...) to ѐ..џ.
    if (u >= 0x0410 && u <= 0x042F) return static_cast<char16_t>(u + 0x20);
    // These pairs lie 0x50 apart, not 0x20: 0x0401 becomes 0x0451.
    if (u >= 0x0400 && u <= 0x040F) return static_cast<char16_t>(u + 0x50);
    return u;
}

std::optional<FieldEdit> TabCompletion::press(std::u16string_view field, size_t caret, bool backwards,
                                              const CompletionNames& names, std::u16string_view lineStartSuffix) {
    caret = std::min(caret, field.size());
    if (!cycling() || caret != shownEnd_ || field != shownField_) {
        accept();
        return start(field, caret, backwards, names, lineStartSuffix);
    }
    // The lone match is already in the field, so there is no edit, but the cycle stays open.
    if (matches_.size() == 1) return std::nullopt;
    // Adding size() before subtracting keeps the unsigned index from wrapping below zero: with
    // three matches, 0 goes back to 2.
    size_t next = backwards ? (index_ + matches_.size() - 1) % matches_.size() : (index_ + 1) % matches_.size();
    // The replaced range ends at shownEnd_, so the previous match goes together with its suffix.
    return show(next, shownEnd_);
}

std::optional<FieldEdit> TabCompletion::start(std::u16string_view field, size_t caret, bool backwards,
                                              const CompletionNames& names, std::u16string_view lineStartSuffix) {
    const size_t from = wordStart(field, caret);
    const std::u16string_view word = field.substr(from, caret - from);
    if (word.empty() || !names) return std::nullopt;
    const bool lineStart = from == 0;
    const CompletionKind kind = kindOfWord(word, lineStart);
    // A command is offered with its '/', as it is typed.
    const std::u16string_view typed = kind == CompletionKind::command ? word.substr(1) : word;
    const std::u16string_view prefix = kind == CompletionKind::command ? u"/" : u"";
    std::u16string suffix(kind == CompletionKind::nick && lineStart ? lineStartSuffix : u" ");
    // A space already after the caret is not doubled.
    if (!suffix.empty() && suffix.back() == u' ' && caret < field.size() && field[caret] == u' ') suffix.pop_back();

    std::vector<std::u16string> matches;
    for (const std::string& name : names(kind)) {
        std::u16string unit = utf8ToUtf16(name);
        if (unit.empty() || !startsWithFolded(unit, typed)) continue;
        unit.insert(0, prefix);
        unit += suffix;
        // A name the pool holds twice is offered once.
        if (std::find(matches.begin(), matches.end(), unit) == matches.end()) matches.push_back(std::move(unit));
    }
    if (matches.empty()) return std::nullopt;
    // The state is set only once something matches; press has already emptied matches_, so a
    // failed start leaves no cycle behind.
    matches_ = std::move(matches);
    from_ = from;
    // show applies its edit to this copy, so it must first hold the field as it is before the
    // edit.
    shownField_.assign(field);
    FieldEdit edit = show(backwards ? matches_.size() - 1 : 0, caret);
    // The only match, already typed out with its suffix: nothing to change.
    if (matches_.size() == 1 && field.substr(from, edit.text.size()) == edit.text && caret == from + edit.text.size())
        return std::nullopt;
    return edit;
}

FieldEdit TabCompletion::show(size_t index, size_t replacedEnd) {
    index_ = index;
    FieldEdit edit{from_, replacedEnd, matches_[index]};
    shownField_.replace(edit.from, edit.to - edit.from, edit.text);
    shownEnd_ = edit.from + edit.text.size();
    return edit;
}

}  // namespace selk
