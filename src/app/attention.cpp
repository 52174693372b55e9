#include "app/attention.h"

#include "app/tray_icon.h"
#include "config/config_node.h"
#include "ui/model/tray_animation.h"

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
    // The window must end in its normal look, not inverted.
    if (endsWithFlash(state.flashCount)) flashOnce(window);
    state.attention = false;
}

}  // namespace selk
