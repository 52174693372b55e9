#include "app/main_window_tabs.h"

#include "app/main_window.h"

namespace selk {

// The tab strip is a WCMENU window made a tab bar; until the menu windows exist
// the main window has none, and the tabs are only the chat windows themselves.
void addTab(int32_t, int32_t, std::string_view) {}
void removeTab(int32_t) {}
void selectTab(int32_t) {}
void markTab(int32_t, int) {}
int tabMark(int32_t) { return -1; }
int32_t selectedTabId() { return -1; }

}  // namespace selk
