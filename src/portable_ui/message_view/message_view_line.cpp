/*
 * Turns a stored UTF-8 message into the UTF-16 line a view shows, with its spans of colour and
 * style. The presentation is set first and fixes the palette; each build then writes the prefix,
 * the decoded text and the spans, in that order, because the span offsets count from where the
 * prefix ends. Every field of the output is written anew, so a caller can reuse one ViewLine for
 * many messages.
 */
#include "portable_ui/message_view/message_view_line.h"

#include <algorithm>
#include <span>

#include "chat/chat_window.h"
#include "portable_ui/message_view/text_shaping.h"
#include "skin/color_contrast.h"
#include "text/utf8.h"

namespace selk {

ViewPresentation ViewPresentation::of(const PrintSettings& settings, uint32_t background) {
    ViewPresentation p;
    p.timestamp = settings.timestamp;
    p.timestampFormat = settings.timestampFormat;
    p.colors = settings.colors;
    p.colorCodes = settings.colorCodes;
    p.background = background;
    return p;
}

void ViewLineBuilder::setPresentation(ViewPresentation presentation) {
    presentation_ = std::move(presentation);
    // Starts from kStandardColors each time, so adjustments for one background do not pile up on
    // those for the last. It reads the member because the parameter has been moved from.
    readablePalette(kStandardColors, onBackground_, presentation_.background);
}

void ViewLineBuilder::build(const StoredMessage& message, ViewLine& out) {
    const ViewPresentation& p = presentation_;
    out.text.clear();
    out.spans.clear();
    // An empty line is a separator: a time on it would read as a line of its own.
    if (p.timestamp && !message.text.empty()) {
        std::u16string_view prefix = prefix_.get(message.time, p.timestampFormat);
        out.text.append(prefix);
        out.spans.push_back({0, static_cast<uint16_t>(prefix.size()), p.colors[kMessageTimestamp]});
    }
    const size_t start = out.text.size();
    out.textStart = static_cast<uint16_t>(start);
    // Every sequence is at least one byte, so the bytes bound the units.
    out.text.resize(start + message.text.size());
    // Trimmed to the units really written: a two-byte sequence such as U+00E9 gives one unit, so
    // the text shrinks by one again.
    size_t units = decodeUtf8(message.text, std::span<char16_t>(out.text.data() + start, message.text.size()));
    out.text.resize(start + units);

    // An unknown kind falls back to the normal one, which keeps the index inside colors.
    const int kind = message.kind >= 0 && message.kind <= kMessageTimestamp ? message.kind : kMessageNormal;
    const uint32_t kindColor = p.colors[static_cast<size_t>(kind)];
    auto add = [&](size_t from, size_t to, const TextStyle& style) {
        if (from >= to) return;
        ViewSpan span{static_cast<uint16_t>(start + from), static_cast<uint16_t>(start + to), kindColor};
        // The background comes before the foreground, because filled decides which palette the
        // foreground is taken from.
        if (style.background != kNoColor) {
            span.background = kStandardColors[style.background % kStandardColorCount];
            span.filled = true;
        }
        if (style.foreground != kNoColor)
            span.color = (span.filled ? kStandardColors : onBackground_)[style.foreground % kStandardColorCount];
        // Works on the colours settled above, so it has to come last. Without a background of its
        // own, the text takes the view's background and the fill takes the text colour.
        if (style.reverse) {
            uint32_t text = span.filled ? span.background : p.background;
            span.background = span.color;
            span.color = text;
            span.filled = true;
        }
        span.bold = style.bold;
        span.underline = style.underline;
        out.spans.push_back(span);
    };
    if (!p.colorCodes || message.styleCount == 0) {
        add(0, units, TextStyle{});
    } else {
        TextStyle style;
        size_t at = 0;
        for (size_t i = 0; i < message.styleCount; ++i) {
            StyleChange change = message.style(i);
            // A change ends the span before it: with 10 units and changes at 3 and 7 the spans are
            // 0-3, 3-7 and 7-10. Two changes at one place leave an empty span, which add drops,
            // and the later style holds. Since at never moves back, spans cannot overlap.
            size_t to = std::min<size_t>(change.at, units);
            add(at, to, style);
            at = std::max(at, to);
            style = change.style;
        }
        add(at, units, style);
    }
    out.shaped = needsShaping(out.text);
}

}  // namespace selk
