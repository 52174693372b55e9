#pragma once
// The list box of a chat window (nick list, channel list, user list): a skinned
// "LISTBOX" child of the main window behind the pane procedure. Rows change with
// the list's redraw off; it comes back on, with one repaint and one scroll bar for
// all of them, at the latest when the program turns to its next message (a flush
// request posted to the list waits behind the rest of the turn), or before the
// list handles any message that could read or draw it. While redraw is off, the
// rows of the skinned list box are changed in its model directly: a names reply
// of thousands of members then costs no message per row.
#include <windows.h>

#include <memory>

#include "platform/chat_host.h"
#include "platform/list_view.h"
#include "ui/controls/chat_pane.h"

namespace selk {

class ListModel;

class ListViewWin32 final : public ListView, private PaneOwner {
public:
    explicit ListViewWin32(HWND window);
    ~ListViewWin32() override;
    ListViewWin32(const ListViewWin32&) = delete;
    ListViewWin32& operator=(const ListViewWin32&) = delete;

    void show(int showCommand) override;
    void move(const PaneRect& rect) override;
    int addString(std::string_view utf8) override;
    int insertString(int index, std::string_view utf8) override;
    int deleteString(int index) override;
    int setCurrentSelection(int index) override;
    void resetContent() override;
    int count() override;
    std::string text(int index) override;
    bool setRowDimmed(int index, bool dimmed) override;
    bool rowDimmed(int index) override;

    HWND window() const { return window_; }

private:
    // Redraw goes off before the first change of a turn; false when it could not.
    bool holdRedraw();
    // The skinned box's model when its redraw is held, else nullptr: the change then
    // goes as a message.
    ListModel* heldModel();
    LRESULT change(UINT message, WPARAM wParam, LPARAM lParam);
    void flushOutput() override;
    // The box's model goes with its window, whoever destroys it.
    bool takeMessage(UINT message, WPARAM, LPARAM, LRESULT&) override {
        if (message == WM_DESTROY) model_ = nullptr;
        return false;
    }

    HWND window_;
    ListModel* model_ = nullptr;   // the skinned box's rows; nullptr for the system's box
    bool redrawHeld_ = false;
    bool changing_ = false;   // its own change passes the pane procedure, which flushes
};

// nullptr when the window cannot be made.
std::unique_ptr<ListViewWin32> createListViewWin32(HWND parent, HINSTANCE instance,
                                                   const ListViewOptions& options);

}  // namespace selk
