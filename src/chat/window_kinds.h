#pragma once
// The kinds of chat window and, in one table, what each kind is made of: its
// message view and list pane with their skin frames, its colours, its icon and
// the entries of its tab's popup. A new kind is a row here and a file of its own.
#include <cstdint>
#include <span>
#include <string_view>

#include "skin/skin_color.h"

namespace selk {

enum ChatKind : int32_t {
    kStatusWindow = 0,
    kChannelWindow = 1,
    kQueryWindow = 2,
    kChannelListWindow = 3,
    kUserListWindow = 4,
    kMentionsWindow = 5,
};

// The names of the two list windows.
inline constexpr std::string_view kChannelListName{"\x01List", 5};
inline constexpr std::string_view kUserListName{"\x01User", 5};
// The mentions window: every highlighted line of every window (chat/mentions.h).
inline constexpr std::string_view kMentionsName{"\x01Mentions", 9};

// A pane's skin frame, kept as the pane's window user value; 0 is no pane.
enum PaneFrame : int {
    kNoPane = 0,
    kFramePwnd = 1,
    kFrameSwnd = 2,
    kFrameCwnd = 3,
    kFrameLwnd = 4,
};
// The skin element of a frame value (empty for none or an unknown value).
std::string_view paneFrameElementName(intptr_t frame);

// What the rows of a list pane name, and so what its right and double clicks do
// (the main window's table of row clicks, app/main_window_panes.cpp, has a row for
// each value but none).
enum class PaneRows : uint8_t {
    none,
    members,    // "@nick": the nick popup for the member; a double click opens a query
    channels,   // "#chan (12 users): topic": its popup; a double click joins the channel
    users,      // a user list row: the nick popup; a double click opens a query
    mentions,   // a highlighted line: a double click (or Enter) shows it in its window
};

struct ListPane {
    PaneFrame frame = kNoPane;
    int x = 0;                  // beside a message view, its left edge
    bool sorted = false;        // the nick list's LBS_SORT
    bool nickRows = false;      // it shows the window's nick list rows
    bool inOrder = false;       // its rows stay in the order they come, not sorted
    PaneRows rows = PaneRows::none;
};

// The tab popup's entries beyond "switch to" (and "add to favourites" for a
// conversation that is not yet one).
struct TabMenu {
    std::string_view refresh{};   // the command code of "refresh", empty for none
    bool modes = false;         // "modes" with the window's name
    bool userEntries = false;   // the entries about a user, with the caption
    bool closable = false;
};

struct WindowKind {
    ChatKind kind = kQueryWindow;
    // A window of this name is of this kind (ASCII case-insensitive); empty for the
    // kinds found by the form of the name.
    std::string_view name{};
    int caption = 0;            // string-table caption; 0: the caption of the name
    // A conversation is logged, its lines may be highlighted, and it can be a
    // favourite.
    bool conversation = false;
    // A new window of this kind becomes current while the program is in front (the
    // status window, the first, always does).
    bool shownWhenOpened = false;
    PaneFrame view = kNoPane;   // the message view's frame, kNoPane for none
    SkinColorGroup colors = kColorSwnd;   // the message view's background
    ListPane list{};
    int icon = 0;               // in the skin's icons, on its tab and in the window menu
    TabMenu menu{};
};

// Every kind, in the order of ChatKind.
std::span<const WindowKind> windowKinds();
// The row of that kind; the query row for a value outside the table.
const WindowKind& windowKind(int32_t kind);

}  // namespace selk
