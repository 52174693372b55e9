#pragma once
// How a message view draws: its font in a regular and a bold face, the advances
// the wrapping measures with (read from the font a block of 256 codes at a time),
// and the rows of an update rectangle drawn into a buffer the size of the client
// area, then copied to the screen at once, so a repaint never flickers.
//
// Rows of lines that need shaping go through the system's shaper a piece of one
// look at a time; every other row is plain text output at the x the table gave.
#include <windows.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "portable_ui/message_view/message_view_model.h"

namespace selk {

class ViewPainter {
public:
    ViewPainter();
    ~ViewPainter();
    ViewPainter(const ViewPainter&) = delete;
    ViewPainter& operator=(const ViewPainter&) = delete;

    // A new face (empty: the system's message font) at that DPI; returns the line
    // height.
    int setFace(std::string_view face, unsigned dpi);
    const std::string& face() const { return face_; }
    unsigned dpi() const { return dpi_; }
    // The face and DPI, which name the font's advance table.
    std::string fontName() const { return face_ + "@" + std::to_string(dpi_); }
    int lineHeight() const { return lineHeight_; }
    // The advances of 256 units from first, as the advance table asks for them.
    void fillAdvances(char16_t first, bool bold, std::span<int16_t, AdvanceTable::kBlockUnits> advances);

    // Draws the update rectangle of the client area: the background, then each row
    // paint() hands over.
    void paint(HDC target, const RECT& client, const RECT& update, uint32_t background, MessageViewModel& model);

private:
    void drawRow(HDC dc, const PaintRow& row);
    void useFont(HDC dc, HFONT font);
    void useInk(HDC dc, COLORREF ink);
    void drawShaped(HDC dc, int x, int y, std::u16string_view text);
    bool ensureBuffer(HDC target, int width, int height);
    void releaseFonts();

    std::string face_;
    unsigned dpi_ = 96;
    HFONT regular_ = nullptr, bold_ = nullptr;
    int lineHeight_ = 16;
    int ascent_ = 12;
    HDC measure_ = nullptr;        // a memory DC the advances are read on
    HDC buffer_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    int bufferWidth_ = 0, bufferHeight_ = 0;
    std::u16string scratch_;
    HFONT font_ = nullptr;         // what the DC being painted holds, while painting
    COLORREF ink_ = CLR_INVALID;
};

}  // namespace selk
