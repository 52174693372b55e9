// A stored line as the view shows it: the timestamp prefix in its colour, the text
// in its kind's colour, and with colours on the looks of the formatting codes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chat/chat_window.h"
#include "chat/formatting_codes.h"
#include "portable_ui/message_view/message_view_line.h"
#include "skin/color_contrast.h"
#include "support/view_fixture.h"
#include "text/utf8.h"

namespace selk {
namespace {

using testing::plainPresentation;

struct Look {
    std::string text;
    uint32_t color;
    bool filled = false;
    uint32_t background = 0;
    bool bold = false;
    bool underline = false;
    friend bool operator==(const Look&, const Look&) = default;
};

std::ostream& operator<<(std::ostream& out, const Look& look) {
    return out << "{'" << look.text << "' " << std::hex << look.color << (look.filled ? " on " : "") << look.background
               << (look.bold ? " bold" : "") << (look.underline ? " underline" : "") << std::dec << "}";
}

std::vector<Look> looks(const ViewLine& line) {
    std::vector<Look> out;
    for (const ViewSpan& span : line.spans)
        out.push_back({utf16ToUtf8(std::u16string_view(line.text).substr(span.start, span.end - span.start)),
                       span.color, span.filled, span.filled ? span.background : 0, span.bold, span.underline});
    return out;
}

// Prints a line through the formatting-code reader into a store, then builds it.
ViewLine shown(const ViewPresentation& presentation, std::string_view text, int kind = 0) {
    std::u16string wide = utf8ToUtf16(text);
    std::vector<StyleChange> changes;
    wide.resize(takeFormattingCodes(wide.data(), wide.size(), changes));
    MessageStore store;
    store.append(wide, {2026, 12, 22, 2, 9, 5, 7, 0}, kind, changes);
    ViewLineBuilder builder;
    builder.setPresentation(presentation);
    ViewLine line;
    builder.build(store[0], line);
    return line;
}

TEST(MessageViewLine, LooksOfALine) {
    const uint32_t red = kStandardColors[4], blue = kStandardColors[2], white = kStandardColors[0];
    ViewPresentation stamped = plainPresentation();
    stamped.timestamp = true;
    stamped.timestampFormat = "[%H:%M]";
    ViewPresentation colors = plainPresentation();
    colors.colorCodes = true;
    ViewPresentation colorsOnBlack = colors;
    colorsOnBlack.background = 0x000000;
    struct Case {
        const char* description;
        ViewPresentation presentation;
        const char* text;
        int kind;
        std::vector<Look> looks;
    } cases[] = {
        {"plain, in the kind's colour", plainPresentation(), "<bob> привет", kMessageNotice, {{"<bob> привет", 0x16}}},
        {"the timestamp in its own colour", stamped, "hi", kMessageSystem, {{"[09:05] ", 0x18}, {"hi", 0x11}}},
        {"a kind beyond the table is shown as chat text", plainPresentation(), "x", 200, {{"x", 0x10}}},
        {"colours off: the codes' looks are not shown", plainPresentation(), "\x03" "4red\x03 \x02" "b", 0,
         {{"red b", 0x10}}},
        {"a colour, then the kind's colour again", colors, "\x03" "4red\x03 rest", 0, {{"red", red}, {" rest", 0x10}}},
        {"a background", colors, "\x03" "0,2white on blue", 0, {{"white on blue", white, true, blue}}},
        {"bold and underline", colors, "a\x02" "b\x1F" "c\x0F" "d", 0,
         {{"a", 0x10}, {"b", 0x10, false, 0, true}, {"c", 0x10, false, 0, true, true}, {"d", 0x10}}},
        {"reverse: the view's background on the text's colour", colorsOnBlack, "\x16rev", 0,
         {{"rev", 0x000000, true, 0x10}}},
        {"reverse with colours: swapped", colors, "\x03" "4,2\x16x", 0, {{"x", blue, true, red}}},
        {"a colour number beyond fifteen is the kind's colour", colors, "\x03" "42x", kMessageAction,
         {{"x", 0x17}}},
        {"colours and the timestamp", [&] {
             ViewPresentation p = colors;
             p.timestamp = true;
             p.timestampFormat = "%H:%M:%s";
             return p;
         }(), "\x03" "4r", 0, {{"09:05:07 ", 0x18}, {"r", red}}},
        {"an empty line has no spans", plainPresentation(), "", 0, {}},
        {"a separator (an empty line) carries no timestamp", stamped, "", kMessageInternal, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(looks(shown(c.presentation, c.text, c.kind)), c.looks);
    }
}

TEST(MessageViewLine, StandardColoursOnADarkViewAreLightenedOnTheirOwnBackgroundAsSent) {
    const uint32_t navy = kStandardColors[2], yellow = kStandardColors[8], grey = kStandardColors[15];
    const uint32_t dark = 0x2C211B;   // Selk Dark's chat panes
    ViewPresentation onDark = plainPresentation();
    onDark.colorCodes = true;
    onDark.background = dark;
    ViewPresentation onWhite = onDark;
    onWhite.background = 0xFFFFFF;
    const uint32_t readableNavy = readableOn(navy, dark);
    ASSERT_NE(readableNavy, navy);
    struct Case {
        const char* description;
        const ViewPresentation& presentation;
        const char* text;
        std::vector<Look> looks;
    } cases[] = {
        {"navy on the dark view is lightened", onDark, "" "2n", {{"n", readableNavy}}},
        {"navy on white is as sent", onWhite, "" "2n", {{"n", navy}}},
        {"navy on the line's own grey is as sent", onDark, "" "2,15n", {{"n", navy, true, grey}}},
        {"yellow already reads on the dark view", onDark, "" "8y", {{"y", yellow}}},
        {"reverse: the lightened colour behind the view's", onDark, "" "2r", {{"r", dark, true, readableNavy}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        EXPECT_EQ(looks(shown(c.presentation, c.text)), c.looks);
    }
}

TEST(MessageViewLine, TextStartsAfterThePrefixAndShapingIsRecognised) {
    ViewPresentation stamped = plainPresentation();
    stamped.timestamp = true;
    stamped.timestampFormat = "[%H:%M]";
    ViewLine line = shown(stamped, "шалом שלום");
    EXPECT_EQ(line.text, u"[09:05] шалом שלום");
    EXPECT_EQ(line.textStart, 8u);
    EXPECT_TRUE(line.shaped);
    EXPECT_FALSE(shown(stamped, "привет").shaped);
}

}  // namespace
}  // namespace selk
