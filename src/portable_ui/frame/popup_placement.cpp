#include "portable_ui/frame/popup_placement.h"

namespace selk {

ScreenPoint popupPosition(ScreenPoint at, int32_t width, int32_t height, int32_t screenRight, int32_t screenBottom) {
    ScreenPoint place = at;
    if (place.y + height > screenBottom) place.y = screenBottom - height;
    if (place.x + width > screenRight) place.x -= width;
    return place;
}

}  // namespace selk
