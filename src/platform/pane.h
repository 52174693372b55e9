#pragma once
#include <cstdint>

namespace selk {

// A rectangle in the client coordinates of the main window.
struct PaneRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    friend bool operator==(const PaneRect&, const PaneRect&) = default;
};

// The platform's show commands a pane understands.
inline constexpr int kShowHide = 0;   // SW_HIDE
inline constexpr int kShowShow = 5;   // SW_SHOW

// A child control of the main window that a chat window owns: its message view or
// its list box. Destroying the object destroys the control.
struct Pane {
    virtual ~Pane() = default;
    virtual void show(int showCommand) = 0;
    // Moves the control and repaints it.
    virtual void move(const PaneRect& rect) = 0;
};

}  // namespace selk
