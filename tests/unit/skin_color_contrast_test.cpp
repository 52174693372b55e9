// Readable IRC colours: on a dark view background each of the sixteen standard
// colours is lightened, hue kept, until it reaches the contrast small text needs;
// on a light background nothing changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "chat/formatting_codes.h"
#include "skin/color_contrast.h"

namespace selk {
namespace {

constexpr Color kWhite = rgbColor(255, 255, 255);

// The hue in degrees by the hexcone formula, -1 for a grey.
double hueDegrees(Color c) {
    const int r = c & 0xFF, g = c >> 8 & 0xFF, b = c >> 16 & 0xFF;
    const int high = std::max({r, g, b}), low = std::min({r, g, b});
    if (high == low) return -1;
    const double span = high - low;
    double h = high == r ? (g - b) / span : high == g ? (b - r) / span + 2 : (r - g) / span + 4;
    h *= 60;
    return h < 0 ? h + 360 : h;
}

double hueDistance(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

TEST(ContrastRatio, MatchesTheGuidelinesPublishedFigures) {
    struct Case {
        Color a, b;
        double ratio;
    } cases[] = {
        {0, kWhite, 21.0},
        {kWhite, kWhite, 1.0},
        {rgbColor(0x76, 0x76, 0x76), kWhite, 4.54},   // the lightest grey that passes on white
        {rgbColor(0x77, 0x77, 0x77), kWhite, 4.48},
        {rgbColor(255, 0, 0), kWhite, 4.00},
        {rgbColor(0, 0, 255), kWhite, 8.59},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(contrastRatio(c.a, c.b), c.ratio, 0.005) << std::hex << c.a;
        EXPECT_DOUBLE_EQ(contrastRatio(c.a, c.b), contrastRatio(c.b, c.a));
    }
}

TEST(DarkBackground, IsOneWhiteTextStandsOutFromBetter) {
    for (Color dark : {Color{0}, rgbColor(0x1B, 0x22, 0x30), rgbColor(0x40, 0x40, 0x40), rgbColor(0, 0, 127)})
        EXPECT_TRUE(isDarkBackground(dark)) << std::hex << dark;
    for (Color light : {kWhite, rgbColor(0xEE, 0xF1, 0xF5), rgbColor(0xC0, 0xC0, 0xC0), rgbColor(255, 255, 0)})
        EXPECT_FALSE(isDarkBackground(light)) << std::hex << light;
}

// The views' backgrounds: Selk Dark's chat panes, a neutral dark grey, black, and
// the light skins' white and grey.
constexpr Color kDarkBackgrounds[] = {rgbColor(0x1B, 0x21, 0x2C), rgbColor(0x30, 0x30, 0x30), 0};
constexpr Color kLightBackgrounds[] = {kWhite, rgbColor(0xEE, 0xF1, 0xF5), rgbColor(0xF0, 0xF0, 0xF0)};

TEST(ReadablePalette, EveryStandardColourReachesTheContrastOnADarkBackgroundHueKept) {
    for (Color background : kDarkBackgrounds) {
        std::array<Color, kStandardColorCount> out{};
        readablePalette(kStandardColors, out, background);
        for (size_t i = 0; i < out.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "colour " << i << " on " << std::hex << background << ": "
                                            << kStandardColors[i] << " -> " << out[i]);
            EXPECT_GE(contrastRatio(out[i], background), kReadableContrast);
            if (contrastRatio(kStandardColors[i], background) >= kReadableContrast) {
                EXPECT_EQ(out[i], kStandardColors[i]) << "a readable colour is kept";
                continue;
            }
            EXPECT_GT(relativeLuminance(out[i]), relativeLuminance(kStandardColors[i])) << "only lighter";
            const double hue = hueDegrees(kStandardColors[i]);
            if (hue < 0) {
                EXPECT_LT(hueDegrees(out[i]), 0) << "a grey stays grey";
            } else if (out[i] != kWhite) {
                EXPECT_LE(hueDistance(hueDegrees(out[i]), hue), 3.0) << "hue kept";
            }
        }
    }
}

TEST(ReadablePalette, ColoursOfDifferentHuesStayApartOnTheDarkBackground) {
    // Lightening must not wash colours out to one: navy, green, red, purple, orange
    // and teal still tell apart. (Two colours that differ in lightness only, such
    // as navy and blue, may meet: both move to the least lightness that reads.)
    std::array<Color, kStandardColorCount> out{};
    readablePalette(kStandardColors, out, kDarkBackgrounds[0]);
    const size_t hues[] = {2, 3, 4, 6, 7, 10};
    for (size_t i : hues)
        for (size_t j : hues)
            if (i < j) {
                EXPECT_NE(out[i], out[j]) << i << " and " << j;
            }
}

TEST(ReadablePalette, TheChangeIsTheLeastThatIsEnough) {
    const Color background = kDarkBackgrounds[0];
    for (Color color : kStandardColors) {
        const Color out = readableOn(color, background);
        if (out == color || out == kWhite) continue;
        // A shade a little darker than the result, same hue, falls short.
        const Color darker = rgbColor((out & 0xFF) * 96 / 100, (out >> 8 & 0xFF) * 96 / 100,
                                      (out >> 16 & 0xFF) * 96 / 100);
        EXPECT_LT(contrastRatio(darker, background), kReadableContrast) << std::hex << color << " -> " << out;
    }
}

TEST(ReadablePalette, ALightBackgroundKeepsEveryColour) {
    for (Color background : kLightBackgrounds) {
        std::array<Color, kStandardColorCount> out{};
        readablePalette(kStandardColors, out, background);
        for (size_t i = 0; i < out.size(); ++i)
            EXPECT_EQ(out[i], kStandardColors[i]) << "colour " << i << " on " << std::hex << background;
    }
}

}  // namespace
}  // namespace selk
