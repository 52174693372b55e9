#include "portable_ui/frame/docking.h"

#include <algorithm>
#include <cstdlib>

namespace selk {
namespace {

bool near(int a, int b) { return std::abs(a - b) <= kSnapDistance; }

DockRect shifted(DockRect r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

// Shifts the whole rectangle so that a near edge coincides with the other's.
DockRect snapWhole(DockRect r, const DockRect& to) {
    if (near(r.left, to.left)) r = shifted(r, to.left - r.left, 0);
    if (near(r.top, to.top)) r = shifted(r, 0, to.top - r.top);
    if (near(r.right, to.right)) r = shifted(r, to.right - r.right, 0);
    if (near(r.bottom, to.bottom)) r = shifted(r, 0, to.bottom - r.bottom);
    return r;
}

DockRect snapEdges(DockRect r, const DockRect& to, const DraggedEdges& edges) {
    if (edges.left && near(r.left, to.left)) r.left = to.left;
    if (edges.top && near(r.top, to.top)) r.top = to.top;
    if (edges.right && near(r.right, to.right)) r.right = to.right;
    if (edges.bottom && near(r.bottom, to.bottom)) r.bottom = to.bottom;
    return r;
}

}  // namespace

DraggedEdges draggedEdges(int sizingEdge) {
    DraggedEdges e;
    e.left = sizingEdge == 1 || sizingEdge == 4 || sizingEdge == 7;
    e.right = sizingEdge == 2 || sizingEdge == 5 || sizingEdge == 8;
    e.top = sizingEdge == 3 || sizingEdge == 4 || sizingEdge == 5;
    e.bottom = sizingEdge == 6 || sizingEdge == 7 || sizingEdge == 8;
    return e;
}

DockRect dockMove(const DockRect& start, const DockRect& work, DockPoint cursor, DockPoint offset) {
    int width = start.right - start.left;
    int height = start.bottom - start.top;
    int left = cursor.x + offset.x;
    int top = cursor.y + offset.y;
    DockRect r{left, top, left + width, top + height};
    return snapWhole(snapWhole(r, start), work);
}

DockRect dockSize(const DockRect& start, const DockRect& work, int sizingEdge, DockPoint travel) {
    DraggedEdges edges = draggedEdges(sizingEdge);
    DockRect r = start;
    if (edges.top) r.top = std::min(r.top + travel.y, r.bottom - kDockMinimumSize);
    if (edges.bottom) r.bottom = std::max(r.bottom + travel.y, r.top + kDockMinimumSize);
    if (edges.left) r.left = std::min(r.left + travel.x, r.right - kDockMinimumSize);
    if (edges.right) r.right = std::max(r.right + travel.x, r.left + kDockMinimumSize);
    return snapEdges(snapEdges(r, work, edges), start, edges);
}

}  // namespace selk
