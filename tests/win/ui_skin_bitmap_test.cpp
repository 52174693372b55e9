// Skin bitmaps drawn into memory device contexts and read back pixel by pixel,
// and the regions and non-client answers of skinned windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "../unit/support/bmp_file.h"
#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "skin/skin_element.h"
#include "ui/skin/skin_bitmap_win32.h"
#include "ui/skin/skinned_nonclient.h"

namespace selk {
namespace {

// The skins below name this colour as "#FF00FF" when they have a transparent key. Green is the
// canvas fill, so a green pixel after drawing means that nothing was drawn there.
constexpr COLORREF kMagenta = RGB(255, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

using PixelFunction = std::function<COLORREF(int x, int y)>;

std::vector<unsigned char> makeBmp(int width, int height, const PixelFunction& pixel) {
    return testing::bmpFile(width, height, pixel);
}

// A skin of one bitmap file and the keys of the test.
struct TestSkin {
    SkinArchive archive;
    ConfigTree tree;
    void addBitmap(const std::string& file, const std::vector<unsigned char>& bytes) {
        // The entry sits in a top folder "Test/", while the tests name the bitmap by file name
        // alone, so a load that succeeds has found it without the folder.
        ArchiveEntry* entry = archive.addEntry("Test/" + file, '/', bytes.size());
        entry->data = bytes;
    }
    // Keys are given without the "skin." prefix; set("cwnd.left", "3") is read back when an
    // element named "cwnd" is loaded from this tree.
    void set(const std::string& key, const std::string& value) { tree.at("skin." + key).setValue(value); }
};

// A 32-bit top-down DIB section selected into a memory DC, for reading pixels back.
class Canvas {
public:
    Canvas(int width, int height, COLORREF fill) : width_(width) {
        BITMAPINFO info{};
        // The negative height makes the rows run top-down, so row y starts at bits_[y * width_].
        // At 32 bits a pixel there is no padding at the end of a row to account for.
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits_),
                                   nullptr, 0);
        // The DC's first bitmap is kept because a bitmap must not be deleted while it is selected;
        // the destructor puts this one back before it frees bitmap_ and the DC.
        old_ = SelectObject(dc_, bitmap_);
        HBRUSH brush = CreateSolidBrush(fill);
        RECT all{0, 0, width, height};
        FillRect(dc_, &all, brush);
        DeleteObject(brush);
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    COLORREF at(int x, int y) const {
        // GDI may hold drawing calls in a batch. Reading the section's memory directly without
        // this flush could show pixels from before the last draw.
        GdiFlush();
        // A DIB pixel is 0x00RRGGBB while a COLORREF is 0x00BBGGRR, so the channels are taken
        // apart and put together again before colours are compared.
        const uint32_t p = bits_[y * width_ + x];
        return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
    }

private:
    int width_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    uint32_t* bits_ = nullptr;
};

// Where a frame pixel takes its source from along one axis with default slices.
int sourceAlong(int pos, int length, int nearSize, int middleSize, int farSize) {
    if (pos < nearSize) return pos;
    if (pos >= length - farSize) return nearSize + middleSize + (pos - (length - farSize));
    return nearSize + (pos - nearSize) % middleSize;
}

// A 9 x 9 frame with margins 3 whose edges and corners are holed with magenta.
COLORREF framePixel(int x, int y) {
    // Holes fall where x + 2y is a multiple of 4, such as (0,0), (2,1) and (8,8), so they appear
    // in corners, edges and centre alike. The other pixels of a 9 x 9 frame differ from one
    // another and have blue 200, so none can pass for magenta or for the green canvas.
    if ((x + 2 * y) % 4 == 0) return kMagenta;
    return RGB(40 + x * 20, 30 + y * 20, 200);
}

TEST(SkinBitmapDraw, TransparentFrameKeepsTheBackgroundAlsoInTiledEdges) {
    TestSkin skin;
    skin.addBitmap("frame.bmp", makeBmp(9, 9, framePixel));
    skin.set("cwnd.bitmap", "frame.bmp");
    skin.set("cwnd.transparent", "#FF00FF");
    for (const char* key : {"cwnd.left", "cwnd.top", "cwnd.right", "cwnd.bottom"}) skin.set(key, "3");
    SkinBitmap element;
    EXPECT_TRUE(element.load("cwnd", skin.tree, &skin.archive));
    ASSERT_TRUE(element.loaded);
    EXPECT_FALSE(element.opaque);

    Canvas canvas(40, 30, kGreen);
    // An unusual background colour is set beforehand so that the check after drawing can tell
    // whether drawFrame left the DC's state as it found it.
    SetBkColor(canvas.dc(), RGB(1, 2, 3));
    // The target is 34 x 26, which leaves 28 x 20 between the margins. Neither is a multiple of
    // the 3-pixel middle slice, so the last tile in both directions is a partial one.
    element.drawFrame(canvas.dc(), {2, 1, 36, 27}, true);
    EXPECT_EQ(GetBkColor(canvas.dc()), RGB(1, 2, 3));   // restored
    for (int y = 1; y < 27; ++y)
        for (int x = 2; x < 36; ++x) {
            const COLORREF source = framePixel(sourceAlong(x - 2, 34, 3, 3, 3),
                                               sourceAlong(y - 1, 26, 3, 3, 3));
            // A hole must let the canvas show through; every other pixel must be the exact source
            // colour, with no blending or scaling.
            const COLORREF expected = source == kMagenta ? kGreen : source;
            ASSERT_EQ(canvas.at(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(canvas.at(0, 0), kGreen);
    EXPECT_EQ(canvas.at(37, 28), kGreen);
}

TEST(SkinBitmapDraw, OpaqueFrameWithoutCentreLeavesTheMiddleAlone) {
    TestSkin skin;
    skin.addBitmap("frame.bmp", makeBmp(9, 9, framePixel));
    // The archive holds "frame.bmp", so this also checks that the file is found whatever its
    // letter case.
    skin.set("swnd.bitmap", "FRAME.BMP");
    for (const char* key : {"swnd.left", "swnd.top", "swnd.right", "swnd.bottom"}) skin.set(key, "3");
    SkinBitmap element;
    // The result of load does not tell whether there is a bitmap: it is false here, with no
    // transparent colour set, though the element draws below. The loaded flag answers that
    // question.
    EXPECT_FALSE(element.load("swnd", skin.tree, &skin.archive));
    ASSERT_TRUE(element.opaque);
    Canvas canvas(20, 20, kGreen);
    // The last argument leaves out the centre, here 3 to 16 in both directions, so (10,10) keeps
    // the canvas colour while the borders are drawn.
    element.drawFrame(canvas.dc(), {0, 0, 20, 20}, false);
    EXPECT_EQ(canvas.at(0, 0), kMagenta);   // opaque: the colour is drawn as it is
    EXPECT_EQ(canvas.at(10, 10), kGreen);
    // The far corner maps to source (8,8), which is itself a hole pixel, so magenta is expected
    // here as at (0,0).
    EXPECT_EQ(canvas.at(19, 19), framePixel(8, 8));
}

TEST(SkinBitmapDraw, TabItemStateSevenComesFromColumnOneRowTwo) {
    auto cellColor = [](int column, int row) { return RGB(10 + column * 80, 20 + row * 40, 99); };
    TestSkin skin;
    // The sheet is 60 x 90 with cells of 20 x 18, giving 3 columns and 5 rows, each cell in one
    // flat colour that tells its column and row.
    skin.addBitmap("button.bmp",
                   makeBmp(60, 90, [&](int x, int y) { return cellColor(x / 20, y / 18); }));
    skin.set("TabItem.bitmap", "button.bmp");
    skin.set("TabItem.width", "20");
    skin.set("TabItem.height", "18");
    SkinBitmap tab;
    tab.load("TabItem", skin.tree, &skin.archive);
    const SkinPoint origin = gridStateOrigin(tab, 7);
    Canvas canvas(20, 18, kGreen);
    tab.drawPart(canvas.dc(), 0, 0, origin.x, origin.y, 20, 18);
    EXPECT_EQ(canvas.at(0, 0), cellColor(1, 2));
    // Checking the opposite corner as well shows that the whole 20 x 18 part lies within one cell;
    // an origin off by a pixel would bring in a neighbour's colour.
    EXPECT_EQ(canvas.at(19, 17), cellColor(1, 2));
}

TEST(SkinBitmapIcons, IconIndex33IsTheCellAtColumn1Row2InEitherSize) {
    for (int size : {16, 32}) {
        auto cellColor = [](int column, int row) { return RGB(5 + column * 15, 50 + row * 60, 7); };
        TestSkin skin;
        // The sheet has 16 icons to a row and 3 rows, so index 33 = 2 * 16 + 1 is column 1, row 2.
        // Every cell has one transparent pixel, at (3,4).
        skin.addBitmap("icons.bmp", makeBmp(16 * size, 3 * size, [&](int x, int y) {
                           if (x % size == 3 && y % size == 4) return kMagenta;
                           return cellColor(x / size, y / size);
                       }));
        skin.set("icons.bitmap", "icons.bmp");
        skin.set("icons.transparent", "#FF00FF");
        SkinBitmap icons;
        icons.load("icons", skin.tree, &skin.archive);
        const SkinPoint origin = iconCellOrigin(33, size);
        EXPECT_EQ(origin.x, size);
        EXPECT_EQ(origin.y, 2 * size);
        // iconCellOrigin answers in pixels but makeIcon takes a column and a row, hence the
        // division: for size 16 the origin (16,32) becomes cell (1,2).
        HICON icon = icons.makeIcon(size, size, origin.x / size, origin.y / size);
        ASSERT_TRUE(icon);
        Canvas canvas(size, size, kGreen);
        // DI_NORMAL draws the icon's image together with its mask, so the pixel at (3,4) stays
        // green only if the mask was built from the transparent colour.
        DrawIconEx(canvas.dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
        DestroyIcon(icon);
        EXPECT_EQ(canvas.at(0, 0), cellColor(1, 2)) << size;
        EXPECT_EQ(canvas.at(size - 1, size - 1), cellColor(1, 2)) << size;
        EXPECT_EQ(canvas.at(3, 4), kGreen) << size;   // the transparent pixel
    }
}

TEST(SkinBitmapLoad, MarkedPixelsTakeTheSystemColour) {
    // The expected colours are read from the running system, since they depend on the user's
    // theme.
    const COLORREF face = GetSysColor(COLOR_3DFACE);
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    TestSkin skin;
    skin.addBitmap("main.bmp", makeBmp(4, 1, [](int x, int) {
                       // The second pixel differs from the 3dface mark by one step of blue and
                       // must come through unchanged: marks match exact colours, not near ones.
                       const COLORREF row[] = {RGB(192, 192, 192), RGB(192, 192, 193),
                                               RGB(0, 0, 128), RGB(1, 2, 3)};
                       return row[x];
                   }));
    skin.set("main.bitmap", "main.bmp");
    skin.set("main.3dface", "#C0C0C0");
    skin.set("main.highlight", "#000080");
    // This value names the same grey as main.3dface. If it were accepted without its '#', the
    // first pixel could become the window colour instead of the face colour.
    skin.set("main.window", "C0C0C0");   // no '#': not a mark
    SkinBitmap main;
    main.load("main", skin.tree, &skin.archive);
    Canvas canvas(4, 1, kGreen);
    main.drawPart(canvas.dc(), 0, 0, 0, 0, 4, 1);
    EXPECT_EQ(canvas.at(0, 0), face);
    EXPECT_EQ(canvas.at(1, 0), RGB(192, 192, 193));
    EXPECT_EQ(canvas.at(2, 0), highlight);
    EXPECT_EQ(canvas.at(3, 0), RGB(1, 2, 3));
}

TEST(SkinBitmapLoad, ABitmapThatCannotBeMadeLeavesTheElementEmpty) {
    TestSkin skin;
    auto bytes = makeBmp(8, 8, framePixel);
    // Byte 22 is the low byte of the height in a BMP header (14 bytes of file header, then 4 of
    // size and 4 of width), so the file now claims 9 rows and holds 8.
    bytes[22] = 9;   // more rows than the file holds
    skin.addBitmap("bad.bmp", bytes);
    skin.set("input.bitmap", "bad.bmp");
    skin.set("input.left", "3");
    SkinBitmap input;
    EXPECT_FALSE(input.load("input", skin.tree, &skin.archive));
    EXPECT_FALSE(input.loaded);
    // The skin asks for a left margin of 3, but margins are not taken over without a bitmap, so a
    // failed element takes no room at the edges.
    EXPECT_EQ(input.left, 0);
    EXPECT_EQ(input.image, nullptr);
    skin.set("input.bitmap", "missing.bmp");
    EXPECT_FALSE(input.load("input", skin.tree, &skin.archive));
    EXPECT_FALSE(input.loaded);
    Canvas canvas(8, 8, kGreen);
    input.drawFrame(canvas.dc(), {0, 0, 8, 8}, true);   // draws nothing
    EXPECT_EQ(canvas.at(4, 4), kGreen);
}

TEST(SkinBitmapLoad, ReadsItsBitmapFromAFolderSkinOnDisk) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    // GetTempPathW returns a path that ends in a backslash, so the folder name is joined without
    // one.
    const std::string folder = narrow(temp) + "selk-skin-bitmap-test";
    const std::string file = folder + "\\BTN.bmp";
    Files& files = *platform().files;
    files.createDirectory(folder);
    const auto bytes = makeBmp(20, 80, framePixel);
    {
        // The inner scope lets go of the writer before the folder is opened as a skin, so the
        // bitmap is complete on disk when it is read.
        auto out = files.open(file, FileMode::create);
        ASSERT_TRUE(out);
        ASSERT_TRUE(out->write({reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
    }
    auto archive = SkinArchive::openPath(folder);
    ConfigTree tree;
    // The key is in lower case and the file on disk is BTN.bmp, so a folder skin too must find its
    // files whatever their letter case.
    tree.at("skin.Button.bitmap").setValue("btn.bmp");
    tree.at("skin.Button.height").setValue("20");
    SkinBitmap button;
    button.load("Button", tree, archive.get());
    EXPECT_TRUE(button.loaded);
    EXPECT_EQ(button.bitmapWidth, 20u);
    EXPECT_EQ(button.bitmapHeight, 80u);
    EXPECT_EQ(button.height, 20);
    files.remove(file);
    // RemoveDirectoryW removes only an empty folder, so the file has to go first.
    RemoveDirectoryW(widen(folder).c_str());
}

TEST(SkinBitmapLoad, ShapeLeavesOutTheTransparentPixels) {
    TestSkin skin;
    skin.addBitmap("frame.bmp", makeBmp(9, 9, framePixel));
    skin.set("pwnd.bitmap", "frame.bmp");
    // The hex digits are in lower case here and in upper case in other tests; both must be read as
    // the same colour.
    skin.set("pwnd.transparent", "#ff00ff");
    SkinBitmap element;
    element.load("pwnd", skin.tree, &skin.archive);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(PtInRegion(element.shape, x, y) != 0, framePixel(x, y) != kMagenta) << x << "," << y;
    // The region ends with the bitmap: x = 9 is the first column beyond it.
    EXPECT_FALSE(PtInRegion(element.shape, 9, 0));
}

// At 200% a pixel of the bitmap is a 2 x 2 block, the transparent ones too, and the
// sizes and the shape are doubled with it.
TEST(SkinBitmapScale, TwiceTheDpiRepeatsEveryPixelAndTheShapeFollows) {
    TestSkin skin;
    skin.addBitmap("frame.bmp", makeBmp(9, 9, framePixel));
    skin.set("cwnd.bitmap", "frame.bmp");
    skin.set("cwnd.transparent", "#FF00FF");
    for (const char* key : {"cwnd.left", "cwnd.top", "cwnd.right", "cwnd.bottom"}) skin.set(key, "3");
    SkinBitmap element;
    element.load("cwnd", skin.tree, &skin.archive, 192);
    ASSERT_TRUE(element.loaded);
    EXPECT_EQ(element.bitmapWidth, 18u);
    EXPECT_EQ(element.width, 18);
    EXPECT_EQ(element.left, 6);
    EXPECT_EQ(element.center, 6);
    Canvas canvas(18, 18, kGreen);
    element.drawPart(canvas.dc(), 0, 0, 0, 0, 18, 18);
    for (int y = 0; y < 18; ++y)
        for (int x = 0; x < 18; ++x) {
            const COLORREF source = framePixel(x / 2, y / 2);
            ASSERT_EQ(canvas.at(x, y), source == kMagenta ? kGreen : source) << x << "," << y;
            ASSERT_EQ(PtInRegion(element.shape, x, y) != 0, source != kMagenta) << x << "," << y;
        }
    EXPECT_FALSE(PtInRegion(element.shape, 18, 0));
}

// A skin's name@2x.bmp is drawn from 175% on (scaled to the DPI from 200%), the
// plain bitmap below; the keys give the plain bitmap's sizes in either case.
TEST(SkinBitmapScale, DoubleArtIsTakenFrom175Percent) {
    constexpr COLORREF kPlain = RGB(200, 40, 40), kDouble = RGB(40, 40, 200);
    TestSkin skin;
    skin.addBitmap("frame.bmp", makeBmp(10, 10, [&](int, int) { return kPlain; }));
    skin.addBitmap("frame@2x.bmp", makeBmp(20, 20, [&](int, int) { return kDouble; }));
    skin.set("swnd.bitmap", "frame.bmp");
    for (const char* key : {"swnd.left", "swnd.top", "swnd.right", "swnd.bottom"}) skin.set(key, "2");
    struct Case {
        unsigned dpi;
        COLORREF colour;
        uint32_t width;
        int left;
    };
    for (const Case& c : {Case{96, kPlain, 10, 2}, Case{144, kPlain, 15, 3}, Case{168, kDouble, 18, 4},
                          Case{192, kDouble, 20, 4}, Case{288, kDouble, 30, 6}}) {
        SkinBitmap element;
        element.load("swnd", skin.tree, &skin.archive, c.dpi);
        ASSERT_TRUE(element.loaded) << c.dpi;
        EXPECT_EQ(element.bitmapWidth, c.width) << c.dpi;
        EXPECT_EQ(element.left, c.left) << c.dpi;
        Canvas canvas(static_cast<int>(c.width), static_cast<int>(c.width), kGreen);
        element.drawPart(canvas.dc(), 0, 0, 0, 0, static_cast<int>(c.width), static_cast<int>(c.width));
        // A bitmap of one colour stays that colour, smoothed or not.
        for (int y = 0; y < static_cast<int>(c.width); ++y)
            for (int x = 0; x < static_cast<int>(c.width); ++x)
                ASSERT_EQ(canvas.at(x, y), c.colour) << c.dpi << " at " << x << "," << y;
    }
}

// A window whose non-client messages go to skinNonClient with the test's element.
class SkinnedWindow {
public:
    // The window keeps a bare pointer to the element, so the element must outlive it. The tests
    // declare the element first, so it is destroyed after the window.
    explicit SkinnedWindow(const SkinBitmap* element, HWND parent = nullptr, int w = 120, int h = 80) {
        // A window class can be registered once in a process, so the static makes the first window
        // register it and later ones reuse the result.
        static const bool registered = [] {
            WNDCLASSW wc{};
            wc.lpfnWndProc = procedure;
            wc.hInstance = GetModuleHandleW(nullptr);
            wc.lpszClassName = L"SelkSkinTest";
            return RegisterClassW(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        // Messages arrive while CreateWindowExW is still running, before the window member is set,
        // so the element is handed over through this static.
        pending = element;
        window = CreateWindowExW(0, L"SelkSkinTest", L"", parent ? WS_CHILD : WS_POPUP, 0, 0, w, h,
                                 parent, nullptr, GetModuleHandleW(nullptr), nullptr);
    }
    ~SkinnedWindow() { DestroyWindow(window); }
    HWND window;

private:
    static inline const SkinBitmap* pending = nullptr;
    static LRESULT CALLBACK procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // Each window takes its element as a property at creation; a later window that changes
        // pending does not affect it. A null element leaves the property null, and the messages
        // then go to the default procedure.
        if (message == WM_NCCREATE) SetPropW(hwnd, L"this", const_cast<SkinBitmap*>(pending));
        auto* element = static_cast<const SkinBitmap*>(GetPropW(hwnd, L"this"));
        switch (message) {
        case WM_SIZE:
        case WM_NCCALCSIZE:
        case WM_NCHITTEST:
        case WM_NCPAINT:
            if (element) return skinNonClient(element, hwnd, message, wParam, lParam);
            break;
        case WM_NCDESTROY:
            // Properties must be removed before the window is gone, and this is the last message
            // it receives.
            RemovePropW(hwnd, L"this");
            break;
        }
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
};

bool regionIs(HWND window, int left, int top, int right, int bottom) {
    // GetWindowRgn copies into a region that already exists, so an empty one is made first. ERROR
    // means that the window has no region, which counts as not equal.
    HRGN actual = CreateRectRgn(0, 0, 0, 0);
    const bool has = GetWindowRgn(window, actual) != ERROR;
    HRGN expected = CreateRectRgn(left, top, right, bottom);
    const bool equal = has && EqualRgn(actual, expected);
    DeleteObject(actual);
    DeleteObject(expected);
    return equal;
}

// Loads the 9 x 9 frame with margins of 3, holed or opaque as asked, into the caller's element,
// and returns that same element.
SkinBitmap& frameElement(TestSkin& skin, SkinBitmap& element, bool transparent) {
    skin.addBitmap("frame.bmp", makeBmp(9, 9, framePixel));
    skin.set("lwnd.bitmap", "frame.bmp");
    if (transparent) skin.set("lwnd.transparent", "#FF00FF");
    for (const char* key : {"lwnd.left", "lwnd.top", "lwnd.right", "lwnd.bottom"}) skin.set(key, "3");
    element.load("lwnd", skin.tree, &skin.archive);
    return element;
}

TEST(SkinNonClient, AnOpaqueElementGivesTheWindowItsRectangleAlsoWhenResized) {
    TestSkin skin;
    SkinBitmap element;
    frameElement(skin, element, false);
    SkinnedWindow w(&element);
    SendMessageW(w.window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(120, 80));
    EXPECT_TRUE(regionIs(w.window, 0, 0, 120, 80));
    // The default handling of a changed position sends WM_SIZE in turn, so the region must follow
    // without the test sending that message.
    SetWindowPos(w.window, nullptr, 0, 0, 70, 45, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_TRUE(regionIs(w.window, 0, 0, 70, 45));
    // Minimised: the region stays.
    SendMessageW(w.window, WM_SIZE, SIZE_MINIMIZED, 0);
    EXPECT_TRUE(regionIs(w.window, 0, 0, 70, 45));
}

TEST(SkinNonClient, TransparentPixelsOfTheBorderAreOutsideTheWindow) {
    TestSkin skin;
    SkinBitmap element;
    frameElement(skin, element, true);
    SkinnedWindow w(&element);
    // The size in the message is 0 while the region is expected to cover 120 x 80, so it has to be
    // measured from the window itself.
    SendMessageW(w.window, WM_SIZE, SIZE_RESTORED, 0);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(w.window, region), ERROR);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x) {
            // Holes count only in the 3-pixel border; the inside belongs to the window whatever
            // the bitmap has there. Along the top row, x = 0 and x = 119 map to source 0 and 8,
            // both holes, while x = 1 is inside.
            const bool border = x < 3 || y < 3 || x >= 117 || y >= 77;
            const bool expected = !border || framePixel(sourceAlong(x, 120, 3, 3, 3),
                                                        sourceAlong(y, 80, 3, 3, 3)) != kMagenta;
            ASSERT_EQ(PtInRegion(region, x, y) != 0, expected) << x << "," << y;
        }
    DeleteObject(region);
}

TEST(SkinNonClient, ClientAreaAndHitTestFollowTheMargins) {
    TestSkin skin;
    SkinBitmap element;
    frameElement(skin, element, false);
    SkinnedWindow w(&element);
    // SWP_FRAMECHANGED makes the system ask for the client area again even though the size stays
    // 120 x 80. The margins then leave 120 - 6 = 114 by 80 - 6 = 74.
    SetWindowPos(w.window, nullptr, 200, 100, 120, 80, SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    RECT client;
    GetClientRect(w.window, &client);
    EXPECT_EQ(client.right, 114);
    EXPECT_EQ(client.bottom, 74);
    RECT given{10, 20, 50, 60};
    // With FALSE the message carries a plain RECT, which is shrunk in place by the margins: left
    // 10 + 3 = 13, bottom 60 - 3 = 57.
    SendMessageW(w.window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&given));
    EXPECT_EQ(given.left, 13);
    EXPECT_EQ(given.bottom, 57);
    // Hit tests take screen coordinates. With the window at (200,100), the client area runs from
    // 203 to 316 across and from 103 to 176 down; a pixel further out is in the margin.
    auto hit = [&](int x, int y) { return SendMessageW(w.window, WM_NCHITTEST, 0, MAKELPARAM(x, y)); };
    EXPECT_EQ(hit(203, 103), HTCLIENT);
    EXPECT_EQ(hit(202, 150), HTTRANSPARENT);
    EXPECT_EQ(hit(316, 176), HTCLIENT);
    EXPECT_EQ(hit(317, 176), HTTRANSPARENT);
}

TEST(SkinNonClient, WithoutABitmapTheOutlineIsTheUnionOfTheVisibleChildren) {
    SkinBitmap none;   // not loaded, margins 0
    SkinnedWindow parent(&none, nullptr, 100, 100);
    // Visible children: the outline is their union (the second one cut by its own region).
    CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 20, 20, parent.window,
                             nullptr, nullptr, nullptr);
    HWND b = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 50, 60, 30, 10, parent.window,
                             nullptr, nullptr, nullptr);
    HWND hidden = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 80, 100, 20, parent.window, nullptr,
                                  nullptr, nullptr);
    SetWindowRgn(b, CreateRectRgn(0, 0, 5, 5), FALSE);
    SendMessageW(parent.window, WM_SIZE, SIZE_RESTORED, 0);
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(GetWindowRgn(parent.window, region), ERROR);
    HRGN expected = CreateRectRgn(10, 10, 30, 30);
    HRGN piece = CreateRectRgn(50, 60, 55, 65);
    CombineRgn(expected, expected, piece, RGN_OR);
    EXPECT_TRUE(EqualRgn(region, expected));
    DeleteObject(region);
    DeleteObject(expected);
    DeleteObject(piece);
    DestroyWindow(hidden);
}

TEST(SkinNonClient, WithoutAnElementTheDefaultProcedureAnswers) {
    SkinnedWindow w(nullptr);
    // Calling skinNonClient directly with no element must give the same answer as DefWindowProcW
    // for the same arguments.
    EXPECT_EQ(skinNonClient(nullptr, w.window, WM_NCHITTEST, 0, MAKELPARAM(60, 40)),
              DefWindowProcW(w.window, WM_NCHITTEST, 0, MAKELPARAM(60, 40)));
}

}  // namespace
}  // namespace selk
