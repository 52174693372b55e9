#include "ui/controls/message_view/view_painter.h"

#include <usp10.h>

#include <algorithm>
#include <vector>

#include "platform/win32/wide.h"
#include "portable_ui/message_view/stray_marks.h"
#include "ui/metrics.h"

namespace selk {
namespace {

constexpr int kPointSize = 10;       // the size the view's lines always had
constexpr size_t kFaceLimit = 31;    // bytes of skin.message.font taken

HFONT makeFont(const std::wstring& face, int weight, unsigned dpi) {
    LOGFONTW font{};
    font.lfHeight = -MulDiv(kPointSize, static_cast<int>(dpi), 72);
    font.lfWeight = weight;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfQuality = DEFAULT_QUALITY;
    lstrcpynW(font.lfFaceName, face.empty() ? L"MS Shell Dlg" : face.c_str(), LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

COLORREF colorOf(uint32_t color) { return static_cast<COLORREF>(color & 0xFFFFFF); }

}  // namespace

ViewPainter::ViewPainter() : measure_(CreateCompatibleDC(nullptr)) { setFace({}, systemDpi()); }

ViewPainter::~ViewPainter() {
    if (buffer_) {
        SelectObject(buffer_, oldBitmap_);
        DeleteDC(buffer_);
    }
    if (bitmap_) DeleteObject(bitmap_);
    if (measure_) DeleteDC(measure_);
    releaseFonts();
}

void ViewPainter::releaseFonts() {
    if (measure_) SelectObject(measure_, GetStockObject(SYSTEM_FONT));
    if (buffer_) SelectObject(buffer_, GetStockObject(SYSTEM_FONT));
    if (regular_) DeleteObject(regular_);
    if (bold_) DeleteObject(bold_);
    regular_ = bold_ = nullptr;
}

int ViewPainter::setFace(std::string_view face, unsigned dpi) {
    face_ = std::string(face.substr(0, std::min(face.size(), kFaceLimit)));
    dpi_ = dpi;
    releaseFonts();
    const std::wstring wideFace = widen(face_);
    regular_ = makeFont(wideFace, FW_NORMAL, dpi);
    bold_ = makeFont(wideFace, FW_BOLD, dpi);
    TEXTMETRICW metrics{};
    SelectObject(measure_, regular_);
    GetTextMetricsW(measure_, &metrics);
    lineHeight_ = std::max<int>(metrics.tmHeight + metrics.tmExternalLeading, 1);
    ascent_ = metrics.tmAscent;
    return lineHeight_;
}

void ViewPainter::fillAdvances(char16_t first, bool bold, std::span<int16_t, AdvanceTable::kBlockUnits> advances) {
    SelectObject(measure_, bold ? bold_ : regular_);
    int widths[AdvanceTable::kBlockUnits] = {};
    const UINT from = first, to = first + AdvanceTable::kBlockUnits - 1;
    if (!GetCharWidth32W(measure_, from, to, widths)) std::fill(std::begin(widths), std::end(widths), 0);
    for (size_t i = 0; i < advances.size(); ++i)
        advances[i] = static_cast<int16_t>(std::clamp(widths[i], 0, 0x7FFF));
}

bool ViewPainter::ensureBuffer(HDC target, int width, int height) {
    if (buffer_ && width <= bufferWidth_ && height <= bufferHeight_) return true;
    if (buffer_) {
        SelectObject(buffer_, oldBitmap_);
        DeleteDC(buffer_);
        DeleteObject(bitmap_);
        buffer_ = nullptr;
        bitmap_ = nullptr;
    }
    bufferWidth_ = std::max(width, bufferWidth_);
    bufferHeight_ = std::max(height, bufferHeight_);
    buffer_ = CreateCompatibleDC(target);
    bitmap_ = CreateCompatibleBitmap(target, bufferWidth_, bufferHeight_);
    if (!buffer_ || !bitmap_) {
        if (buffer_) DeleteDC(buffer_);
        if (bitmap_) DeleteObject(bitmap_);
        buffer_ = nullptr;
        bitmap_ = nullptr;
        bufferWidth_ = bufferHeight_ = 0;
        return false;
    }
    oldBitmap_ = SelectObject(buffer_, bitmap_);
    SetBkMode(buffer_, TRANSPARENT);
    SetTextAlign(buffer_, TA_TOP | TA_LEFT);
    return true;
}

void ViewPainter::paint(HDC target, const RECT& client, const RECT& update, uint32_t background,
                        MessageViewModel& model) {
    const int width = client.right - client.left, height = client.bottom - client.top;
    if (width <= 0 || height <= 0) return;
    // Without a buffer (no memory for it) the rows go straight to the screen.
    const bool buffered = ensureBuffer(target, width, height);
    HDC dc = buffered ? buffer_ : target;
    if (!buffered) SetBkMode(dc, TRANSPARENT);
    HBRUSH brush = CreateSolidBrush(colorOf(background));
    FillRect(dc, &update, brush);
    DeleteObject(brush);
    // What the DC holds is not known until the first row sets it.
    font_ = nullptr;
    ink_ = CLR_INVALID;
    model.paintRows(update.top, update.bottom, [&](const PaintRow& row) { drawRow(dc, row); });
    if (buffered)
        BitBlt(target, update.left, update.top, update.right - update.left, update.bottom - update.top, buffer_,
               update.left, update.top, SRCCOPY);
}

// Selecting a font into a DC is dear under Wine (the font is looked up again even
// when it is the one selected): a page of rows changes font and ink only when a
// segment's look does.
void ViewPainter::useFont(HDC dc, HFONT font) {
    if (font == font_) return;
    SelectObject(dc, font);
    font_ = font;
}

void ViewPainter::useInk(HDC dc, COLORREF ink) {
    if (ink == ink_) return;
    SetTextColor(dc, ink);
    ink_ = ink;
}

void ViewPainter::drawRow(HDC dc, const PaintRow& row) {
    const std::u16string& text = row.line->shown.text;
    const bool shaped = row.line->shown.shaped;
    for (const PaintSegment& segment : row.segments) {
        RECT box{segment.x, row.y, segment.x + segment.width, row.y + lineHeight_};
        COLORREF ink = colorOf(segment.color);
        if (segment.selected || segment.filled) {
            const COLORREF paper = segment.selected ? GetSysColor(COLOR_HIGHLIGHT) : colorOf(segment.background);
            if (segment.selected) ink = GetSysColor(COLOR_HIGHLIGHTTEXT);
            SetBkColor(dc, paper);
            ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
        }
        useFont(dc, segment.bold ? bold_ : regular_);
        useInk(dc, ink);
        const std::u16string_view piece = std::u16string_view(text).substr(segment.begin, segment.end - segment.begin);
        if (shaped) {
            drawShaped(dc, segment.x, row.y, piece);
            // The shaper may select its fallback fonts into the DC.
            font_ = nullptr;
        } else {
            ExtTextOutW(dc, segment.x, row.y, 0, nullptr, reinterpret_cast<const wchar_t*>(piece.data()),
                        static_cast<UINT>(piece.size()), nullptr);
        }
        if (segment.underline) {
            RECT line{box.left, row.y + ascent_ + 1, box.right, row.y + ascent_ + 2};
            SetBkColor(dc, ink);
            ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &line, nullptr, 0, nullptr);
        }
    }
}

// The shaper reads before a run of Arabic or Hebrew that starts with a combining
// mark; a mark with nothing of its script to sit on gets its carrier letter, as
// it is written by hand. Only the drawing sees the carrier: offsets stay the line's.
void ViewPainter::drawShaped(HDC dc, int x, int y, std::u16string_view text) {
    if (text.empty()) return;
    scratch_.assign(text);
    anchorStrayMarks(scratch_);
    SCRIPT_STRING_ANALYSIS analysis = nullptr;
    const int length = static_cast<int>(scratch_.size());
    if (ScriptStringAnalyse(dc, scratch_.data(), length, length * 3 / 2 + 16, -1,
                            SSA_GLYPHS | SSA_FALLBACK, 0, nullptr, nullptr, nullptr, nullptr, nullptr,
                            &analysis) == S_OK) {
        ScriptStringOut(analysis, x, y, 0, nullptr, 0, 0, FALSE);
        ScriptStringFree(&analysis);
        return;
    }
    ExtTextOutW(dc, x, y, 0, nullptr, reinterpret_cast<const wchar_t*>(scratch_.data()),
                static_cast<UINT>(scratch_.size()), nullptr);
}

}  // namespace selk
