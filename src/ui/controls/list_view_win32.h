#pragma once
// The list box of a chat window (nick list, channel list, user list): a skinned
// "LISTBOX" child of the main window behind the pane procedure.
#include <windows.h>

#include <memory>

#include "platform/chat_host.h"
#include "platform/list_view.h"

namespace selk {

class ListViewWin32 final : public ListView {
public:
    explicit ListViewWin32(HWND window) : window_(window) {}
    ~ListViewWin32() override;
    ListViewWin32(const ListViewWin32&) = delete;
    ListViewWin32& operator=(const ListViewWin32&) = delete;

    void show(int showCommand) override;
    void move(const PaneRect& rect) override;
    int addString(std::string_view utf8) override;
    int deleteString(int index) override;
    int setCurrentSelection(int index) override;
    void resetContent() override;
    int count() override;
    std::string text(int index) override;

    HWND window() const { return window_; }

private:
    HWND window_;
};

// nullptr when the window cannot be made.
std::unique_ptr<ListViewWin32> createListViewWin32(HWND parent, HINSTANCE instance,
                                                   const ListViewOptions& options);

}  // namespace selk
