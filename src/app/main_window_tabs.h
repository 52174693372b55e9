#pragma once
// The main window's tab strip, one tab per chat window (id = window id). Without
// a tab strip every call does nothing and the queries answer "none".
#include <cstdint>
#include <string_view>

namespace selk {

// A tab with the caption, the icon 16 + kind and the command CHSW with the id.
void addTab(int32_t id, int32_t kind, std::string_view caption);
void removeTab(int32_t id);
void selectTab(int32_t id);
// 0 clears the new-text mark, 1 sets it.
void markTab(int32_t id, int mark);
// -1 when there is no such tab.
int tabMark(int32_t id);
// -1 when no tab is selected.
int32_t selectedTabId();

}  // namespace selk
