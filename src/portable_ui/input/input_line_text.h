#pragma once
// The texts of the input line: the line handed to the interpreter, the pieces of
// a pasted block, the number of text lines and the height they take.
#include <string>
#include <string_view>
#include <vector>

namespace selk {

inline constexpr int kInputTextLimit = 768;       // characters the field takes
inline constexpr size_t kInputReadLimit = 1023;   // UTF-16 units read on Enter
inline constexpr size_t kInputLineBytes = 1023;   // UTF-8 bytes handed on
inline constexpr int kInputLineHeight = 16;       // pixels per text line

// The field's text as a line for the interpreter: UTF-8 cut after the last whole
// character within kInputLineBytes, every byte below 0x20 removed (the lines of a
// multi-line field join without separator). Empty means nothing is sent.
std::string inputLineToSend(std::u16string_view field);

// A pasted block cut into lines: every piece of sent is followed by Enter, rest
// stays in the field unsent. CR counts as LF; control characters at both ends of
// the block are dropped first.
struct PastedLines {
    std::vector<std::u16string_view> sent;
    std::u16string_view rest;
};
// The pieces point into text, which the call rewrites (CR to LF).
PastedLines splitPastedText(std::u16string& text);

// options.inputlines kept to 1..6.
int clampInputLines(int lines);
// Outer height: the frame's top and bottom margins and lineHeight pixels per line
// (16 at 96 DPI).
int inputLineOuterHeight(int frameTop, int frameBottom, int lines, int lineHeight = kInputLineHeight);

}  // namespace selk
