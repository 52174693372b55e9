#pragma once
// A stored line as the message view shows it: the timestamp prefix (when timestamps
// are on) and the text, in UTF-16, cut into spans of one look each. Everything the
// view measures, selects, copies and finds is an offset into this text, so what is
// painted, what is copied and what WM_GETTEXT gives are one and the same.
//
// Colours: the prefix takes the timestamp colour, the text its kind's colour; with
// options.colors on, the line's style changes set a standard colour, a background,
// bold, underline or reverse (text in the background's colour on the text's).
// A standard colour written straight on a dark view background is lightened until
// it reads well there (skin/color_contrast.h); one on a background of its line's
// own is drawn as sent, since the sender chose the pair.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "chat/formatting_codes.h"
#include "chat/message_store.h"
#include "chat/print_settings.h"
#include "chat/timestamp.h"

namespace selk {

// What a view shows its lines with; taken from the settings each time the window is
// redrawn (after the settings dialog and a skin change), as the print path reads
// them for each line.
struct ViewPresentation {
    bool timestamp = false;                 // options.timestamp
    std::string timestampFormat;            // options.timestamp.format
    std::array<uint32_t, 9> colors{};       // the kinds' colours, 8 the timestamp's
    bool colorCodes = false;                // options.colors
    uint32_t background = 0xFFFFFF;         // the view's own, which reverse text takes

    // The settings as a redraw reads them (PrintSettingsReader::read with kAllKinds).
    static ViewPresentation of(const PrintSettings& settings, uint32_t background);
};

struct ViewSpan {
    uint16_t start = 0, end = 0;            // in ViewLine::text
    uint32_t color = 0;                     // red + green * 256 + blue * 65536
    uint32_t background = 0;
    bool filled = false;                    // false: the view's background shows through
    bool bold = false;
    bool underline = false;
};

struct ViewLine {
    std::u16string text;
    std::vector<ViewSpan> spans;            // in order, covering the text without gaps
    uint16_t textStart = 0;                 // where the stored text begins (after the prefix)
    bool shaped = false;                    // the system's shaper lays it out (text_shaping.h)
};

class ViewLineBuilder {
public:
    void setPresentation(ViewPresentation presentation);
    const ViewPresentation& presentation() const { return presentation_; }

    void build(const StoredMessage& message, ViewLine& out);

private:
    ViewPresentation presentation_;
    std::array<uint32_t, kStandardColorCount> onBackground_ = kStandardColors;   // readable on the view's
    TimestampPrefix prefix_;
    std::vector<StyleChange> changes_;
};

}  // namespace selk
