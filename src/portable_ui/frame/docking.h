#pragma once
// Docking while the main window is moved or sized: an edge that comes within 8
// pixels of the same edge of the work area, or of where it was when the drag
// began, snaps there. Sizing never makes the window smaller than 200 x 200.
namespace selk {

inline constexpr int kSnapDistance = 8;
inline constexpr int kDockMinimumSize = 200;

struct DockRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    friend bool operator==(const DockRect&, const DockRect&) = default;
};

struct DockPoint {
    int x = 0, y = 0;
};

// The edges a sizing drag moves, as the system's WMSZ_ codes name them
// (1 left, 2 right, 3 top, 4 top left, 5 top right, 6 bottom, 7 bottom left,
// 8 bottom right).
struct DraggedEdges {
    bool left = false, top = false, right = false, bottom = false;
};
DraggedEdges draggedEdges(int sizingEdge);

// The rectangle of a move: the start rectangle's size with its top-left corner at
// cursor + offset, snapped (keeping its size) to the start rectangle, then to the
// work area, edge by edge in the order left, top, right, bottom.
DockRect dockMove(const DockRect& start, const DockRect& work, DockPoint cursor, DockPoint offset);

// The rectangle of a sizing drag: the dragged edges of the start rectangle moved by
// the cursor's travel, held 200 pixels from the opposite edge, then each dragged
// edge snapped to the work area and then to the start rectangle.
DockRect dockSize(const DockRect& start, const DockRect& work, int sizingEdge, DockPoint travel);

}  // namespace selk
