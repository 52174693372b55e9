#pragma once
// The model behind the skinned list box: entries kept sorted by the nick
// collation, the selection and the caret that follow their entries, the top row
// and the arithmetic of its scroll bar. The Win32 list box procedure owns one per
// window and forwards the LB_* messages, keys, clicks and scroll requests to it;
// after each call it repaints when told to and brings its scroll bar in line with
// scrollBar().
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "chat/list_rows.h"

namespace selk {

struct ListEntry {
    std::string text;              // as given (UTF-8)
    std::u16string displayText;    // the same text in UTF-16, for drawing
    uint32_t data = 0;             // the caller's value, 0 when added
    bool dimmed = false;           // drawn in the dimmed text colour (a member who is away)
};

// The vertical scroll bar as the model wants it: range 0 .. maximum, page size 1.
struct ListScrollBar {
    bool visible = false;
    int maximum = 0;
    int position = 0;
    friend bool operator==(const ListScrollBar&, const ListScrollBar&) = default;
};

// Home, End, Page Up and Page Down in the list.
enum class ListJump { first, last, pageUp, pageDown };

enum class ListScroll {
    lineUp, lineDown, pageUp, pageDown, thumbPosition, thumbTrack, top, bottom, endScroll,
};

// What a scroll request asks of the window.
struct ListScrollResult {
    bool moveBar = false;   // set the bar's position to top()
    bool repaint = false;
};

class ListModel {
public:
    static constexpr int kRowHeight = 13;   // at 96 DPI
    static constexpr int kCapacityStep = 64;
    static constexpr int kMaxCapacity = 1023;   // of a list that is not unbounded
    static constexpr int kErrSpace = -2;   // LB_ERRSPACE
    static constexpr int kErr = -1;        // LB_ERR

    // The rows stay where they are put, in the order they come, instead of sorted
    // (the mentions window's rows, oldest first).
    void keepOrder(bool kept) { inOrder_ = kept; }
    bool keepsOrder() const { return inOrder_; }
    // From now on the list grows as far as memory allows (the nick list: every
    // member of a big channel must be seen and chosen); others stop at kMaxCapacity.
    void setUnbounded() { bounded_ = false; }

    // LB_ADDSTRING: inserted before the first entry that compares greater than or
    // equal (at the end when the order is kept); the index, or kErrSpace when the
    // list is full.
    int add(std::string_view text);
    // LB_INSERTSTRING: at the index (-1 or past the end: the end) as far as the order
    // allows, that is, among the entries that compare equal to the text; so a
    // caller that knows its equal entries' order places it, and the list stays
    // sorted whatever it asks. The index taken, or kErrSpace when the list is full.
    int insert(int index, std::string_view text);
    // LB_DELETESTRING: the new count, or kErr.
    int remove(int index);
    // LB_RESETCONTENT.
    void reset();
    // LB_SETCURSEL, LB_SETCARETINDEX, LB_SETSEL: the index, or kErr when out of range
    // (then nothing changes).
    int select(int index);

    int count() const { return static_cast<int>(entries_.size()); }
    int capacity() const { return capacity_; }
    int selection() const { return selection_; }
    int caret() const { return caret_; }
    int top() const { return top_; }
    int visibleRows() const { return visibleRows_; }
    const ListEntry* entry(int index) const;
    // LB_GETTEXTLEN: UTF-16 units, or kErr.
    int textLength(int index) const;
    std::optional<uint32_t> itemData(int index) const;
    bool setItemData(int index, uint32_t data);
    // False for an index out of range.
    bool setDimmed(int index, bool dimmed);

    // A new client height: recomputes the visible rows and the scroll bar.
    void setClientHeight(int height);
    // The height of a row in pixels at the window's DPI; kRowHeight until set.
    void setRowHeight(int height);
    int rowHeight() const { return rowHeight_; }
    // Up or Left (-1), Down or Right (+1), wrapping around; the selection follows the
    // caret, which is made visible. False in an empty list (nothing changes).
    bool moveCaret(int step);
    // Home and End to the first and last entry; Page Up and Page Down a page less
    // one row (as the system's list box does), stopping at the ends, no wrapping.
    // The selection follows; false when the caret stays where it is.
    bool jumpCaret(ListJump jump);
    // The entry under a client y coordinate, or -1 below the last entry.
    int rowAt(int y) const;
    // A click on a row: the entry under y becomes selection and caret. False when
    // no entry is there (the click only takes the focus).
    bool click(int y);
    ListScrollResult scroll(ListScroll request, int thumbPosition = 0);
    // Brings the caret into the visible rows; true when top changed (the window then
    // moves its bar and repaints without erasing).
    bool makeCaretVisible();

    const ListScrollBar& scrollBar() const { return scrollBar_; }

    // Whether the rows shown from top() changed since the last call: an entry
    // added, removed, selected or dimmed there or above, or top() moved. A window
    // that changed the list with its redraw off repaints only then (a member who
    // joins a big channel far below the shown rows moves only the scroll bar).
    bool takeShownChange();

private:
    bool makeRoom();
    int insertAt(size_t at, std::string_view text);
    void recomputeScrolling();

    void noteChange(int index) { firstChanged_ = std::min(firstChanged_, index); }

    ListRows entries_;
    bool bounded_ = true;
    int firstChanged_ = 0;   // the first entry that may look different since takeShownChange
    int shownTop_ = 0;       // top() at takeShownChange
    int capacity_ = kCapacityStep;
    bool inOrder_ = false;
    int selection_ = 0;
    int caret_ = 0;
    int top_ = 0;
    int visibleRows_ = 0;
    ListScrollBar scrollBar_;
    int rowHeight_ = kRowHeight;
    int clientHeight_ = 0;
};

}  // namespace selk
