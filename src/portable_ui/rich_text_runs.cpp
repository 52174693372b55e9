#include "portable_ui/rich_text_runs.h"

#include <algorithm>

namespace selk {
namespace {

void appendNumber(std::string& out, long value) { out += std::to_string(value); }

void appendCharacter(std::string& out, char16_t c) {
    switch (c) {
    case u'\r': out += "\\par "; return;
    case u'\\': out += "\\\\"; return;
    case u'{': out += "\\{"; return;
    case u'}': out += "\\}"; return;
    default: break;
    }
    if (c >= 0x20 && c < 0x7F) {
        out += static_cast<char>(c);
        return;
    }
    // \u takes a signed 16-bit number; the '?' is what a reader without Unicode shows.
    out += "\\u";
    appendNumber(out, static_cast<int16_t>(c));
    out += '?';
}

}  // namespace

void appendRun(std::vector<ColorRun>& runs, uint32_t color, std::u16string_view text) {
    if (text.empty()) return;
    if (runs.empty() || runs.back().color != color) runs.push_back({color, {}});
    runs.back().text.append(text);
}

std::string richTextOf(std::span<const ColorRun> runs) {
    std::vector<uint32_t> colors;
    size_t characters = 0;
    for (const ColorRun& run : runs) {
        if (std::find(colors.begin(), colors.end(), run.color) == colors.end()) colors.push_back(run.color);
        characters += run.text.size();
    }
    std::string out;
    out.reserve(64 + colors.size() * 32 + characters * 2);
    // Entry 0 of the table is the automatic colour; ours start at 1.
    out += "{\\rtf1\\ansi\\uc1{\\colortbl;";
    for (uint32_t color : colors) {
        out += "\\red";
        appendNumber(out, color & 0xFF);
        out += "\\green";
        appendNumber(out, (color >> 8) & 0xFF);
        out += "\\blue";
        appendNumber(out, (color >> 16) & 0xFF);
        out += ';';
    }
    out += '}';
    for (const ColorRun& run : runs) {
        out += "\\cf";
        appendNumber(out, static_cast<long>(std::find(colors.begin(), colors.end(), run.color) - colors.begin()) + 1);
        out += ' ';
        for (char16_t c : run.text) appendCharacter(out, c);
    }
    out += '}';
    return out;
}

}  // namespace selk
