#pragma once
// Message boxes for the fuzz targets: counted, never shown or printed.
#include "platform/platform.h"

namespace selk {

struct QuietMessageBoxes final : MessageBoxes {
    unsigned shown = 0;
    int show(std::string_view, std::string_view, unsigned) override {
        ++shown;
        return 1;
    }
};

inline QuietMessageBoxes& installQuietMessageBoxes() {
    static QuietMessageBoxes boxes;
    platform().messageBoxes = &boxes;
    return boxes;
}

}  // namespace selk
