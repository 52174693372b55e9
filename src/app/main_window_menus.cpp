// The menus of the main window: the menu bar's and every popup's entries on
// message 1281, and the popups shown for commands, nicks, list rows and the tray.
#include "app/client_session.h"
#include "app/main_window.h"
#include "app/main_window_handlers.h"
#include "app/program.h"
#include "irc/commands/command_request.h"
#include "platform/menu_ids.h"
#include "portable_ui/menu/menu_contents.h"
#include "ui/chrome/menu_window.h"
#include "ui/chrome/menu_window_popup.h"
#include "ui/chrome/tab_bar.h"

namespace selk {
namespace {

void addItem(MenuWindow* menu, const MenuItem& item) {
    MenuEntry* entry = item.labelString ? addMenuEntryString(menu, item.id, item.labelString, item.icon, item.flags)
                                        : addMenuEntry(menu, item.id, item.label, item.icon, item.flags);
    if (!entry) return;
    entry->command = requestFor(item);
    entry->tag = item.tag;
}

}  // namespace

// 1281: wParam the menu id (0 for the bar), lParam a cell holding the new menu
// window. The tab strip asks too; its entries are the chat windows' tabs.
Handled onMenuFill(HWND, WPARAM wParam, LPARAM lParam) {
    auto* cell = reinterpret_cast<MenuWindow**>(lParam);
    MenuWindow* menu = cell ? *cell : nullptr;
    if (!menu || menu->createParam == tabBarCell()) return 0;
    MenuState state;
    state.placement = session().commandWindow.placement();
    state.subject = mainWindow().popupSubject;
    for (const MenuItem& item : menuContents(session().commands, static_cast<int>(wParam), state)) addItem(menu, item);
    return 0;
}

void showMainPopup(int menuId, int x, int y, const PopupSubject& subject) {
    HWND owner = mainWindow().window;
    if (!owner) return;
    mainWindow().popupSubject = subject;
    showPopupMenu(owner, program().instance, static_cast<uint16_t>(menuId), POINT{x, y});
}

void showTrayPopup(HWND window, POINT cursor) {
    SetForegroundWindow(window);
    showMainPopup(kTrayPopupId, cursor.x, cursor.y, {});
    // The system's advice for menus of notification icons: a message after the
    // menu, so that the next click on the icon is not swallowed.
    PostMessageW(window, WM_USER, 0, 0);
}

}  // namespace selk
