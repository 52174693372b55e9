// Sizes written for 96 DPI at other DPIs: rounding as the system's MulDiv does
// (to nearest, halves away from zero), the bitmap filter chosen per ratio, and
// where a skin's double-size art takes over.
#include <gtest/gtest.h>

#include "skin/dpi_scale.h"

namespace selk {
namespace {

TEST(DpiScale, RoundsToNearestWithHalvesAwayFromZero) {
    struct Case {
        int px;
        unsigned dpi;
        int expected;
    };
    const Case cases[] = {
        {352, 96, 352},  {352, 144, 528}, {352, 192, 704}, {352, 120, 440},
        {1, 144, 2},     // 1.5 rounds up
        {-1, 144, -2},   // and a negative half rounds down: font heights scale alike
        {3, 120, 4},     // 3.75
        {5, 120, 6},     // 6.25
        {-11, 144, -17}, // the dialog font at 150%, as the system's own is
        {-11, 168, -19}, // 19.25
        {7, 72, 5},      // a shrink: 5.25
        {0, 192, 0},
        {200, 0, 200},   // an unknown DPI is the base
    };
    for (const Case& c : cases) EXPECT_EQ(scaleToDpi(c.px, c.dpi), c.expected) << c.px << " at " << c.dpi;
}

TEST(DpiScale, RescalesBetweenMonitorsWithoutDrift) {
    // A size moved to another monitor and back is what it was.
    for (int px : {1, 17, 120, 333, 1280})
        for (unsigned dpi : {120u, 144u, 168u, 192u, 288u})
            EXPECT_EQ(rescaleDpi(rescaleDpi(scaleToDpi(px, 96), 96, dpi), dpi, 96), px) << px << " via " << dpi;
    EXPECT_EQ(rescaleDpi(528, 144, 192), 704);
    EXPECT_EQ(rescaleDpi(2'000'000'000, 48, 960), INT32_MAX);   // clamped, never wrapped
}

TEST(DpiScale, SaneDpiKeepsAnswersInRange) {
    EXPECT_EQ(saneDpi(0), 96u);
    EXPECT_EQ(saneDpi(1), 48u);
    EXPECT_EQ(saneDpi(144), 144u);
    EXPECT_EQ(saneDpi(100000), 960u);
}

TEST(DpiScale, FilterByRatio) {
    struct Case {
        unsigned from, to;
        ScaleFilter expected;
    };
    const Case cases[] = {
        {96, 96, ScaleFilter::none},      {96, 192, ScaleFilter::nearest}, {96, 288, ScaleFilter::nearest},
        {192, 384, ScaleFilter::nearest}, {96, 120, ScaleFilter::smooth},  {96, 144, ScaleFilter::smooth},
        {96, 168, ScaleFilter::smooth},   {192, 168, ScaleFilter::smooth}, {192, 96, ScaleFilter::smooth},
    };
    for (const Case& c : cases) EXPECT_EQ(scaleFilter(c.from, c.to), c.expected) << c.from << " to " << c.to;
}

TEST(DpiScale, DoubleArtFrom175Percent) {
    EXPECT_FALSE(wantsDoubleArt(96));
    EXPECT_FALSE(wantsDoubleArt(144));
    EXPECT_FALSE(wantsDoubleArt(167));
    EXPECT_TRUE(wantsDoubleArt(168));
    EXPECT_TRUE(wantsDoubleArt(192));
}

}  // namespace
}  // namespace selk
