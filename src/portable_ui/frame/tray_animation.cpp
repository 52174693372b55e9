#include "portable_ui/frame/tray_animation.h"

#include "skin/tray_frames.h"

namespace selk {

int trayListFor(bool connectionOpen, bool attention) {
    if (!connectionOpen) return kTrayDisconnected;
    return attention ? kTrayAttention : kTrayNormal;
}

bool trayHasFrame(const TrayCursor& cursor, std::span<const size_t> listSizes) {
    if (cursor.list < 0 || static_cast<size_t>(cursor.list) >= listSizes.size()) return false;
    return cursor.frame >= 0 && static_cast<size_t>(cursor.frame) < listSizes[cursor.list];
}

bool advanceTray(TrayCursor& cursor, int list, std::span<const size_t> listSizes) {
    if (list < 0 || static_cast<size_t>(list) >= listSizes.size() || listSizes[list] == 0) return false;
    TrayCursor next{list, list == cursor.list ? cursor.frame + 1 : 0};
    if (static_cast<size_t>(next.frame) >= listSizes[list]) next.frame = 0;
    if (next == cursor) return false;
    cursor = next;
    return true;
}

}  // namespace selk
