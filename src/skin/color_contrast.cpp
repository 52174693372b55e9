#include "skin/color_contrast.h"

#include <algorithm>
#include <cmath>

namespace selk {
namespace {

double channel(unsigned value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

unsigned red(Color c) { return c & 0xFF; }
unsigned green(Color c) { return c >> 8 & 0xFF; }
unsigned blue(Color c) { return c >> 16 & 0xFF; }

struct Hsl {
    double hue = 0, saturation = 0, lightness = 0;   // hue in turns, 0 to 1
};

Hsl toHsl(Color c) {
    const double r = red(c) / 255.0, g = green(c) / 255.0, b = blue(c) / 255.0;
    const double high = std::max({r, g, b}), low = std::min({r, g, b});
    Hsl hsl;
    hsl.lightness = (high + low) / 2;
    const double span = high - low;
    if (span <= 0) return hsl;
    hsl.saturation = span / (1 - std::fabs(2 * hsl.lightness - 1));
    double hue;
    if (high == r) hue = std::fmod((g - b) / span, 6.0);
    else if (high == g) hue = (b - r) / span + 2;
    else hue = (r - g) / span + 4;
    hsl.hue = hue / 6 < 0 ? hue / 6 + 1 : hue / 6;
    return hsl;
}

unsigned byteOf(double value) {
    return static_cast<unsigned>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

Color fromHsl(const Hsl& hsl) {
    const double chroma = (1 - std::fabs(2 * hsl.lightness - 1)) * hsl.saturation;
    const double sector = hsl.hue * 6;
    const double x = chroma * (1 - std::fabs(std::fmod(sector, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(sector) % 6) {
    case 0: r = chroma, g = x; break;
    case 1: r = x, g = chroma; break;
    case 2: g = chroma, b = x; break;
    case 3: g = x, b = chroma; break;
    case 4: r = x, b = chroma; break;
    default: r = chroma, b = x; break;
    }
    const double m = hsl.lightness - chroma / 2;
    return rgbColor(byteOf(r + m), byteOf(g + m), byteOf(b + m));
}

}  // namespace

double relativeLuminance(Color color) {
    return 0.2126 * channel(red(color)) + 0.7152 * channel(green(color)) + 0.0722 * channel(blue(color));
}

double contrastRatio(Color a, Color b) {
    const double la = relativeLuminance(a), lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

bool isDarkBackground(Color background) {
    return contrastRatio(background, rgbColor(255, 255, 255)) > contrastRatio(background, 0);
}

Color readableOn(Color color, Color background, double minContrast) {
    if (!isDarkBackground(background) || contrastRatio(color, background) >= minContrast) return color;
    // With hue and saturation fixed every channel grows with the lightness, and so
    // does the luminance: the first step that is enough is the least change.
    Hsl hsl = toHsl(color);
    constexpr int kSteps = 255;
    for (int step = static_cast<int>(std::ceil(hsl.lightness * kSteps)); step <= kSteps; ++step) {
        hsl.lightness = static_cast<double>(step) / kSteps;
        const Color lighter = fromHsl(hsl);
        if (contrastRatio(lighter, background) >= minContrast) return lighter;
    }
    return rgbColor(255, 255, 255);
}

void readablePalette(std::span<const Color> in, std::span<Color> out, Color background, double minContrast) {
    const size_t count = std::min(in.size(), out.size());
    for (size_t i = 0; i < count; ++i) out[i] = readableOn(in[i], background, minContrast);
}

}  // namespace selk
