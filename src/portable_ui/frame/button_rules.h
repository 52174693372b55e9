#pragma once
// What a skinned button shows and does, apart from drawing: its kind from the
// window style, the visual state row of the skin cell, and the mouse rules that
// decide when it is pushed, when it holds the capture and when it clicks.
#include <cstdint>

namespace selk {

enum ButtonFlag : unsigned {
    kButtonChecked = 1,
    kButtonPushed = 4,
    kButtonFocused = 8,
};

// The low four bits of the window style.
enum ButtonKind : int {
    kPushButton = 0,
    kDefaultPushButton = 1,
    kCheckBox = 2,
    kAutoCheckBox = 3,
    kRadioButton = 4,
    kGroupBox = 7,
    kAutoRadioButton = 9,
    kOwnerDrawButton = 11,
};

constexpr int buttonKind(uint32_t style) { return static_cast<int>(style & 0xF); }
constexpr bool isPushButton(int kind) { return kind == kPushButton || kind == kDefaultPushButton; }
constexpr bool isCheckBox(int kind) { return kind == kCheckBox || kind == kAutoCheckBox; }
// These kinds report a double-click instead of taking it as a press.
constexpr bool notifiesDoubleClick(int kind) {
    return kind == kRadioButton || kind == kAutoRadioButton || kind == kOwnerDrawButton;
}

// The state rows of the Button and checkbox elements.
enum ButtonVisual : int { kButtonNormal = 0, kButtonHot = 1, kButtonDown = 2, kButtonDisabled = 3 };

struct ButtonLook {
    bool hover = false;
    bool focused = false;
    bool disabled = false;
    bool pushed = false;
};

// A pushed push button looks pushed even when disabled; a disabled check box
// looks disabled even while pushed.
int pushButtonVisual(const ButtonLook& look);
int checkBoxVisual(const ButtonLook& look);

// BM_SETCHECK: 1 checks, 0 unchecks, anything else is no change.
// BM_SETSTATE: 4 pushes, anything else releases. Both return whether flags changed.
bool applySetCheck(unsigned& flags, uintptr_t value);
bool applySetState(unsigned& flags, uintptr_t value);

// The mouse state of one button window.
struct ButtonMouse {
    unsigned flags = 0;
    bool hover = false;       // the pointer was inside at the last mouse event
    bool mouseDown = false;   // the left button went down here and is still down
};

enum class CaptureChange { none, take, release };

struct ButtonMoveResult {
    bool repaint = false;
    CaptureChange capture = CaptureChange::none;
};

struct ButtonUpResult {
    bool releaseCapture = false;   // released outside
    bool click = false;            // the parent gets BN_CLICKED
};

// Left button down (or a double-click taken as a press): always repaints.
void buttonPressed(ButtonMouse& mouse, bool inside);
// The capture is how the button learns that the pointer has left it.
ButtonMoveResult buttonMoved(ButtonMouse& mouse, bool inside);
// Left button up: an automatic check box toggles itself on a completed click.
ButtonUpResult buttonReleased(ButtonMouse& mouse, bool inside, int kind);
// Losing the keyboard focus ends a press without a click.
void buttonLostFocus(ButtonMouse& mouse);

}  // namespace selk
