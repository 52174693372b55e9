// The menus of the main window: the menu bar's and every popup's entries on
// message 1281, and the popups shown for commands, nicks and list rows.
#include "app/main_window.h"
#include "app/main_window_handlers.h"

namespace selk {

// The popup's subject is kept for the entries message 1281 builds for it. The
// popup window itself is a WCMENU window, which joins here once the menu windows
// exist; until then no popup shows.
void showMainPopup(int, int, int, const PopupSubject& subject) { mainWindow().popupSubject = subject; }

}  // namespace selk
