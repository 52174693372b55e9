// The skins the build draws, taken into use the way the program does at start-up:
// the built-in one from the executable's resources, Selk.osk and Selk Dark.osk
// from beside the program. Every element loads, every icon the menus, tabs and tray
// ask for is visible, and no pixel of the transparency colour ever reaches the
// screen, whatever size a frame is drawn at.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "beside_program.h"
#include "config/config_node.h"
#include "platform/platform.h"
#include "platform/resources.h"
#include "skin/skin_description.h"
#include "skin/theme_loading.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

constexpr COLORREF kKey = RGB(255, 0, 255);
constexpr COLORREF kGround = RGB(10, 120, 40);

using test::besideProgram;

// A 32-bit top-down memory surface filled with one colour.
struct Surface {
    HDC dc = nullptr;
    HBITMAP bitmap = nullptr;
    HGDIOBJ old = nullptr;
    uint32_t* bits = nullptr;
    int width, height;

    Surface(int w, int h, COLORREF ground) : width(w), height(h) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = w;
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
        old = SelectObject(dc, bitmap);
        HBRUSH brush = CreateSolidBrush(ground);
        RECT all{0, 0, w, h};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
    ~Surface() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    COLORREF at(int x, int y) const {
        GdiFlush();
        uint32_t p = bits[y * width + x];
        return RGB((p >> 16) & 255, (p >> 8) & 255, p & 255);
    }
    int count(COLORREF colour) const {
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) n += at(x, y) == colour;
        return n;
    }
};

// Pixels of a drawn icon that are not the ground: what the user sees of it.
int visiblePixels(HICON icon, int size, int* keyed) {
    Surface surface(size, size, kGround);
    DrawIconEx(surface.dc, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
    *keyed = surface.count(kKey);
    return size * size - surface.count(kGround);
}

struct ShippedSkin {
    const wchar_t* file;          // beside the program, or nullptr for the built-in skin
    std::vector<int> icons;       // indices the menus, tabs and tray of the skin use
    size_t trayFrames[3];         // normal, attention, disconnected
    unsigned titleButtons;        // bit i: title button i has a bitmap
};

class ShippedSkinTest : public ::testing::TestWithParam<ShippedSkin> {
protected:
    void SetUp() override {
        config().removeTop("skin");
        const ShippedSkin& skin = GetParam();
        if (!skin.file && platform().resources->rcdata(kBuiltinSkinResource).empty())
            GTEST_SKIP() << "this build carries no built-in skin";
        config().at("options.theme").setValue(skin.file ? besideProgram(skin.file) : "builtin");
        ASSERT_EQ(loadStartupSkin(config()), StartupSkin::selected);
        loadSkinResources();
    }
    void TearDown() override {
        freeSkinResources();
        freeCurrentSkinArchive();
        config().removeTop("skin");
        config().removeTop("options");
    }
};

TEST_P(ShippedSkinTest, LoadsEveryElementItDescribes) {
    for (std::string_view name : kSkinElementNames) {
        const std::string bitmap = config().value("skin." + std::string(name) + ".bitmap");
        const bool present = !bitmap.empty() && currentSkinArchive()->find(bitmap);
        if (name == "main") {
            // drawn opaque and outlined by its children: loaded, then unmarked
            EXPECT_TRUE(present && skinBitmap(name)->image) << name;
            continue;
        }
        EXPECT_EQ(skinBitmap(name)->loaded, present) << name;
    }
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(skinBitmap("main.Button." + std::to_string(i))->loaded, ((GetParam().titleButtons >> i) & 1) != 0) << i;
    EXPECT_TRUE(skinBitmap("TabItem")->loaded);
    EXPECT_EQ(skinBitmap("TabItem")->bitmapWidth, 3u * skinBitmap("TabItem")->width);
    EXPECT_EQ(skinBitmap("TabItem")->bitmapHeight, 5u * skinBitmap("TabItem")->height);
}

TEST_P(ShippedSkinTest, EveryIconInUseIsVisibleAndKeyedOut) {
    for (int index : GetParam().icons) {
        HICON icon = makeSkinIcon(index, 16);
        ASSERT_TRUE(icon) << index;
        int keyed = 0;
        EXPECT_GT(visiblePixels(icon, 16, &keyed), 40) << "icon " << index;
        EXPECT_EQ(keyed, 0) << "icon " << index;
        DestroyIcon(icon);
    }
    for (int list = 0; list < 3; ++list)
        EXPECT_EQ(trayFrames(list).size(), GetParam().trayFrames[list]) << list;
}

TEST_P(ShippedSkinTest, ProgramIconsComeFromTheSkinWhenItHasThem) {
    for (auto [key, size] : {std::pair{"skin.icons.program.small", 16}, {"skin.icons.program.big", 32}}) {
        const ConfigNode* node = config().find(key);
        const int index = node ? node->intValue() : 0;
        HICON icon = makeProgramIcon(index, size);
        ASSERT_TRUE(icon) << key;
        int keyed = 0;
        EXPECT_GT(visiblePixels(icon, size, &keyed), size * size / 3) << key;
        EXPECT_EQ(keyed, 0) << key;
        DestroyIcon(icon);
    }
}

// Frames drawn larger and smaller than their cells, in every state row: the
// transparency colour never shows, and a transparent element keeps the ground
// in its cut corners.
TEST_P(ShippedSkinTest, FramesAtAnySizeNeverShowTheTransparencyColour) {
    const SIZE sizes[] = {{37, 19}, {75, 23}, {220, 140}, {641, 77}};
    for (std::string_view name : kSkinElementNames) {
        SkinBitmap* element = skinBitmap(name);
        if (!element->image || !element->height) continue;
        const int rows = static_cast<int>(element->bitmapHeight) / element->height;
        for (SIZE size : sizes) {
            for (int row = 0; row < rows; ++row) {
                Surface surface(size.cx, size.cy, kGround);
                element->stateOffset = row * element->height;
                RECT rect{0, 0, size.cx, size.cy};
                element->drawFrame(surface.dc, rect, true);
                EXPECT_EQ(surface.count(kKey), 0) << name << " row " << row << " at " << size.cx;
                if (element->transparent && element->topLeft > 1 && element->top > 1) {
                    EXPECT_EQ(surface.at(0, 0), kGround) << name << " row " << row;
                }
            }
        }
        element->stateOffset = 0;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Skins, ShippedSkinTest,
    ::testing::Values(
        // Arbor: the indices its description gives, the tray's defaults but for
        // the disconnected frames "32,34"; only the window-menu button has a bitmap.
        ShippedSkin{nullptr, {0, 1, 2, 3, 5, 6, 8, 9, 10, 11, 16, 17, 18, 19, 20, 32, 34},
                    {1, 2, 2}, 0b1000},
        // Selk: every command and window kind icon, the three tray pictures, and
        // close, maximise, minimise and the window menu.
        ShippedSkin{L"Selk.osk", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                  18, 19, 20, 32, 34, 36},
                    {1, 2, 1}, 0b1111},
        // Selk Dark: Selk's cells and icons in another palette.
        ShippedSkin{L"Selk Dark.osk", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                                       18, 19, 20, 32, 34, 36},
                    {1, 2, 1}, 0b1111}),
    [](const auto& info) {
        if (!info.param.file) return std::string("Builtin");
        return std::string(std::wstring_view(info.param.file) == L"Selk.osk" ? "Selk" : "SelkDark");
    });

}  // namespace
}  // namespace selk
