#pragma once
// The non-client hit test of the skinned main window: a 4-pixel sizing border
// whose corners reach 20 pixels along each edge; everything else drags the
// window, except the title buttons.
namespace selk {

// The platform's hit-test codes.
enum FrameHit : int {
    kHitCaption = 2,
    kHitTitleButton = 9,   // HTMAXBUTTON, for every title button
    kHitLeft = 10,
    kHitRight = 11,
    kHitTop = 12,
    kHitTopLeft = 13,
    kHitTopRight = 14,
    kHitBottom = 15,
    kHitBottomLeft = 16,
    kHitBottomRight = 17,
};

inline constexpr int kFrameEdge = 4;
inline constexpr int kFrameCorner = 20;

// (x, y) relative to the window's top-left corner of a width x height window;
// onTitleButton tells whether a title button contains the point. A button within
// the sizing border yields the border.
int frameHitTest(int x, int y, int width, int height, bool onTitleButton);

}  // namespace selk
