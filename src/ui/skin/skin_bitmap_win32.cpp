#include "ui/skin/skin_bitmap_win32.h"

#include <cstring>
#include <string>
#include <vector>

#include "skin/bmp_header.h"
#include "skin/element_scaling.h"
#include "skin/frame_pieces.h"
#include "skin/skin_color.h"
#include "skin/theme_loading.h"
#include "ui/metrics.h"
#include "ui/skin/skin_region.h"

namespace selk {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);

// A memory device context with one bitmap selected for the life of the object.
class MemoryDc {
public:
    MemoryDc(HDC like, HBITMAP bitmap) : dc_(CreateCompatibleDC(like)) {
        old_ = SelectObject(dc_, bitmap);
    }
    ~MemoryDc() {
        SelectObject(dc_, old_);
        DeleteDC(dc_);
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    operator HDC() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_;
};

class ScreenDc {
public:
    ScreenDc() : dc_(GetDC(nullptr)) {}
    ~ScreenDc() { ReleaseDC(nullptr, dc_); }
    ScreenDc(const ScreenDc&) = delete;
    ScreenDc& operator=(const ScreenDc&) = delete;
    operator HDC() const { return dc_; }

private:
    HDC dc_;
};

// The names of the system colours a skin may mark in its bitmaps, in the order
// they are replaced.
struct SystemColorKey {
    const char* name;
    int index;
};
constexpr SystemColorKey kSystemColorKeys[] = {
    {"3dface", COLOR_3DFACE},       {"3dlight", COLOR_3DLIGHT},
    {"3dshadow", COLOR_3DSHADOW},   {"3dhilight", COLOR_3DHILIGHT},
    {"3ddkshadow", COLOR_3DDKSHADOW}, {"highlight", COLOR_HIGHLIGHT},
    {"window", COLOR_WINDOW},       {"activecaption", COLOR_ACTIVECAPTION},
    {"inactivecaption", COLOR_INACTIVECAPTION},
};

// The decoded bitmap of a checked BMP, compatible with the screen. The header
// and pixels are copied out of the entry first, so the system reads aligned
// buffers that hold exactly what was checked.
HBITMAP decodeBmp(HDC screen, std::span<const unsigned char> bytes) {
    const auto layout = checkBmp(bytes);
    if (!layout) return nullptr;
    std::vector<uint32_t> info((layout->infoSize + 3) / 4 + 1, 0);
    std::memcpy(info.data(), bytes.data() + layout->infoOffset, layout->infoSize);
    std::vector<unsigned char> pixels(bytes.begin() + static_cast<ptrdiff_t>(layout->pixelOffset),
                                      bytes.end());
    auto* header = reinterpret_cast<const BITMAPINFOHEADER*>(info.data());
    return CreateDIBitmap(screen, header, CBM_INIT, pixels.data(),
                          reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS);
}

// Sets target to 1 where source has the colour, 0 elsewhere.
void matchColor(HDC monoTarget, HDC source, COLORREF color, int width, int height) {
    const COLORREF saved = SetBkColor(source, color);
    BitBlt(monoTarget, 0, 0, width, height, source, 0, 0, SRCCOPY);
    SetBkColor(source, saved);
}

// Blits a monochrome bitmap onto a colour one: its 0 bits as zero, its 1 bits as one.
void blitMono(HDC target, HDC mono, int width, int height, COLORREF zero, COLORREF one,
              DWORD rop) {
    const COLORREF text = SetTextColor(target, zero);
    const COLORREF back = SetBkColor(target, one);
    BitBlt(target, 0, 0, width, height, mono, 0, 0, rop);
    SetTextColor(target, text);
    SetBkColor(target, back);
}

// "frame.bmp" -> "frame@2x.bmp": the double-size bitmap a skin may ship beside it.
std::string doubleArtName(const std::string& file) {
    const size_t dot = file.rfind('.');
    const size_t slash = file.find_last_of("/\\");
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file + "@2x";
    return file.substr(0, dot) + "@2x" + file.substr(dot);
}

unsigned chosenSkinDpi = 0;

}  // namespace

unsigned skinDpi() { return chosenSkinDpi ? chosenSkinDpi : systemDpi(); }
void setSkinDpi(unsigned dpi) { chosenSkinDpi = saneDpi(dpi); }

void SkinBitmap::free() {
    if (image) DeleteObject(image);
    if (mask) DeleteObject(mask);
    if (shape) DeleteObject(shape);
    image = mask = nullptr;
    shape = nullptr;
}

bool SkinBitmap::load(std::string_view name) {
    return load(name, config(), currentSkinArchive(), skinDpi());
}

bool SkinBitmap::load(std::string_view name, const ConfigTree& tree, const SkinArchive* archive, unsigned dpi) {
    free();
    elementName = std::string(name.substr(0, kElementNameLimit));
    clearElementSizes(*this);
    const std::string prefix = "skin." + std::string(name) + ".";

    // Without a file name there is nothing to look up (a folder entry of the
    // archive has an empty base name too).
    const std::string& file = tree.value(prefix + "bitmap");
    const ArchiveEntry* entry = archive && !file.empty() ? archive->find(file) : nullptr;
    if (!entry) return false;
    ScreenDc screen;
    HBITMAP decoded = nullptr;
    unsigned artDpi = kBaseDpi;
    if (wantsDoubleArt(dpi))
        if (const ArchiveEntry* twice = archive->find(doubleArtName(file)))
            if ((decoded = decodeBmp(screen, twice->bytes()))) artDpi = 2 * kBaseDpi;
    if (!decoded) decoded = decodeBmp(screen, entry->bytes());
    if (!decoded) return false;
    BITMAP info{};
    GetObjectW(decoded, sizeof info, &info);
    const int w = info.bmWidth, h = info.bmHeight;

    image = CreateCompatibleBitmap(screen, w, h);
    mask = CreateBitmap(w, h, 1, 1, nullptr);
    if (!image || !mask) {
        // Out of GDI memory: as if the bitmap could not be made.
        DeleteObject(decoded);
        free();
        return false;
    }
    {
        MemoryDc source(screen, decoded);
        MemoryDc target(screen, image);
        MemoryDc monoMask(screen, mask);
        BitBlt(target, 0, 0, w, h, source, 0, 0, SRCCOPY);

        // Every comparison is made against the decoded pixels, so one replacement
        // never feeds the next.
        for (const SystemColorKey& key : kSystemColorKeys) {
            const std::string& value = tree.value(prefix + key.name);
            if (value.empty() || value[0] != '#') continue;
            matchColor(monoMask, source, parseColor(value), w, h);
            blitMono(target, monoMask, w, h, kWhite, kBlack, SRCAND);
            blitMono(target, monoMask, w, h, kBlack, GetSysColor(key.index), SRCINVERT);
        }

        const std::string& transparentValue = tree.value(prefix + "transparent");
        transparent = !transparentValue.empty() && transparentValue[0] == '#';
        if (transparent) {
            matchColor(monoMask, source, parseColor(transparentValue), w, h);
            blitMono(target, monoMask, w, h, kWhite, kBlack, SRCAND);
        } else {
            PatBlt(monoMask, 0, 0, w, h, BLACKNESS);
        }
    }
    DeleteObject(decoded);

    if (artDpi == kBaseDpi) {
        readElementSizes(*this, tree, name, static_cast<uint32_t>(w), static_cast<uint32_t>(h));
    } else {
        // The keys give the sizes of the plain bitmap, which this one doubles.
        readElementSizes(*this, tree, name, static_cast<uint32_t>(w / 2), static_cast<uint32_t>(h / 2));
        static_cast<SkinElement&>(*this) = scaledElementSizes(*this, kBaseDpi, artDpi);
        bitmapWidth = static_cast<uint32_t>(w);
        bitmapHeight = static_cast<uint32_t>(h);
    }
    if (artDpi != saneDpi(dpi)) scale(artDpi, saneDpi(dpi));
    const int shownWidth = static_cast<int>(bitmapWidth), shownHeight = static_cast<int>(bitmapHeight);
    shape = transparent ? buildShapeRegion(mask, shownWidth, shownHeight) : CreateRectRgn(0, 0, shownWidth, shownHeight);
    loaded = true;
    opaque = !transparent;
    return transparent;
}

void SkinBitmap::scale(unsigned fromDpi, unsigned toDpi) {
    const std::vector<ScalePiece> pieces = elementScalePieces(*this, fromDpi, toDpi);
    const SkinElement sizes = scaledElementSizes(*this, fromDpi, toDpi);
    const int w = static_cast<int>(sizes.bitmapWidth), h = static_cast<int>(sizes.bitmapHeight);
    if (w <= 0 || h <= 0 || pieces.empty()) return;
    ScreenDc screen;
    HBITMAP scaledImage = CreateCompatibleBitmap(screen, w, h);
    HBITMAP scaledMask = CreateBitmap(w, h, 1, 1, nullptr);
    if (!scaledImage || !scaledMask) {
        // Out of GDI memory: drawn at its own size rather than not at all.
        if (scaledImage) DeleteObject(scaledImage);
        if (scaledMask) DeleteObject(scaledMask);
        return;
    }
    {
        MemoryDc fromImage(screen, image), toImage(screen, scaledImage);
        MemoryDc fromMask(screen, mask), toMask(screen, scaledMask);
        // Whole multiples repeat pixels and stay sharp; other ratios are smoothed.
        // The shape is never smoothed: a pixel is in the window or not.
        SetStretchBltMode(toImage, scaleFilter(fromDpi, toDpi) == ScaleFilter::smooth ? HALFTONE : COLORONCOLOR);
        SetBrushOrgEx(toImage, 0, 0, nullptr);
        SetStretchBltMode(toMask, COLORONCOLOR);
        for (const ScalePiece& p : pieces) {
            StretchBlt(toImage, p.target.left, p.target.top, p.target.width(), p.target.height(), fromImage,
                       p.source.left, p.source.top, p.source.width(), p.source.height(), SRCCOPY);
            StretchBlt(toMask, p.target.left, p.target.top, p.target.width(), p.target.height(), fromMask,
                       p.source.left, p.source.top, p.source.width(), p.source.height(), SRCCOPY);
        }
        // Smoothing spread colour into transparent pixels, which must stay black.
        if (transparent) blitMono(toImage, toMask, w, h, kWhite, kBlack, SRCAND);
    }
    DeleteObject(image);
    DeleteObject(mask);
    image = scaledImage;
    mask = scaledMask;
    static_cast<SkinElement&>(*this) = sizes;
}

void SkinBitmap::drawPart(HDC dc, int x, int y, int sourceX, int sourceY, int width,
                          int height) const {
    SetBkColor(dc, kWhite);
    SetTextColor(dc, kBlack);
    if (!image) return;
    if (transparent) {
        MemoryDc maskDc(dc, mask);
        BitBlt(dc, x, y, width, height, maskDc, sourceX, sourceY, SRCAND);
        MemoryDc imageDc(dc, image);
        BitBlt(dc, x, y, width, height, imageDc, sourceX, sourceY, SRCINVERT);
    } else {
        MemoryDc imageDc(dc, image);
        BitBlt(dc, x, y, width, height, imageDc, sourceX, sourceY, SRCCOPY);
    }
}

void SkinBitmap::drawFrame(HDC dc, const RECT& rect, bool fillCentre) const {
    if (!image) return;
    drawPieces(dc, framePieces(*this, {rect.left, rect.top, rect.right, rect.bottom}, fillCentre));
}

void SkinBitmap::drawPieces(HDC dc, std::span<const Blit> pieces) const {
    if (!image || pieces.empty()) return;
    auto run = [&](HBITMAP from, DWORD rop) {
        MemoryDc source(dc, from);
        for (const Blit& b : pieces)
            BitBlt(dc, b.x, b.y, b.width, b.height, source, b.sourceX, b.sourceY, rop);
    };
    const COLORREF back = SetBkColor(dc, kWhite);
    const COLORREF text = SetTextColor(dc, kBlack);
    if (transparent) {
        run(mask, SRCAND);
        run(image, SRCINVERT);
    } else {
        run(image, SRCCOPY);
    }
    SetBkColor(dc, back);
    SetTextColor(dc, text);
}

HICON SkinBitmap::makeIcon(int width, int height, int column, int row) const {
    if (!image || width <= 0 || height <= 0) return nullptr;
    ScreenDc screen;
    HBITMAP color = CreateCompatibleBitmap(screen, width, height);
    HBITMAP iconMask = CreateBitmap(width, height, 1, 1, nullptr);
    {
        MemoryDc colorDc(screen, color), maskDc(screen, iconMask);
        MemoryDc imageDc(screen, image), sourceMaskDc(screen, mask);
        const int x = column * width, y = row * height;
        BitBlt(colorDc, 0, 0, width, height, imageDc, x, y, SRCCOPY);
        BitBlt(maskDc, 0, 0, width, height, sourceMaskDc, x, y, SRCCOPY);
    }
    ICONINFO info{TRUE, 0, 0, iconMask, color};
    HICON icon = CreateIconIndirect(&info);
    DeleteObject(color);
    DeleteObject(iconMask);
    return icon;
}

}  // namespace selk
