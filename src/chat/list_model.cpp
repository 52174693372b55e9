#include "chat/list_model.h"

#include <algorithm>
#include <limits>

#include "chat/nick_collation.h"
#include "text/utf8.h"

namespace selk {

bool ListModel::makeRoom() {
    if (count() < capacity_) return true;
    int grown = bounded_ ? std::min(capacity_ + kCapacityStep, kMaxCapacity) : capacity_ + kCapacityStep;
    if (grown <= capacity_) return false;
    capacity_ = grown;
    return true;
}

int ListModel::insertAt(size_t at, std::string_view text) {
    const int position = static_cast<int>(at);
    noteChange(position);
    entries_.insert(at, std::make_unique<ListEntry>(ListEntry{std::string(text), utf8ToUtf16(text), 0}));
    // Selection and caret follow their entries.
    if (caret_ >= position) ++caret_;
    if (selection_ >= position) ++selection_;
    recomputeScrolling();
    return position;
}

int ListModel::add(std::string_view text) {
    if (!makeRoom()) return kErrSpace;
    // Before the first entry that is not smaller, so a new text goes before equal ones.
    // Lists are mostly filled in order: a text after the last entry needs no search.
    size_t at = entries_.size();
    if (!inOrder_ && !entries_.empty() && compareCollated(entries_.back().text, text) >= 0)
        at = entries_.lowerBound(text);
    return insertAt(at, text);
}

int ListModel::insert(int index, std::string_view text) {
    if (!makeRoom()) return kErrSpace;
    if (inOrder_)
        return insertAt(index < 0 || index > count() ? entries_.size() : static_cast<size_t>(index), text);
    // Its neighbours tell whether the index asked keeps the order, as the caller
    // that knows the order asks; only a wrong one costs the searches.
    if (index >= 0 && index <= count()) {
        const auto at = static_cast<size_t>(index);
        if ((at == entries_.size() || compareCollated(text, entries_[at].text) <= 0) &&
            (at == 0 || compareCollated(entries_[at - 1].text, text) <= 0))
            return insertAt(at, text);
    }
    const size_t first = entries_.lowerBound(text);
    const size_t last = std::max(first, entries_.upperBound(text));
    const size_t wanted = index < 0 || index > count() ? entries_.size() : static_cast<size_t>(index);
    return insertAt(std::clamp(wanted, first, last), text);
}

int ListModel::remove(int index) {
    if (index < 0 || index >= count()) return kErr;
    noteChange(index);
    entries_.erase(static_cast<size_t>(index));
    // The entries after it move up; a removed selected or caret entry leaves none,
    // so emptying the list from row 0 ends with both at -1.
    auto follow = [index](int& mark) {
        if (mark > index) --mark;
        else if (mark == index) mark = -1;
    };
    follow(selection_);
    follow(caret_);
    recomputeScrolling();
    return count();
}

void ListModel::reset() {
    noteChange(0);
    if (!entries_.empty()) entries_.clear();
    // Nothing stays selected, so the rows added next are shown from the top.
    selection_ = -1;
    caret_ = -1;
    top_ = 0;
    recomputeScrolling();
}

int ListModel::select(int index) {
    if (index < 0 || index >= count()) return kErr;
    noteChange(std::min({selection_, caret_, index}));
    selection_ = caret_ = index;
    return index;
}

const ListEntry* ListModel::entry(int index) const {
    if (index < 0 || index >= count()) return nullptr;
    return &entries_[static_cast<size_t>(index)];
}

int ListModel::textLength(int index) const {
    const ListEntry* e = entry(index);
    return e ? static_cast<int>(e->displayText.size()) : kErr;
}

std::optional<uint32_t> ListModel::itemData(int index) const {
    const ListEntry* e = entry(index);
    if (!e) return std::nullopt;
    return e->data;
}

bool ListModel::setItemData(int index, uint32_t data) {
    if (index < 0 || index >= count()) return false;
    entries_[static_cast<size_t>(index)].data = data;
    return true;
}

bool ListModel::setDimmed(int index, bool dimmed) {
    if (index < 0 || index >= count()) return false;
    noteChange(index);
    entries_[static_cast<size_t>(index)].dimmed = dimmed;
    return true;
}

void ListModel::setClientHeight(int height) {
    clientHeight_ = std::max(height, 0);
    visibleRows_ = clientHeight_ / rowHeight_;
    recomputeScrolling();
}

void ListModel::setRowHeight(int height) {
    rowHeight_ = std::max(height, 1);
    setClientHeight(clientHeight_);
}

bool ListModel::moveCaret(int step) {
    int n = count();
    if (n == 0) return false;
    // Only the sign of step counts. Adding n - 1 instead of subtracting 1 wraps without a negative
    // remainder: of 5 rows, up from 0 gives 4.
    caret_ = step < 0 ? (caret_ + n - 1) % n : (caret_ + 1) % n;
    if (caret_ < 0) caret_ += n;
    selection_ = caret_;
    makeCaretVisible();
    return true;
}

bool ListModel::jumpCaret(ListJump jump) {
    const int n = count();
    if (n == 0) return false;
    // With 5 visible rows a page is 4, so one row stays in sight; the minimum of 1 keeps the keys
    // moving in a tiny window.
    const int page = visibleRows_ > 1 ? visibleRows_ - 1 : 1;
    const int from = caret_ < 0 ? 0 : caret_;
    int to = from;
    switch (jump) {
    case ListJump::first: to = 0; break;
    case ListJump::last: to = n - 1; break;
    case ListJump::pageUp: to = from - page; break;
    case ListJump::pageDown: to = caret_ < 0 ? 0 : from + page; break;
    }
    to = to < 0 ? 0 : (to >= n ? n - 1 : to);
    // Compared with caret_, not from: without a caret, Home still selects row 0.
    if (to == caret_ && selection_ == caret_) return false;
    caret_ = selection_ = to;
    makeCaretVisible();
    return true;
}

int ListModel::rowAt(int y) const {
    if (y < 0) return -1;
    int index = top_ + y / rowHeight_;
    return index < count() ? index : -1;
}

bool ListModel::click(int y) {
    int index = rowAt(y);
    if (index < 0) return false;
    selection_ = caret_ = index;
    return true;
}

ListScrollResult ListModel::scroll(ListScroll request, int thumbPosition) {
    // Never above the first row: painting starts at top, and a list shorter than
    // its window would otherwise scroll to a negative row.
    int last = std::max(count() - visibleRows_, 0);
    // With 40 entries and 10 visible rows, last is 30 and a thumb at 35 becomes 30.
    thumbPosition = std::clamp(thumbPosition, 0, last);
    switch (request) {
    case ListScroll::lineUp: top_ = std::max(top_ - 1, 0); break;
    case ListScroll::lineDown: top_ = std::min(top_ + 1, last); break;
    case ListScroll::pageUp: top_ = std::max(top_ - visibleRows_, 0); break;
    case ListScroll::pageDown: top_ = std::min(top_ + visibleRows_, last); break;
    case ListScroll::thumbPosition:
        top_ = thumbPosition;
        scrollBar_.position = top_;
        return {true, false};
    case ListScroll::thumbTrack:
        // While the thumb is dragged the rows follow, but scrollBar_.position keeps its old value
        // until a later request sets it.
        top_ = thumbPosition;
        return {false, true};
    case ListScroll::top: top_ = 0; break;
    case ListScroll::bottom: top_ = last; break;
    case ListScroll::endScroll: return {false, false};
    }
    scrollBar_.position = top_;
    return {true, true};
}

bool ListModel::makeCaretVisible() {
    int old = top_;
    if (caret_ < top_) top_ = caret_;
    // Scrolls just far enough to make the caret the last visible row: with 10 rows and top 0,
    // caret 12 gives top 3. A caret of -1 ends with top 0.
    if (caret_ >= top_ + visibleRows_) top_ = caret_ - visibleRows_ + 1;
    if (top_ < 0) top_ = 0;
    if (top_ == old) return false;
    scrollBar_.position = top_;
    return true;
}

bool ListModel::takeShownChange() {
    // A row partly shown below the last whole one counts as shown.
    const bool changed = top_ != shownTop_ || firstChanged_ <= top_ + visibleRows_;
    firstChanged_ = std::numeric_limits<int>::max();
    shownTop_ = top_;
    return changed;
}

void ListModel::recomputeScrolling() {
    if (count() > visibleRows_) {
        // Filled in before makeCaretVisible, which corrects the position only when it moves top_.
        scrollBar_ = {true, count() - visibleRows_, top_};
        makeCaretVisible();
    } else {
        scrollBar_ = {};
        top_ = 0;
    }
}

}  // namespace selk
