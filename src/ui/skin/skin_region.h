#pragma once
// Window shapes from skin bitmaps: the region of a mask's opaque pixels.
#include <windows.h>

namespace selk {

// A region owned for the life of the object.
class Region {
public:
    explicit Region(HRGN region) : region_(region) {}
    ~Region() {
        if (region_) DeleteObject(region_);
    }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    operator HRGN() const { return region_; }
    HRGN release() {
        HRGN r = region_;
        region_ = nullptr;
        return r;
    }

private:
    HRGN region_;
};

// The opaque pixels of a bitmap: everything but the set bits of its mask.
HRGN buildShapeRegion(HBITMAP mask, int width, int height);

}  // namespace selk
