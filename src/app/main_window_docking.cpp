// Docking while the window is moved or sized: the choice of options.docking is
// taken once when the drag starts; the arithmetic is in ui/model/docking.
#include "app/main_window.h"
#include "app/main_window_handlers.h"
#include "config/config_node.h"

namespace selk {
namespace {

DockRect dockRect(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
RECT winRect(const DockRect& r) { return {r.left, r.top, r.right, r.bottom}; }

// Screen coordinates, like the window and work rectangles they are combined with; a failed query
// gives 0, 0.
DockPoint cursor() {
    POINT p{};
    GetCursorPos(&p);
    return {p.x, p.y};
}

}  // namespace

Handled onEnterSizeMove(HWND window, WPARAM, LPARAM) {
    DockingState& d = mainWindow().docking;
    // Read before the early return, so a drag with docking off also clears the value left by the
    // previous one.
    d.enabled = config().isYes("options.docking");
    if (!d.enabled) return 0;
    RECT work{}, r{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    GetWindowRect(window, &r);
    d.work = dockRect(work);
    d.start = dockRect(r);
    d.cursor = cursor();
    // A left edge at 100 with the cursor at 130 gives -30.
    d.offset = {r.left - d.cursor.x, r.top - d.cursor.y};
    d.moving = true;
    return 0;
}

Handled onExitSizeMove(HWND, WPARAM, LPARAM) {
    mainWindow().docking.moving = false;
    return 0;
}

// The result is worked out from the rectangle at the drag's start and the present cursor, not from
// the one Windows proposes, so earlier snaps do not add up.
Handled onMoving(HWND, WPARAM, LPARAM lParam) {
    DockingState& d = mainWindow().docking;
    if (!d.enabled || !d.moving || !lParam) return 0;
    *reinterpret_cast<RECT*>(lParam) = winRect(dockMove(d.start, d.work, cursor(), d.offset));
    return 1;
}

Handled onSizing(HWND, WPARAM edge, LPARAM lParam) {
    DockingState& d = mainWindow().docking;
    if (!d.enabled || !d.moving || !lParam) return 0;
    DockPoint now = cursor();
    // Total travel since the drag began, not since the last message: from 500 to 520 is 20.
    DockPoint travel{now.x - d.cursor.x, now.y - d.cursor.y};
    *reinterpret_cast<RECT*>(lParam) = winRect(dockSize(d.start, d.work, static_cast<int>(edge), travel));
    return 1;
}

}  // namespace selk
