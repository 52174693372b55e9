#pragma once
// The view a chat window shows its lines in: it paints them from the window's store
// (its timestamps and colours its own, from the settings it read when it was made or
// last emptied). The window only ever tells it that lines were added at the end of
// the store, or empties it; the view follows the newest line. What the mouse does in
// the view (selecting, copying, the address under a double click) is the view's own
// business: it tells the one that made it only which address the user wants opened.
#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/pane.h"

namespace selk {

struct MessageView : Pane {
    // Reads the settings it shows lines with again and shows the store's lines anew.
    virtual void clear() = 0;
    // Lines were added at the end of the store (and the oldest may have left).
    virtual void linesAdded() = 0;
    // The stored line of that number (one the store holds) scrolled into sight and
    // marked as the selection.
    virtual void showLine(uint64_t number) = 0;
    virtual void setBackground(uint32_t color) = 0;
};

// Called by a view when the user asked to open an address shown in it; the view
// gives only http, https and mailto addresses.
using AddressOpener = std::function<void(std::string_view address)>;

}  // namespace selk
