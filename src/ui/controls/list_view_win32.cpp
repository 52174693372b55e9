#include "ui/controls/list_view_win32.h"

#include <cstring>
#include <string>

#include "chat/list_model.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/chat_pane.h"
#include "ui/controls/list_box.h"
#include "ui/metrics.h"

namespace selk {

ListViewWin32::ListViewWin32(HWND window) : window_(window), model_(skinnedListModel(window)) {
    setPaneOwner(window_, this);
}

ListViewWin32::~ListViewWin32() {
    if (!window_) return;
    setPaneOwner(window_, nullptr);
    DestroyWindow(window_);
}

bool ListViewWin32::holdRedraw() {
    if (!redrawHeld_ && PostMessageW(window_, kPaneFlushMessage, 0, 0)) {
        changing_ = true;
        SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
        changing_ = false;
        redrawHeld_ = true;
    }
    return redrawHeld_;
}

ListModel* ListViewWin32::heldModel() { return model_ && holdRedraw() ? model_ : nullptr; }

LRESULT ListViewWin32::change(UINT message, WPARAM wParam, LPARAM lParam) {
    holdRedraw();
    changing_ = true;
    LRESULT result = SendMessageW(window_, message, wParam, lParam);
    changing_ = false;
    return result;
}

void ListViewWin32::flushOutput() {
    if (!redrawHeld_ || changing_) return;
    redrawHeld_ = false;
    SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
}

void ListViewWin32::show(int showCommand) { ShowWindow(window_, showCommand); }

void ListViewWin32::move(const PaneRect& rect) {
    MoveWindow(window_, rect.left, rect.top, rect.width(), rect.height(), TRUE);
}

// The skinned list takes and gives UTF-8; the wide send keeps the pointers as they are.
int ListViewWin32::addString(std::string_view utf8) {
    if (ListModel* rows = heldModel()) return rows->add(utf8);
    std::string text(utf8);
    return static_cast<int>(change(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
}

int ListViewWin32::insertString(int index, std::string_view utf8) {
    if (ListModel* rows = heldModel()) return rows->insert(index, utf8);
    std::string text(utf8);
    return static_cast<int>(change(LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str())));
}

int ListViewWin32::deleteString(int index) {
    if (ListModel* rows = heldModel()) return rows->remove(index);
    return static_cast<int>(change(LB_DELETESTRING, static_cast<WPARAM>(index), 0));
}

int ListViewWin32::setCurrentSelection(int index) {
    if (ListModel* rows = heldModel()) return rows->select(index);
    return static_cast<int>(change(LB_SETCURSEL, static_cast<WPARAM>(index), 0));
}

void ListViewWin32::resetContent() {
    if (ListModel* rows = heldModel()) rows->reset();
    else change(LB_RESETCONTENT, 0, 0);
}

int ListViewWin32::count() {
    if (model_) return model_->count();
    return static_cast<int>(SendMessageW(window_, LB_GETCOUNT, 0, 0));
}

std::string ListViewWin32::text(int index) {
    if (model_) {
        const ListEntry* row = model_->entry(index);
        return row ? row->text : std::string();
    }
    // LB_GETTEXTLEN counts UTF-16 units; no unit takes more than three UTF-8 bytes.
    LRESULT units = SendMessageW(window_, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0);
    if (units < 0) return {};
    std::string buffer(static_cast<size_t>(units) * 3 + 1, '\0');
    LRESULT n = SendMessageW(window_, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    if (n < 0) return {};
    buffer.resize(std::strlen(buffer.c_str()));
    return buffer;
}

// Redraw is not held for it: the box repaints that one row. When it is held for
// other changes, the row changes in the model and is painted with them.
bool ListViewWin32::setRowDimmed(int index, bool dimmed) {
    if (model_ && redrawHeld_) return model_->setDimmed(index, dimmed);
    changing_ = true;
    bool done = setListRowDimmed(window_, index, dimmed);
    changing_ = false;
    return done;
}

bool ListViewWin32::rowDimmed(int index) {
    const ListEntry* row = model_ ? model_->entry(index) : nullptr;
    return row && row->dimmed;
}

std::unique_ptr<ListViewWin32> createListViewWin32(HWND parent, HINSTANCE instance,
                                                   const ListViewOptions& options) {
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS | WS_VSCROLL | LBS_NOTIFY | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT;
    if (options.sorted) style |= LBS_SORT;
    hookControlClasses();   // the skinned list box, even before the first frame is done
    HWND window = CreateWindowExW(0, L"LISTBOX", L"", style, scale(parent, options.x), 0, scale(parent, 160),
                                  scale(parent, 384), parent, nullptr, instance, nullptr);
    if (!window) return nullptr;
    attachPaneProcedure(window, options.frameElement);
    if (ListModel* rows = skinnedListModel(window)) {
        rows->keepOrder(options.inOrder);
        if (options.everyRow) rows->setUnbounded();
    }
    SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(dialogFont(window)), FALSE);
    return std::make_unique<ListViewWin32>(window);
}

}  // namespace selk
