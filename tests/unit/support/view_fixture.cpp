#include "support/view_fixture.h"

#include "portable_ui/message_view/text_shaping.h"
#include "text/utf8.h"

namespace selk::testing {

int fixedAdvance(char16_t unit, bool bold) {
    int width = 10;
    if (unit == u' ') width = 5;
    else if (unit == u'i') width = 4;
    else if (unit == u'W') width = 16;
    else if (unit >= 0x0300 && unit <= 0x036F) width = 0;
    return width == 0 ? 0 : width + (bold ? 2 : 0);
}

AdvanceTable::Fill fixedAdvances() {
    return [](char16_t first, bool bold, std::span<int16_t, AdvanceTable::kBlockUnits> out) {
        for (size_t k = 0; k < out.size(); ++k)
            out[k] = static_cast<int16_t>(fixedAdvance(static_cast<char16_t>(first + k), bold));
    };
}

ViewPresentation plainPresentation() {
    ViewPresentation p;
    for (size_t k = 0; k < p.colors.size(); ++k) p.colors[k] = static_cast<uint32_t>(0x10 + k);
    p.background = 0xFFFFFF;
    return p;
}

ViewLine plainLine(std::u16string_view text) {
    ViewLine line;
    line.text = text;
    line.spans.push_back({0, static_cast<uint16_t>(text.size()), 0x10});
    line.shaped = needsShaping(text);
    return line;
}

std::vector<std::string> rowTexts(const LaidOutLine& line) {
    std::vector<std::string> rows;
    for (size_t r = 0; r < line.rows(); ++r) {
        auto [begin, end] = line.row(r);
        rows.push_back(utf16ToUtf8(std::u16string_view(line.shown.text).substr(begin, end - begin)));
    }
    return rows;
}

void ViewParts::add(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) store.append(utf8ToUtf16(line), {2026, 12, 22, 2, 9, 5, 7, 0}, 0);
    rows.sync();
}

}  // namespace selk::testing
