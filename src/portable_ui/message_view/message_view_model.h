#pragma once
// Everything a chat window's message view does that is neither drawing nor a system
// call, over the window's own message store: rows at the view's width, scrolling,
// selection and copy, the address under the pointer, the text for WM_GETTEXT, and
// find. The view window holds one model, turns its window messages into the calls
// below, and paints what paintRows hands it; it keeps nothing of the lines itself.
//
// How the window uses it:
//   creation       MessageViewModel(chatWindow.messages(), fill); setFont(height);
//                  setPresentation(ViewPresentation::of(settings, background)).
//                  fill reads a block of 256 advances from the font, regular or bold
//                  (GetCharWidth32W on a memory DC with the font selected).
//   a line added   linesChanged(); invalidate when it says rows moved, update the
//                  scroll bar from scrollBar() when it says so (repaints may be
//                  coalesced: the model is always up to date, painting only reads).
//   redraw, skin   setPresentation(...) (clear() of the view interface): every line
//                  shown again with the new timestamps and colours.
//   WM_SIZE        resize(client width, client height).
//   font change    setFont(line height[, font name]): the advances are asked for
//                  again, or those of the named font taken back.
//   WM_PAINT       paintRows(update top, update bottom, draw): each row with its y
//                  and segments of one look each, x from the same advances the wrap
//                  used; a row of a line with shown.shaped goes through the shaper
//                  as a whole, taking the segments' colours.
//   WM_VSCROLL     scrollLines(±1), pageUp/pageDown, thumbTo(position), toTop/toBottom.
//   WM_MOUSEWHEEL  scrollLines(-notches * lines per notch).
//   keys           Page Up/Down, Ctrl+Home/End (also sent on from the input line).
//   WM_LBUTTONDOWN mouseDown(x, y, shift); capture the mouse.
//   WM_MOUSEMOVE   mouseMove(x, y) while captured (a timer repeating the last one
//                  scrolls on while the pointer is outside the view).
//   WM_LBUTTONUP   mouseUp(): the text to put on the clipboard (CF_UNICODETEXT), or
//                  empty; then the focus goes back to the input line.
//   WM_LBUTTONDBLCLK  addressAt(x, y): tell the owner "open this address".
//   WM_SETCURSOR   addressAt(x, y) says whether to show the hand.
//   WM_GETTEXT, WM_GETTEXTLENGTH  text(); the accessible object's value too.
//   Ctrl+F line    find(text, kUp) for Enter and F3, find(text, kDown) for Shift+F3,
//                  endFind() for Escape; the match is scrolled into view and marked
//                  as the selection.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chat/message_store.h"
#include "portable_ui/message_view/message_view_line.h"
#include "portable_ui/message_view/message_view_rows.h"
#include "portable_ui/message_view/text_advances.h"
#include "portable_ui/message_view/view_find.h"
#include "portable_ui/message_view/view_scroll.h"
#include "portable_ui/message_view/view_selection.h"

namespace selk {

// One piece of a painted row in one look.
struct PaintSegment {
    size_t begin = 0, end = 0;        // offsets in the line as shown
    int x = 0, width = 0;             // from the view's left edge
    uint32_t color = 0;
    uint32_t background = 0;
    bool filled = false;              // false: the view's background
    bool bold = false;
    bool underline = false;
    bool selected = false;            // drawn in the system's selection colours
};

struct PaintRow {
    int y = 0;                        // top of the row in the client area
    uint64_t lineNumber = 0;
    uint32_t row = 0;                 // within the line
    const LaidOutLine* line = nullptr;
    size_t begin = 0, end = 0;        // the row's offsets in line->shown.text
    std::vector<PaintSegment> segments;
};

struct ViewUpdate {
    bool rowsMoved = false;           // what is in sight changed: repaint
    bool scrollBarChanged = false;
};

class MessageViewModel {
public:
    MessageViewModel(const MessageStore& store, AdvanceTable::Fill fill);
    MessageViewModel(const MessageViewModel&) = delete;
    MessageViewModel& operator=(const MessageViewModel&) = delete;

    void setPresentation(ViewPresentation presentation);
    const ViewPresentation& presentation() const { return builder_.presentation(); }
    void setFont(int lineHeight, std::string_view font = {});
    int lineHeight() const { return lineHeight_; }
    // For the rows of lines that need shaping; null measures them from the table.
    void setShaper(RowShaper* shaper) { shaper_ = shaper; }
    void resize(int width, int height);

    // Lines were added to the store (and the oldest may have left).
    ViewUpdate linesChanged();

    void paintRows(int top, int bottom, const std::function<void(const PaintRow&)>& draw);

    void scrollLines(int64_t rows);
    void pageUp();
    void pageDown();
    void toTop();
    void toBottom();
    void thumbTo(int position);
    ScrollBarState scrollBar();
    bool following() const { return scroll_.following(); }
    uint64_t linesBelow() const { return scroll_.linesBelow(); }
    uint64_t topRow();
    int pageRows() const { return scroll_.pageRows(); }

    void mouseDown(int x, int y, bool shift);
    void mouseMove(int x, int y);
    // The selected text, CR LF between lines, or empty; the selection then
    // collapses to where the button was let go, which a Shift+click extends from.
    std::u16string mouseUp();
    bool dragging() const { return dragging_; }
    const ViewSelection& selection() const { return selection_; }
    std::optional<std::string> addressAt(int x, int y);
    // The caret place under a point, as the mouse calls use it.
    Hit hitAt(int x, int y);

    // Every line as shown, CR LF between lines.
    std::u16string text();

    // The match is marked as the selection and scrolled into view.
    std::optional<FindMatch> find(std::u16string_view text, FindDirection direction);
    void endFind();
    // The stored line of that number scrolled into sight and marked whole as the
    // selection (a mention opened); nothing for a line the store does not hold.
    void markLine(uint64_t number);

    MessageViewRows& rows() { return rows_; }

private:
    ViewGeometry geometry() { return {topRow(), lineHeight_}; }
    // Every call that reads the rows first follows the store, should lines have
    // arrived or left without linesChanged: rows of lines that left are never read.
    void catchUp();
    void splitRow(PaintRow& row);

    const MessageStore& store_;
    AdvanceTable advances_;
    ViewLineBuilder builder_;
    MessageViewRows rows_;
    ViewScroll scroll_;
    ViewSelection selection_;
    RowShaper* shaper_ = nullptr;
    int lineHeight_ = 16;
    int width_ = 1, height_ = 0;
    bool dragging_ = false;
    std::optional<FindMatch> found_;
};

}  // namespace selk
