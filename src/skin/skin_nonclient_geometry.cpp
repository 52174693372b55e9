#include "skin/skin_nonclient_geometry.h"

namespace selk {

SkinRect clientInside(const SkinRect& w, const SkinElement& e) {
    return {w.left + e.left, w.top + e.top, w.right - e.right, w.bottom - e.bottom};
}

bool hitsClient(const SkinRect& w, const SkinElement& e, int x, int y) {
    const SkinRect client = clientInside(w, e);
    return client.left <= x && x < client.right && client.top <= y && y < client.bottom;
}

}  // namespace selk
