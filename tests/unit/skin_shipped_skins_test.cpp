// The skins the build draws (build tree: generated/builtin_skin.osk, Selk.osk and
// Selk Dark.osk), read by the program's own core: the container walk over stored
// and deflated entries, the acceptance test, the copy under skin., the BMP checks,
// the sizes and icons the rest of the program reads and the chat panes' colours.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "chat/formatting_codes.h"
#include "config/config_node.h"
#include "portable_ui/menu/menu_layout.h"
#include "skin/bmp_header.h"
#include "skin/color_contrast.h"
#include "skin/skin_archive.h"
#include "skin/skin_color.h"
#include "skin/skin_description.h"
#include "skin/skin_element.h"

namespace selk {
namespace {

// Every command code the menus hold.
constexpr const char* kMenuCodes[] = {
    "MPFI", "MPCO", "MPQU", "MPWI", "MPHE", "FIDI", "FICO", "FIOP", "WICL", "COAW", "COJO", "BONI",
    "COLI", "COUS", "FAED", "FAJO", "UPDT", "HEWE", "HEAB", "US+O", "US-O", "US+V", "US-V", "USKI",
    "USCV", "USCP", "USCF", "USCT", "USAS", "USWI", "WIRE", "WIZO", "CHMD", "CHFA", "CHCL", "CHSW",
};

std::vector<unsigned char> generatedFile(const char* name) {
    const auto folder = std::filesystem::read_symlink("/proc/self/exe").parent_path() / "generated";
    std::ifstream in(folder / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ShippedSkin : public ::testing::Test {
protected:
    std::unique_ptr<SkinArchive> archive;
    ConfigTree tree;

    void open(const char* file) {
        const std::vector<unsigned char> bytes = generatedFile(file);
        ASSERT_FALSE(bytes.empty()) << file << " was not built";
        archive = SkinArchive::openContainer(bytes);
        ConfigTree description;
        ASSERT_TRUE(acceptSkin(*archive, description)) << file;
        tree.at("skin.icons.commands.default").setValue("-1");
        copyDescription(tree, description);
    }

    // The element as the program sizes it from its keys and its bitmap.
    SkinElement element(std::string_view name) {
        SkinElement e;
        const ArchiveEntry* entry = archive->find(tree.value("skin." + std::string(name) + ".bitmap"));
        if (!entry) return e;
        const auto bmp = checkBmp(entry->bytes());
        EXPECT_TRUE(bmp) << name << ": the program would not make its bitmap";
        if (bmp) readElementSizes(e, tree, name, bmp->width, bmp->height);
        e.loaded = bmp.has_value();
        return e;
    }

    // Every element whose bitmap is there passes the program's BMP checks and is
    // a whole number of state cells with slices inside the cell.
    void expectSoundElements() {
        for (std::string_view name : kSkinElementNames) {
            SkinElement e = element(name);
            if (!e.loaded) continue;
            EXPECT_GT(e.width, 0) << name;
            EXPECT_GT(e.height, 0) << name;
            EXPECT_EQ(e.bitmapWidth % e.width, 0u) << name;
            EXPECT_EQ(e.bitmapHeight % e.height, 0u) << name;
            EXPECT_GE(e.center, 0) << name;
            EXPECT_GE(e.middle, 0) << name;
            EXPECT_GE(e.topCenter, 0) << name;
            EXPECT_GE(e.leftMiddle, 0) << name;
        }
    }
};

TEST_F(ShippedSkin, BuiltinHoldsTwelveStoredFilesFoundByTheirBareNames) {
    open("builtin_skin.osk");
    int count = 0;
    for (const ArchiveEntry* e = archive->entries(); e; e = e->next) {
        ++count;
        EXPECT_EQ(e->path.rfind("Arbor/", 0), 0u) << e->path;
        EXPECT_EQ(archive->find(e->name), e) << e->path;
    }
    EXPECT_EQ(count, 12);
    EXPECT_TRUE(archive->find("MAIN.BMP"));
    EXPECT_FALSE(archive->find("Arbor/main.bmp"));
    // The three title buttons whose bitmaps the built-in skin names but lacks.
    for (const char* missing : {"sc_close.bmp", "sc_zoom.bmp", "sc_reduce.bmp"})
        EXPECT_FALSE(archive->find(missing)) << missing;
    expectSoundElements();
}

TEST_F(ShippedSkin, BuiltinSizesAsTheProgramReadsThem) {
    open("builtin_skin.osk");
    const SkinElement tab = element("TabItem");
    EXPECT_EQ(tab.bitmapWidth, 60u);
    EXPECT_EQ(tab.bitmapHeight, 90u);
    EXPECT_EQ(std::make_tuple(tab.width, tab.height, tab.left, tab.right, tab.top, tab.bottom,
                              tab.center, tab.middle),
              std::make_tuple(20, 18, 4, 6, 1, 2, 10, 15));
    EXPECT_EQ(gridStateOrigin(tab, 7), (SkinPoint{20, 36}));
    const SkinElement button = element("Button");
    EXPECT_EQ(std::make_tuple(button.width, button.height, button.left, button.top), std::make_tuple(20, 20, 3, 3));
    const SkinElement box = element("checkbox");
    EXPECT_EQ(std::make_tuple(box.width, box.height), std::make_tuple(13, 13));
    const SkinElement dialog = element("dialog");
    EXPECT_EQ(std::make_tuple(dialog.left, dialog.top, dialog.right, dialog.bottom), std::make_tuple(4, 26, 4, 4));
    EXPECT_FALSE(element("main.Button.0").loaded);
    EXPECT_TRUE(element("main.Button.3").loaded);
    EXPECT_EQ(tree.value("skin.main.Button.3.action"), "WISM");
}

// The menus look their pictures up by the upper-case codes; the skins name them
// in any letter case. Each picture a menu entry gets is a whole cell of the skin's
// icons bitmap, where the entry cuts it out; a command the skin does not name
// gets none.
TEST_F(ShippedSkin, EveryMenuPictureIsACellOfTheIconsBitmap) {
    for (const char* file : {"builtin_skin.osk", "Selk.osk", "Selk Dark.osk"}) {
        SCOPED_TRACE(file);
        tree.clear();
        open(file);
        const ArchiveEntry* entry = archive->find(tree.value("skin.icons.bitmap"));
        ASSERT_NE(entry, nullptr);
        const auto bmp = checkBmp(entry->bytes());
        ASSERT_TRUE(bmp);
        int pictures = 0;
        for (const char* code : kMenuCodes) {
            const int index = commandIcon(tree, code);
            if (index < 0) continue;
            ++pictures;
            const SkinPoint cell = iconCellOrigin(index, kMenuIconSize);
            EXPECT_LE(cell.x + kMenuIconSize, static_cast<int>(bmp->width)) << code << " " << index;
            EXPECT_LE(cell.y + kMenuIconSize, static_cast<int>(bmp->height)) << code << " " << index;
        }
        EXPECT_GT(pictures, 0) << "no code found its picture";
    }
}

TEST_F(ShippedSkin, SelkDeflatedEntriesDecodeToSoundElements) {
    for (const char* file : {"Selk.osk", "Selk Dark.osk"}) {
        SCOPED_TRACE(file);
        tree.clear();
        open(file);
        for (std::string_view name : kSkinElementNames) {
            const bool button = name.starts_with("main.Button.");
            const bool expected = !button || std::stoi(std::string(name.substr(12))) < 4;
            EXPECT_EQ(element(name).loaded, expected) << name;
        }
        expectSoundElements();
        EXPECT_EQ(tree.value("skin.main.Button.0.action"), "WICL");
        EXPECT_EQ(tree.value("skin.main.Button.1.action"), "WIZO");
        EXPECT_EQ(tree.value("skin.main.Button.2.action"), "WIRE");
    }
}

TEST_F(ShippedSkin, SelkGivesAnIconToEveryCommandOfTheMenus) {
    for (const char* file : {"Selk.osk", "Selk Dark.osk"}) {
        SCOPED_TRACE(file);
        tree.clear();
        open(file);
        for (const char* code : kMenuCodes) {
            const int index = commandIcon(tree, code);
            EXPECT_GE(index, 0) << code;
            EXPECT_LT(index, 32) << code;   // the two rows of menu and tab pictures
        }
    }
}

// The chat panes as the program's colour table reads them: Selk Dark's are dark,
// so the view lightens the IRC colours on them, each to a readable one; Selk's
// are light and keep every colour as sent.
TEST_F(ShippedSkin, TheIrcColoursReadOnEachShippedSkinsChatPanes) {
    struct Case {
        const char* file;
        bool dark;
    } cases[] = {{"Selk.osk", false}, {"Selk Dark.osk", true}, {"builtin_skin.osk", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        tree.clear();
        open(c.file);
        SkinColorTable table{};
        fillSkinColorTable(tree, table, 0, rgbColor(255, 255, 255));
        for (int group : {kColorSwnd, kColorCwnd}) {
            const Color background = table[static_cast<size_t>(group)].background;
            EXPECT_EQ(isDarkBackground(background), c.dark) << std::hex << background;
            std::array<Color, kStandardColorCount> shown{};
            readablePalette(kStandardColors, shown, background);
            for (size_t i = 0; i < shown.size(); ++i) {
                if (c.dark) {
                    EXPECT_GE(contrastRatio(shown[i], background), kReadableContrast) << "colour " << i;
                } else {
                    EXPECT_EQ(shown[i], kStandardColors[i]) << "colour " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace selk
