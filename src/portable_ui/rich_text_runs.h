#pragma once
// Text waiting for a message view, kept as runs of one colour each, and the
// rich text that inserts them all with one message to the control.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace selk {

struct ColorRun {
    uint32_t color = 0;   // red + green * 256 + blue * 65536
    std::u16string text;
};

// Appends text in a colour; a run of the same colour as the last one grows.
void appendRun(std::vector<ColorRun>& runs, uint32_t color, std::u16string_view text);

// A rich-text group of the runs: a colour table of the colours used and each run's
// text under its colour. "\r" becomes a paragraph mark; everything else keeps its
// exact character (above ASCII and below space as \uN with a '?' for readers
// without Unicode). No font is named, so the text keeps the face of the place it
// goes in.
std::string richTextOf(std::span<const ColorRun> runs);

}  // namespace selk
