/*
 * Answers the keys and letters typed in an open menu with a move for the caller to carry out. No
 * state is kept between calls: the popup's count and selection come in with each one.
 * menuMnemonics chooses a position in each label, which answerMenuLetter compares with the typed
 * letter and labelWithMnemonic marks for drawing, so they need the same labels in the same order.
 */
#include "portable_ui/menu/menu_keys.h"

#include <algorithm>

#include "text/case_fold.h"

namespace selk {
namespace {

int step(int count, int from, int by) {
    if (count <= 0) return -1;
    // With nothing selected, Down starts at the first entry and Up at the last.
    if (from < 0) return by > 0 ? 0 : count - 1;
    // The remainder of a negative number is negative, hence the second round: from 0 by -1 with 5
    // entries gives -1, then 4.
    return ((from + by) % count + count) % count;
}

bool isLetterOrDigit(char16_t c) {
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
           (c >= 0x00C0 && c <= 0x024F && c != 0x00D7 && c != 0x00F7) || (c >= 0x0400 && c <= 0x04FF);
}

bool startsWord(std::u16string_view label, size_t at) { return at == 0 || !isLetterOrDigit(label[at - 1]); }

}  // namespace

MenuKeyAnswer answerMenuKey(MenuKey key, const MenuKeyPlace& place) {
    switch (key) {
    // An empty popup answers none to Down, Up, Home and End, so a select never carries the index
    // -1.
    case MenuKey::down: return place.count ? MenuKeyAnswer{MenuMove::select, step(place.count, place.selected, 1)}
                                           : MenuKeyAnswer{};
    case MenuKey::up: return place.count ? MenuKeyAnswer{MenuMove::select, step(place.count, place.selected, -1)}
                                         : MenuKeyAnswer{};
    case MenuKey::home: return place.count ? MenuKeyAnswer{MenuMove::select, 0} : MenuKeyAnswer{};
    case MenuKey::end: return place.count ? MenuKeyAnswer{MenuMove::select, place.count - 1} : MenuKeyAnswer{};
    case MenuKey::right:
        if (place.selected >= 0 && place.selectedOpensPopup) return {MenuMove::openSubmenu, place.selected};
        if (place.underBar) return {MenuMove::nextInBar};
        return {};
    case MenuKey::left:
        // Tested before underBar, so that Left inside a nested popup goes back one level and does
        // not leave for the neighbouring menu.
        if (place.openedFromPopup) return {MenuMove::closeSubmenu};
        if (place.underBar) return {MenuMove::previousInBar};
        return {};
    case MenuKey::enter:
        if (place.selected < 0) return {};
        return {place.selectedOpensPopup ? MenuMove::openSubmenu : MenuMove::choose, place.selected};
    case MenuKey::escape: return {place.openedFromPopup ? MenuMove::closeSubmenu : MenuMove::close};
    case MenuKey::other: break;
    }
    return {};
}

std::vector<int> menuMnemonics(std::span<const std::u16string> labels) {
    std::u16string taken;
    std::vector<int> out;
    out.reserve(labels.size());
    // Earlier labels have first claim: "Open", "Options" and "Op" give 0, 1 and -1, as "o" and
    // then "p" are taken.
    for (const std::u16string& label : labels) {
        auto free = [&](size_t at) {
            return isLetterOrDigit(label[at]) && taken.find(foldCase(label[at])) == std::u16string::npos;
        };
        int chosen = -1;
        // The first letter, then the first letters of the words, then any letter.
        for (int pass = 0; pass < 3 && chosen < 0; ++pass) {
            for (size_t at = 0; at < label.size() && chosen < 0; ++at) {
                if (!isLetterOrDigit(label[at])) continue;
                if (pass == 0) {
                    if (free(at)) chosen = static_cast<int>(at);
                    // The first pass looks at the first letter or digit only and ends there, free
                    // or not.
                    break;
                }
                if ((pass == 2 || startsWord(label, at)) && free(at)) chosen = static_cast<int>(at);
            }
        }
        // Stored folded, so a letter taken in one case is taken in the other too.
        if (chosen >= 0) taken.push_back(foldCase(label[static_cast<size_t>(chosen)]));
        out.push_back(chosen);
    }
    return out;
}

MenuKeyAnswer answerMenuLetter(char16_t typed, std::span<const std::u16string> labels,
                               std::span<const int> mnemonics, const MenuKeyPlace& place) {
    if (!isLetterOrDigit(typed)) return {};
    const char16_t wanted = foldCase(typed);
    std::vector<int> matches;
    // Lists of unequal length are read only as far as both reach.
    const size_t count = std::min(labels.size(), mnemonics.size());
    for (size_t i = 0; i < count; ++i) {
        const int at = mnemonics[i];
        if (at >= 0 && static_cast<size_t>(at) < labels[i].size() &&
            foldCase(labels[i][static_cast<size_t>(at)]) == wanted)
            matches.push_back(static_cast<int>(i));
    }
    if (matches.empty()) return {};
    if (matches.size() == 1) {
        const bool opens = matches[0] == place.selected && place.selectedOpensPopup;
        return {opens ? MenuMove::openSubmenu : MenuMove::choose, matches[0]};
    }
    // The loop filled matches in ascending order, which upper_bound needs. With matches 1, 4 and
    // 6, a selection of 4 moves to 6, 6 wraps round to 1, and no selection (-1) gives 1.
    auto next = std::upper_bound(matches.begin(), matches.end(), place.selected);
    return {MenuMove::select, next == matches.end() ? matches.front() : *next};
}

std::u16string labelWithMnemonic(std::u16string_view label, int mnemonic) {
    std::u16string out;
    out.reserve(label.size() + 2);
    // "R&D" with mnemonic 0 becomes "&R&&D"; a mnemonic of -1 equals no index and adds no mark.
    for (size_t i = 0; i < label.size(); ++i) {
        if (static_cast<int>(i) == mnemonic) out.push_back(u'&');
        if (label[i] == u'&') out.push_back(u'&');
        out.push_back(label[i]);
    }
    return out;
}

}  // namespace selk
