// Switching skins while the program runs. The portable half (changeTheme) has
// already taken the new skin's description in; here the windows are hidden so
// that nothing is painted half old and half new, every resource drawn from the
// skin is built again, and the windows come back laid out by the new skin.
#include "app/switch_theme.h"

#include "app/program_icons.h"
#include "chat/window_list.h"
#include "config/config_node.h"
#include "platform/window_messages.h"
#include "skin/theme_loading.h"
#include "ui/chrome/menu_window.h"
#include "ui/controls/input_line.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

constexpr UINT kFrameChanged = SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE;

// How a window was before it was hidden, to bring it back the same way: a window
// hidden in the tray or minimised stays so.
struct ShownState {
    HWND window = nullptr;
    bool visible = false;
    bool maximized = false;
    bool minimized = false;
};

std::vector<ShownState> hideAll(const std::vector<HWND>& windows) {
    std::vector<ShownState> states;
    for (HWND window : windows) {
        if (!IsWindow(window)) continue;
        ShownState state{window, IsWindowVisible(window) != 0, IsZoomed(window) != 0, IsIconic(window) != 0};
        if (state.visible) ShowWindow(window, SW_HIDE);
        states.push_back(state);
    }
    return states;
}

// A skinned window builds its region from its element at WM_SIZE, and only when
// the element is loaded: the old skin's region is taken away first, so that a
// window the new skin gives no element is not left clipped to the old shape.
void reshape(HWND window, WPARAM sizeType) {
    SetWindowRgn(window, nullptr, FALSE);
    SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
    RECT client{};
    GetClientRect(window, &client);
    SendMessageW(window, WM_SIZE, sizeType, MAKELPARAM(client.right, client.bottom));
}

// The chat panes that were hidden at the last switch: each takes the new skin's
// frame and shape when it is shown, so that a switch among hundreds of windows
// reshapes what is on the screen (about a millisecond a window under Wine).
std::vector<HWND>& waitingPanes() {
    static std::vector<HWND> panes;
    return panes;
}

struct Reshaping {
    HWND panesParent = nullptr;
};

BOOL CALLBACK reshapeChild(HWND child, LPARAM param) {
    const auto& reshaping = *reinterpret_cast<const Reshaping*>(param);
    // Its own style: its parent is hidden for the switch.
    const bool shown = (GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) != 0;
    if (!shown && reshaping.panesParent && GetParent(child) == reshaping.panesParent)
        waitingPanes().push_back(child);
    else
        reshape(child, SIZE_RESTORED);
    return TRUE;
}

// The panes, bars and controls take their frames and shapes from the new elements
// even where the layout keeps their size.
void reshapeChildren(const std::vector<ShownState>& states, HWND panesParent) {
    waitingPanes().clear();
    Reshaping reshaping{panesParent};
    for (const ShownState& state : states)
        EnumChildWindows(state.window, reshapeChild, reinterpret_cast<LPARAM>(&reshaping));
}

void applyChatBackgrounds(WindowList* windows) {
    if (!windows) return;
    for (ChatWindow* window = windows->first(); window; window = window->next()) window->applyBackground();
}

void refreshTabIcons(HWND tabs) {
    if (MenuWindow* menu = menuWindowOf(tabs)) refreshEntryIcons(menu);
}

// The menu bar's icon indices come from the old skin's icons.commands keys, so
// remaking its icons from the indices it holds would keep the old skin's choice:
// its entries are asked for again, as when it was created.
void refillMenuBar(HWND bar) {
    MenuWindow* menu = menuWindowOf(bar);
    if (!menu) return;
    openEntry(*menu, -1, false);
    for (auto e = menu->entries.rbegin(); e != menu->entries.rend(); ++e) freeMenuEntry(*e);
    menu->entries.clear();
    menu->hovered = 0;
    MenuWindow* cell = menu;
    SendMessageW(GetParent(bar), kMenuFillMessage, 0, reinterpret_cast<LPARAM>(&cell));
    InvalidateRect(bar, nullptr, TRUE);
}

void showAll(const std::vector<ShownState>& states) {
    for (const ShownState& state : states) {
        HWND window = state.window;
        if (!IsWindow(window)) continue;
        if (state.visible)
            ShowWindow(window, state.maximized   ? SW_SHOWMAXIMIZED
                               : state.minimized ? SW_SHOWMINNOACTIVE
                                                 : SW_SHOWNOACTIVATE);
        // A minimised main window would take a minimise size as the user's and hide.
        if (state.minimized) {
            SetWindowPos(window, nullptr, 0, 0, 0, 0, kFrameChanged);
            continue;
        }
        // The size a window's layout reads is its client size; the frame's region
        // and title buttons are rebuilt from the window rectangle. A maximised
        // window keeps knowing that it is.
        reshape(window, state.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED);
    }
}

void repaintAll(const std::vector<ShownState>& states) {
    for (const ShownState& state : states)
        if (IsWindow(state.window))
            RedrawWindow(state.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

}  // namespace

void reshapeShownPanes() {
    std::vector<HWND>& panes = waitingPanes();
    std::erase_if(panes, [](HWND pane) {
        if (!IsWindow(pane)) return true;
        if (!IsWindowVisible(pane)) return false;
        reshape(pane, SIZE_RESTORED);
        return true;
    });
}

bool switchTheme(ThemeSwitchWindows& windows) {
    switch (changeTheme(config())) {
    case ThemeChange::unchanged: return true;
    case ThemeChange::rejected: return false;
    case ThemeChange::switched: break;
    }
    windows.switched = true;
    HWND active = GetActiveWindow();
    const bool foreground = active && GetForegroundWindow() == active;
    const std::vector<ShownState> states = hideAll(windows.topLevel);
    const std::vector<HICON> oldIcons = ownedClassIcons(windows.topLevel);

    buildMenuFonts();
    loadSkinResources();
    if (windows.readSkinSettings) windows.readSkinSettings();

    replaceClassIcons(windows.topLevel, oldIcons);
    applyChatBackgrounds(windows.chatWindows);
    refreshTabIcons(windows.tabStrip);
    refillMenuBar(windows.menuBar);
    reshapeChildren(states, windows.tabStrip ? GetParent(windows.tabStrip) : nullptr);

    showAll(states);
    if (windows.inputLine) windows.inputLine = applyInputLineSettings(windows.inputLine);
    // Lines already shown take the new skin's message colours and font.
    if (windows.chatWindows) windows.chatWindows->redrawAll();
    // Hiding gave activation away; a window shown again without taking the
    // foreground back would draw its frame inactive.
    if (active && IsWindowVisible(active)) {
        if (foreground) SetForegroundWindow(active);
        else SetActiveWindow(active);
    }
    repaintAll(states);
    return true;
}

}  // namespace selk
