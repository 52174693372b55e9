#include "app/attention.h"

#include "app/tray_icon.h"
#include "config/config_node.h"

namespace selk {

AttentionState& attentionState() {
    static AttentionState state;
    return state;
}

void raiseAttention(HWND window) {
    AttentionState& state = attentionState();
    if (state.attention || GetForegroundWindow() == window) return;
    state.attention = true;
    updateTray(window);
}

void setAttention() { attentionState().attention = true; }

namespace {

void flashOnce(HWND window) {
    FlashWindow(window, TRUE);
    ++attentionState().flashCount;
}

}  // namespace

void flashTick(HWND window) {
    if (attentionState().attention && config().isYes("options.flashwindow")) flashOnce(window);
}

void endAttention(HWND window) {
    AttentionState& state = attentionState();
    if (!state.attention) return;
    // The window must end in the look of its real state. The activation that ends
    // attention has already drawn it active, so one more inversion after an odd
    // number of flashes would leave an active window looking inactive: the look
    // is set from the state instead, whatever the count.
    if (state.flashCount > 0) SendMessageW(window, WM_NCACTIVATE, GetActiveWindow() == window, 0);
    state.flashCount = 0;
    state.attention = false;
}

}  // namespace selk
