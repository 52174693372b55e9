#pragma once
// Which tray frame shows: the list by connection and attention, the frame
// advancing within it on each timer tick; and the flash that ends attention.
#include <cstddef>
#include <span>

namespace selk {

struct TrayCursor {
    int list = 0;    // kTrayNormal, kTrayAttention or kTrayDisconnected
    int frame = 0;
    friend bool operator==(const TrayCursor&, const TrayCursor&) = default;
};

// The list a tick shows: disconnected wins over attention.
int trayListFor(bool connectionOpen, bool attention);

// One tick with the frame counts of the three lists. Moves the cursor and returns
// true when it changed (the window's small icon is then set). A list without
// frames leaves the cursor where it was.
bool advanceTray(TrayCursor& cursor, int list, std::span<const size_t> listSizes);

// Whether the cursor names a frame that exists.
bool trayHasFrame(const TrayCursor& cursor, std::span<const size_t> listSizes);

}  // namespace selk
