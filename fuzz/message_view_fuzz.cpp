// Any bytes as lines printed with colours on into a window with a small scrollback,
// and as what the user does to its view: new widths, scrolling, dragging, find,
// painting. The view's rows must stay the sum of its lines' rows, painted segments
// must lie in their row, copied text must hold no control code but line breaks, and
// nothing may read a line that has left.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "chat/formatting_codes.h"
#include "chat/message_store.h"
#include "portable_ui/message_view/message_view_model.h"
#include "text/utf8.h"

namespace {

using namespace selk;

void require(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "message_view_fuzz: %s\n", what);
    std::abort();
}

void advances(char16_t first, bool bold, std::span<int16_t, 256> out) {
    for (size_t k = 0; k < out.size(); ++k) {
        char16_t c = static_cast<char16_t>(first + k);
        out[k] = static_cast<int16_t>(c == u' ' ? 3 : (c % 7) + (bold ? 2 : 0));   // zero widths too
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MessageStore store;
    store.setLimit(1 + data[0] % 40);
    MessageViewModel model(store, advances);
    ViewPresentation presentation;
    presentation.timestamp = data[1] & 1;
    presentation.timestampFormat = "[%H:%M]";
    presentation.colorCodes = true;
    model.setPresentation(presentation);
    model.setFont(1 + data[1] % 20);
    model.resize(data[1], 100);
    bytes.remove_prefix(2);

    std::vector<StyleChange> styles;
    size_t step = 0;
    while (!bytes.empty()) {
        size_t end = bytes.find('\n');
        std::string_view piece = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // A piece starting with '!' is a deed of the user, any other a printed line.
        if (piece.size() >= 3 && piece[0] == '!') {
            int a = static_cast<unsigned char>(piece[1]), b = static_cast<unsigned char>(piece[2]);
            switch (a % 9) {
            case 0: model.resize(b * 3, a); break;
            case 1: model.scrollLines(b - 128); break;
            case 2: model.mouseDown(b, a, b & 1); break;
            case 3: model.mouseMove(b * 2 - 100, a * 2 - 200); break;
            case 4: {
                std::u16string copied = model.mouseUp();
                for (size_t i = 0; i < copied.size(); ++i)
                    require(copied[i] >= 32 || (copied[i] == u'\r' && i + 1 < copied.size() && copied[i + 1] == u'\n') ||
                                (copied[i] == u'\n' && i > 0 && copied[i - 1] == u'\r'),
                            "a control code in the copied text");
                break;
            }
            case 5: model.find(utf8ToUtf16(piece.substr(3)), b & 1 ? FindDirection::kUp : FindDirection::kDown); break;
            case 6: model.thumbTo(b * 100); break;
            case 7: store.setLimit(1 + b % 10); break;   // the store changed without the view told
            default: b & 1 ? model.pageUp() : model.toBottom(); break;
            }
        } else {
            std::u16string text = utf8ToUtf16(piece);
            text.resize(takeFormattingCodes(text.data(), text.size(), styles));
            for (char16_t c : text) require(c >= 32, "a control code left in the text");
            store.append(text, {2026, 12, 22, 2, 9, 5, static_cast<int>(step % 60), 0}, static_cast<int>(step % 9),
                         styles);
            model.linesChanged();
        }
        model.paintRows(0, 100, [&](const PaintRow& row) {
            require(row.begin <= row.end && row.end <= row.line->shown.text.size(), "a row outside its line");
            size_t at = row.begin;
            int x = 0;
            for (const PaintSegment& segment : row.segments) {
                require(segment.begin == at && segment.end > segment.begin && segment.end <= row.end, "a segment astray");
                require(segment.x == x, "segments out of place");
                at = segment.end;
                x += segment.width;
            }
        });
        ++step;
    }
    model.linesChanged();
    MessageViewRows& rows = model.rows();
    uint64_t total = 0;
    for (uint64_t line = rows.firstLine(); line < rows.endLine(); ++line) total += rows.laidOut(line).rows();
    require(total == rows.totalRows(), "rows that do not add up");
    require(rows.endLine() - rows.firstLine() == store.size(), "lines that do not match the store");
    return 0;
}
