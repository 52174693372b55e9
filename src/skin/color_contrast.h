#pragma once
// Readable text on any background: the relative luminance and contrast ratio of
// two colours as the accessibility guidelines define them, and a colour moved in
// lightness (its hue and saturation kept) until it stands out enough from a dark
// background. A light background keeps every colour as it is: the colours people
// send were chosen for one.
#include <cstdint>
#include <span>

#include "skin/skin_color.h"

namespace selk {

// What small text needs to be read comfortably (the guidelines' level AA).
inline constexpr double kReadableContrast = 4.5;

// 0 for black, 1 for white, by the sRGB curve and the eye's weights.
double relativeLuminance(Color color);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 for black on white.
double contrastRatio(Color a, Color b);
// A background white text stands out from better than black text.
bool isDarkBackground(Color background);

// color itself on a light background or when it already reaches minContrast;
// otherwise the least lighter colour of the same hue and saturation that does
// (white at the most).
Color readableOn(Color color, Color background, double minContrast = kReadableContrast);
// readableOn for each colour of a palette; out has the size of in.
void readablePalette(std::span<const Color> in, std::span<Color> out, Color background,
                     double minContrast = kReadableContrast);

}  // namespace selk
