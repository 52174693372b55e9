// The drawing resources of the current skin as the program holds them: colours
// and brushes, every element, the tray frames; and the built-in skin through them.
#include <gtest/gtest.h>
#include <windows.h>

#include "../unit/support/bmp_file.h"
#include "config/config_node.h"
#include "platform/platform.h"
#include "skin/skin_description.h"
#include "skin/theme_loading.h"
#include "ui/skin/skin_resources_win32.h"

namespace selk {
namespace {

std::vector<unsigned char> flatBmp(int width, int height, COLORREF color) {
    return testing::bmpFile(width, height, [=](int, int) { return color; });
}

// Written by the callback that SetUp() installs. It is a global that no test resets, so a check on
// it proves something only after a load in the same test.
int rebuiltPeriod = 0;

class SkinResourcesTest : public ::testing::Test {
protected:
    // Removing the whole "skin" branch gives each test an empty skin to fill. The callback has to
    // be in place before loadSkinResources(), because the first test expects that load to report
    // its period through it.
    void SetUp() override {
        config().removeTop("skin");
        setTrayFramesRebuilt([](int period) { rebuiltPeriod = period; });
    }
    // The resources, the archive and the callback are global to the process, so a test that added
    // other settings would have to remove them here too. "options" goes because the second test
    // chooses its theme there.
    void TearDown() override {
        freeSkinResources();
        freeCurrentSkinArchive();
        setTrayFramesRebuilt(nullptr);
        config().removeTop("skin");
        config().removeTop("options");
    }
};

TEST_F(SkinResourcesTest, BuildsColoursElementsAndTrayFramesFromTheCurrentSkin) {
    auto archive = std::make_unique<SkinArchive>();
    ArchiveEntry* icons = archive->addEntry("T/icons.bmp", '/', 0);
    // The entries are filled through plain pointers while the test still owns the archive. After
    // the std::move below, ownership lies with the current skin.
    icons->data = flatBmp(256, 48, RGB(9, 9, 9));
    ArchiveEntry* main = archive->addEntry("T/main.bmp", '/', 0);
    main->data = flatBmp(30, 30, RGB(255, 0, 255));
    setCurrentSkinArchive(std::move(archive));
    ConfigTree& tree = config();
    tree.at("skin.icons.bitmap").setValue("icons.bmp");
    tree.at("skin.main.bitmap").setValue("main.bmp");
    tree.at("skin.main.transparent").setValue("#FF00FF");
    tree.at("skin.main.left").setValue("4");
    tree.at("skin.input.color.background").setValue("#102030");
    tree.at("skin.icons.systray.time").setValue("50");
    // Three entries here, and three frames are expected for kTrayAttention below. The time of 50
    // set above is expected to come out as a period of 100.
    tree.at("skin.icons.systray.animated").setValue("1,2,3");

    loadSkinResources();

    // The setting was written as "icons" and is asked for as "ICONS", so the lookup has to ignore
    // case.
    EXPECT_TRUE(skinBitmap("ICONS")->loaded);
    // The main frame is drawn opaque and outlined by its children.
    const SkinBitmap* mainFrame = skinBitmap("main");
    // The main frame has an image although its loaded flag is false, so that flag alone does not
    // tell whether there is something to draw. It also stays opaque in spite of the "#FF00FF"
    // setting.
    EXPECT_FALSE(mainFrame->loaded);
    EXPECT_FALSE(mainFrame->transparent);
    EXPECT_EQ(mainFrame->left, 4);
    EXPECT_TRUE(mainFrame->image);
    // A known element without a bitmap still yields an object, with loaded false. Only an unknown
    // name yields null, as the next check shows.
    EXPECT_FALSE(skinBitmap("TabItem")->loaded);
    EXPECT_EQ(skinBitmap("nothing"), nullptr);

    LOGBRUSH brush{};
    // GetObjectW returns zero for an invalid handle, and the assertion then stops before the empty
    // LOGBRUSH is compared.
    ASSERT_TRUE(GetObjectW(skinBrush(kColorInput), sizeof brush, &brush));
    EXPECT_EQ(brush.lbColor, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(skinColors()[kColorInput].background, RGB(0x10, 0x20, 0x30));

    EXPECT_EQ(trayFrames(kTrayNormal).size(), 1u);
    EXPECT_EQ(trayFrames(kTrayAttention).size(), 3u);
    EXPECT_EQ(trayFrames(kTrayDisconnected).size(), 2u);
    EXPECT_EQ(trayFramePeriod(), 100);
    EXPECT_EQ(rebuiltPeriod, 100);

    EXPECT_EQ(makeSkinIcon(-1, 16), nullptr);
    HICON program = makeProgramIcon(0, 32);
    EXPECT_TRUE(program);   // the executable's own icon
    DestroyIcon(program);
}

TEST_F(SkinResourcesTest, TheBuiltinSkinLoadsEveryElementItDescribes) {
    if (platform().resources->rcdata(kBuiltinSkinResource).empty())
        GTEST_SKIP() << "this build carries no built-in skin";
    config().at("options.theme").setValue("builtin");
    ASSERT_EQ(loadStartupSkin(config()), StartupSkin::selected);
    loadSkinResources();
    for (std::string_view name : kSkinElementNames) {
        // Its loaded flag stays false even when its bitmap exists, so the rule below does not hold
        // for it.
        if (name == "main") continue;
        // An element counts as described only if its setting names a file and the archive holds
        // that file. A name without a matching entry must leave it unloaded.
        const bool described = !config().value("skin." + std::string(name) + ".bitmap").empty() &&
                               currentSkinArchive()->find(config().value("skin." + std::string(name) + ".bitmap"));
        EXPECT_EQ(skinBitmap(name)->loaded, described) << name;
    }
    EXPECT_TRUE(skinBitmap("TabItem")->loaded);
    EXPECT_EQ(skinBitmap("TabItem")->width, 20);
    EXPECT_EQ(skinBitmap("TabItem")->height, 18);
    EXPECT_EQ(trayFrames(kTrayDisconnected).size(), 2u);
}

}  // namespace
}  // namespace selk
