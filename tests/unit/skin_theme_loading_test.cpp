// Which skin the program takes: the acceptance test of a description, the copy
// under skin., the start-up choice with its fallback to the built-in skin, and
// switching skins while running.
#include <gtest/gtest.h>

#include "doubles/memory_folders.h"
#include "doubles/memory_platform.h"
#include "skin/skin_description.h"
#include "skin/theme_loading.h"
#include "support/stored_zip.h"
#include "text/string_table.h"

namespace selk {
namespace {

using testing::storedZip;

std::string layout(const std::string& format, const std::string& extra = "") {
    return "info.format = '" + format + "';\n" + extra;
}

// The program's resources with a built-in skin of the test's choosing.
struct SkinResources final : Resources {
    Resources* base = platform().resources;
    std::string builtin;
    std::span<const unsigned char> rcdata(int id) override {
        if (id != kBuiltinSkinResource) return base->rcdata(id);
        return {reinterpret_cast<const unsigned char*>(builtin.data()), builtin.size()};
    }
    std::span<const char16_t> stringBlock(int block) override { return base->stringBlock(block); }
};

class ThemeTest : public ::testing::Test {
protected:
    MemoryFiles files;
    MemoryFolders folders{files};
    MemoryMessageBoxes boxes;
    SkinResources resources;
    ScopedPlatform scoped{{nullptr, nullptr, &files, &resources, &boxes, &folders}};
    ConfigTree tree;

    void SetUp() override {
        resources.builtin = storedZip(
            {{"Arbor/layout.cfg", layout("2", "info.en.desc = 'Arbor';\nmain.bitmap = 'main.bmp';\n"
                                               "icons.commands.fico = '5';\n")},
             {"Arbor/main.bmp", "BM"}});
        files.content["Good.osk"] = storedZip(
            {{"layout.cfg", layout("2", "info.en.desc = 'Good';\ngood.marker = 'yes';\n")}});
        files.content["Old.osk"] =
            storedZip({{"layout.cfg", layout("1", "old.marker = 'yes';\n")}});
        files.content["Zero.osk"] = storedZip({{"layout.cfg", std::string(40, '\0')}});
        files.content["NoLayout.osk"] = storedZip({{"main.bmp", "BM"}});
    }
    void TearDown() override { freeCurrentSkinArchive(); }

    void useTheme(const char* theme) { tree.at("options.theme").setValue(theme); }
};

TEST_F(ThemeTest, AcceptsOnlyADescriptionOfFormatTwo) {
    struct Case {
        const char* file;
        bool accepted;
    } cases[] = {{"Good.osk", true},      {"Old.osk", false},     {"Zero.osk", false},
                 {"NoLayout.osk", false}, {"Missing.osk", false}};
    for (const Case& c : cases) {
        auto archive = SkinArchive::openPath(c.file);
        ConfigTree description;
        EXPECT_EQ(acceptSkin(*archive, description), c.accepted) << c.file;
    }
}

TEST_F(ThemeTest, StartupTakesTheChosenSkin) {
    useTheme("Good.osk");
    EXPECT_EQ(loadStartupSkin(tree), StartupSkin::selected);
    EXPECT_EQ(tree.value("skin.info.en.desc"), "Good");
    EXPECT_EQ(tree.value("skin.good.marker"), "yes");
    EXPECT_EQ(tree.value("skin.icons.commands.default"), "-1");
    EXPECT_EQ(tree.value("options.theme"), "Good.osk");
    ASSERT_TRUE(currentSkinArchive());
    EXPECT_EQ(currentSkinArchive()->name(), "Good.osk");
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ThemeTest, StartupFallsBackSilentlyToTheBuiltinSkin) {
    for (const char* theme : {"Old.osk", "Zero.osk", "NoLayout.osk", "Missing.osk"}) {
        ConfigTree fresh;
        fresh.at("options.theme").setValue(theme);
        EXPECT_EQ(loadStartupSkin(fresh), StartupSkin::builtin) << theme;
        EXPECT_EQ(fresh.value("options.theme"), "builtin") << theme;
        EXPECT_EQ(fresh.value("skin.info.en.desc"), "Arbor") << theme;
        EXPECT_EQ(fresh.find("skin.old.marker"), nullptr) << theme;
        EXPECT_EQ(fresh.value("skin.icons.commands.default"), "-1") << theme;
        EXPECT_EQ(currentSkinArchive()->name(), "builtin") << theme;
        ASSERT_TRUE(currentSkinArchive()->find("main.bmp")) << theme;
    }
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ThemeTest, TheBuiltinSkinIsNamedInAnyLetterCaseAndItsFormatIsNotTestedOnFallback) {
    resources.builtin = storedZip({{"Arbor/layout.cfg", layout("1", "info.en.desc = 'Arbor';\n")}});
    useTheme("BuiltIn");
    EXPECT_EQ(loadStartupSkin(tree), StartupSkin::builtin);
    EXPECT_EQ(tree.value("skin.info.en.desc"), "Arbor");
    EXPECT_EQ(currentSkinArchive()->name(), "builtin");
}

TEST_F(ThemeTest, ABuiltinSkinWithoutDescriptionEndsTheProgram) {
    resources.builtin.clear();
    useTheme("Old.osk");
    EXPECT_EQ(loadStartupSkin(tree), StartupSkin::unusable);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "поврежденный skin файл");
    EXPECT_EQ(boxes.shown[0].caption, "Ошибка");
    EXPECT_EQ(boxes.shown[0].style, 0u);
}

TEST_F(ThemeTest, SwitchingToTheCurrentSkinChangesNothing) {
    useTheme("Good.osk");
    loadStartupSkin(tree);
    SkinArchive* before = currentSkinArchive();
    useTheme("GOOD.OSK");
    EXPECT_EQ(changeTheme(tree), ThemeChange::unchanged);
    EXPECT_EQ(currentSkinArchive(), before);
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(ThemeTest, SwitchingReplacesTheWholeSkinBranchAndTheArchive) {
    useTheme("builtin");
    loadStartupSkin(tree);
    ASSERT_EQ(tree.value("skin.icons.commands.fico"), "5");
    useTheme("Good.osk");
    EXPECT_EQ(changeTheme(tree), ThemeChange::switched);
    EXPECT_EQ(tree.find("skin.icons.commands.fico"), nullptr);
    EXPECT_EQ(tree.find("skin.main.bitmap"), nullptr);
    EXPECT_EQ(tree.value("skin.info.en.desc"), "Good");
    EXPECT_EQ(tree.value("skin.icons.commands.default"), "-1");
    EXPECT_EQ(currentSkinArchive()->name(), "Good.osk");
}

TEST_F(ThemeTest, ARejectedSkinLeavesTheCurrentOneInUse) {
    useTheme("Good.osk");
    loadStartupSkin(tree);
    SkinArchive* before = currentSkinArchive();
    useTheme("Old.osk");
    EXPECT_EQ(changeTheme(tree), ThemeChange::rejected);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, loadString(kCorruptSkinText));
    EXPECT_EQ(boxes.shown[0].caption, loadString(kErrorCaption));
    EXPECT_EQ(currentSkinArchive(), before);
    EXPECT_EQ(tree.value("skin.good.marker"), "yes");
    EXPECT_EQ(tree.find("skin.old.marker"), nullptr);
    EXPECT_EQ(tree.value("options.theme"), "Old.osk");
}

TEST(CopyDescription, MergesIntoWhatIsThereAndOverwritesValues) {
    ConfigTree tree, description;
    tree.at("skin.main.x").setValue("1");
    tree.at("skin.main.y").setValue("2");
    description.at("main.x").setValue("10");
    description.at("main.button.0.action").setValue("WICL");
    copyDescription(tree, description);
    EXPECT_EQ(tree.value("skin.main.x"), "10");
    EXPECT_EQ(tree.value("skin.main.y"), "2");
    EXPECT_EQ(tree.value("skin.MAIN.Button.0.action"), "WICL");
    EXPECT_EQ(tree.find("skin."), nullptr);
}

TEST(SkinFlag, OnlyExactlyYesIsOn) {
    ConfigTree tree;
    tree.at("skin.MenuItem.state.1.underline").setValue("yes");
    tree.at("skin.MenuItem.state.2.underline").setValue("Yes");
    tree.at("skin.MenuItem.state.3.underline").setValue("yes ");
    EXPECT_TRUE(skinFlag(tree, "skin.menuitem.state.1.underline"));
    EXPECT_FALSE(skinFlag(tree, "skin.MenuItem.state.2.underline"));
    EXPECT_FALSE(skinFlag(tree, "skin.MenuItem.state.3.underline"));
    EXPECT_FALSE(skinFlag(tree, "skin.MenuItem.state.4.underline"));
}

TEST(CommandIcon, LooksTheCodeUpInAnyLetterCaseElseTakesTheDefault) {
    ConfigTree tree;
    EXPECT_EQ(commandIcon(tree, "FICO"), -1);
    tree.at("skin.icons.commands.default").setInt(-1);
    tree.at("skin.icons.commands.fico").setInt(5);
    tree.at("skin.icons.commands.MPQU").setInt(3);
    EXPECT_EQ(commandIcon(tree, "FICO"), 5);
    EXPECT_EQ(commandIcon(tree, "mpqu"), 3);
    EXPECT_EQ(commandIcon(tree, "FIDI"), -1);
    tree.at("skin.icons.commands.default").setInt(7);
    EXPECT_EQ(commandIcon(tree, "FIDI"), 7);
}

TEST(CommandIcon, UnpacksAFourLetterCode) {
    ConfigTree& tree = config();
    tree.at("skin.icons.commands.heto").setInt(9);
    EXPECT_EQ(commandIcon(uint32_t{'H'} << 24 | 'E' << 16 | 'T' << 8 | 'O'), 9);
    tree.removeTop("skin");
}

}  // namespace
}  // namespace selk
