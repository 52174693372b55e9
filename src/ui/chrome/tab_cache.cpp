#include "ui/chrome/tab_cache.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/skin/skin_bitmap_win32.h"

namespace selk {
namespace {

// A bitmap taller than this is not made: the tabs past it are drawn each time.
constexpr int kHeightLimit = 32000;

// What a kept tab was drawn from: the same again draws the same pixels.
struct Kept {
    bool valid = false;
    uint16_t id = 0;
    RECT at{};   // in the bitmap: the tab's rectangle with every row shown
    int state = 0;
    HICON icon = nullptr;
    std::u16string label;
    unsigned fonts = 0;
    HBITMAP entryImage = nullptr;
    HBITMAP barImage = nullptr;
};

// One tab bar in the program.
struct TabCache {
    const MenuWindow* menu = nullptr;
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    int width = 0, height = 0;
    std::vector<Kept> kept;   // by entry index
};

TabCache& cache() {
    static TabCache c;
    return c;
}

void release(TabCache& c) {
    if (c.dc) {
        SelectObject(c.dc, c.old);
        DeleteDC(c.dc);
    }
    if (c.bitmap) DeleteObject(c.bitmap);
    c = TabCache{};
}

// A tab covers its rectangle whole when its cell is opaque, or when the bar's own
// opaque middle is laid under a see-through cell (drawEntry's two cases).
bool keepable(const MenuWindow& m) {
    const SkinBitmap* item = m.entryElement;
    if (!item || !item->loaded || !item->image || item->center <= 0 || item->middle <= 0) return false;
    if (!item->transparent) return true;
    const SkinBitmap* bar = m.barElement;
    return bar && bar->loaded && bar->image && !bar->transparent && bar->center > 0 && bar->middle > 0;
}

RECT placeOf(const MenuWindow& m, int index) {
    RECT at = m.entries[static_cast<size_t>(index)].rect;
    OffsetRect(&at, 0, m.rowShift);
    return at;
}

int stateOf(const MenuWindow& m, int index) {
    const MenuEntry& e = m.entries[static_cast<size_t>(index)];
    return menuEntryState(e.flags, m.selected == index + 1, e.marked != 0);
}

HBITMAP imageOf(const SkinBitmap* element) { return element ? element->image : nullptr; }

bool matches(const TabCache& c, const MenuWindow& m, int index) {
    if (c.menu != &m || static_cast<size_t>(index) >= c.kept.size()) return false;
    const Kept& k = c.kept[static_cast<size_t>(index)];
    const MenuEntry& e = m.entries[static_cast<size_t>(index)];
    const RECT at = placeOf(m, index);
    return k.valid && k.id == e.id && EqualRect(&k.at, &at) && k.state == stateOf(m, index) && k.icon == e.icon &&
           k.fonts == menuFontGeneration() && k.entryImage == imageOf(m.entryElement) &&
           k.barImage == imageOf(m.barElement) && k.label == e.label;
}

// The bitmap as wide as the bar and at least bottom tall; what it holds is kept
// while only its height grows.
bool fit(TabCache& c, const MenuWindow& m, int bottom) {
    RECT client{};
    GetClientRect(m.window, &client);
    const bool same = c.menu == &m && c.dc && c.width == client.right;
    if (same && bottom <= c.height) return true;
    if (client.right <= 0 || bottom > kHeightLimit) return false;
    TabCache grown;
    grown.menu = &m;
    grown.width = client.right;
    grown.height = std::min(kHeightLimit, std::max(bottom, same ? c.height * 3 / 2 : 0) + 256);
    HDC screen = GetDC(nullptr);
    grown.dc = CreateCompatibleDC(screen);
    grown.bitmap = grown.dc ? CreateCompatibleBitmap(screen, grown.width, grown.height) : nullptr;
    ReleaseDC(nullptr, screen);
    if (!grown.bitmap) {
        if (grown.dc) DeleteDC(grown.dc);
        return false;
    }
    grown.old = SelectObject(grown.dc, grown.bitmap);
    if (same) {
        BitBlt(grown.dc, 0, 0, c.width, c.height, c.dc, 0, 0, SRCCOPY);
        grown.kept = std::move(c.kept);
    }
    release(c);
    c = std::move(grown);
    return true;
}

// The pixels at the tab's place now hold it: what other tabs left there is gone.
void store(TabCache& c, const MenuWindow& m, int index, const RECT& at) {
    for (size_t i = 0; i < c.kept.size(); ++i) {
        RECT both{};
        if (i != static_cast<size_t>(index) && c.kept[i].valid && IntersectRect(&both, &c.kept[i].at, &at))
            c.kept[i].valid = false;
    }
    c.kept.resize(m.entries.size());
    const MenuEntry& e = m.entries[static_cast<size_t>(index)];
    c.kept[static_cast<size_t>(index)] = Kept{true,    e.id,        at, stateOf(m, index), e.icon, e.label,
                                              menuFontGeneration(), imageOf(m.entryElement), imageOf(m.barElement)};
}

// Only from a memory DC at the origin whose bitmap and clip hold the whole tab:
// what it shows there is the tab as just drawn.
bool readable(HDC dc, const RECT& r) {
    if (GetObjectType(dc) != OBJ_MEMDC) return false;
    POINT window{}, viewport{};
    GetWindowOrgEx(dc, &window);
    GetViewportOrgEx(dc, &viewport);
    if (window.x || window.y || viewport.x || viewport.y) return false;
    BITMAP bits{};
    if (!GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof bits, &bits)) return false;
    if (r.left < 0 || r.top < 0 || r.right > bits.bmWidth || r.bottom > bits.bmHeight) return false;
    RECT clip{}, both{};
    if (GetClipBox(dc, &clip) != SIMPLEREGION) return false;
    IntersectRect(&both, &clip, &r);
    return EqualRect(&both, &r) != 0;
}

void keep(TabCache& c, const MenuWindow& m, HDC dc, int index) {
    const RECT& r = m.entries[static_cast<size_t>(index)].rect;
    const RECT at = placeOf(m, index);
    if (!keepable(m) || IsRectEmpty(&r) || at.top < 0 || !readable(dc, r) || !fit(c, m, at.bottom)) return;
    if (at.right > c.width) return;
    BitBlt(c.dc, at.left, at.top, r.right - r.left, r.bottom - r.top, dc, r.left, r.top, SRCCOPY);
    store(c, m, index, at);
}

}  // namespace

void paintTab(const MenuWindow& m, HDC dc, int index) {
    TabCache& c = cache();
    if (keepable(m) && matches(c, m, index)) {
        const RECT& r = m.entries[static_cast<size_t>(index)].rect;
        const RECT& at = c.kept[static_cast<size_t>(index)].at;
        BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, c.dc, at.left, at.top, SRCCOPY);
        return;
    }
    drawMenuEntry(m, dc, index);
    keep(c, m, dc, index);
}

bool fillTabCache(const MenuWindow& m, int budget) {
    if (!keepable(m)) return false;
    TabCache& c = cache();
    int drawn = 0;
    for (int i = 0; i < m.count(); ++i) {
        if (matches(c, m, i)) continue;
        const RECT at = placeOf(m, i);
        if (IsRectEmpty(&at) || at.left < 0 || at.top < 0) continue;
        if (drawn == budget) return true;
        if (!fit(c, m, at.bottom) || at.right > c.width) continue;
        // Drawn where the menu window draws it, the bitmap's origin moved down by
        // the rows above the shown ones.
        const RECT& r = m.entries[static_cast<size_t>(i)].rect;
        const int saved = SaveDC(c.dc);
        SetViewportOrgEx(c.dc, 0, m.rowShift, nullptr);
        IntersectClipRect(c.dc, r.left, r.top, r.right, r.bottom);
        drawMenuEntry(m, c.dc, i);
        RestoreDC(c.dc, saved);
        store(c, m, i, at);
        ++drawn;
    }
    return false;
}

void freeTabCache(const MenuWindow& m) {
    if (cache().menu == &m) release(cache());
}

}  // namespace selk
