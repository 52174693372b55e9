/*
 * Keeps a button's state as plain data and works out each change without touching a window. A
 * press sets mouseDown, moves update hover and the pushed flag, and the release decides whether it
 * was a click; the caller does the repainting, capturing and notifying that the results ask for.
 */
#include "portable_ui/frame/button_rules.h"

namespace selk {

// Later tests override earlier ones, so their order is the priority; checkBoxVisual swaps the last
// two.
int pushButtonVisual(const ButtonLook& look) {
    int state = kButtonNormal;
    if (look.hover || look.focused) state = kButtonHot;
    if (look.disabled) state = kButtonDisabled;
    if (look.pushed) state = kButtonDown;
    return state;
}

int checkBoxVisual(const ButtonLook& look) {
    int state = kButtonNormal;
    if (look.hover || look.focused) state = kButtonHot;
    if (look.pushed) state = kButtonDown;
    if (look.disabled) state = kButtonDisabled;
    return state;
}

namespace {

bool setFlag(unsigned& flags, unsigned flag, bool on) {
    const unsigned before = flags;
    flags = on ? (flags | flag) : (flags & ~flag);
    return flags != before;
}

}  // namespace

bool applySetCheck(unsigned& flags, uintptr_t value) {
    // Other values, such as 2 for the indeterminate state, leave the flags alone.
    if (value != 0 && value != 1) return false;
    return setFlag(flags, kButtonChecked, value == 1);
}

bool applySetState(unsigned& flags, uintptr_t value) {
    return setFlag(flags, kButtonPushed, value == kButtonPushed);
}

void buttonPressed(ButtonMouse& mouse, bool inside) {
    mouse.hover = inside;
    mouse.mouseDown = true;
    if (inside) mouse.flags |= kButtonPushed;
}

ButtonMoveResult buttonMoved(ButtonMouse& mouse, bool inside) {
    if (mouse.hover == inside) return {};
    mouse.hover = inside;
    // Dragging out with the button held releases the look, and dragging back in pushes it again.
    setFlag(mouse.flags, kButtonPushed, inside && mouse.mouseDown);
    ButtonMoveResult result;
    result.repaint = true;
    // Leaving with the button held asks for no release, so the button-up outside still arrives
    // here.
    if (inside) result.capture = CaptureChange::take;
    else if (!mouse.mouseDown) result.capture = CaptureChange::release;
    return result;
}

ButtonUpResult buttonReleased(ButtonMouse& mouse, bool inside, int kind) {
    // Read before it is cleared, since a click needs both the press and the release on this
    // button.
    const bool wentDownHere = mouse.mouseDown;
    mouse.mouseDown = false;
    mouse.hover = inside;
    mouse.flags &= ~kButtonPushed;
    const bool completed = inside && wentDownHere;
    if (completed && kind == kAutoCheckBox) mouse.flags ^= kButtonChecked;
    ButtonUpResult result;
    result.releaseCapture = !inside;
    result.click = completed;
    return result;
}

// With mouseDown cleared, a later release over the button is no click.
void buttonLostFocus(ButtonMouse& mouse) {
    mouse.mouseDown = false;
    mouse.flags &= ~(kButtonPushed | kButtonFocused);
}

}  // namespace selk
