// The configuration store on the real system: the command-line splitter against
// the system's own CommandLineToArgvW, and saving through the Win32 files (a
// read-only configuration file is read but never replaced; a UTF-16 one is kept
// beside it before it is replaced).
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <random>
#include <string>
#include <vector>

#include "config/command_line.h"
#include "config/config_store.h"
#include "platform/platform.h"
#include "text/utf8.h"

namespace selk {
namespace {

std::vector<std::string> systemSplit(const std::string& line) {
    std::u16string wide = utf8ToUtf16(line);
    int count = 0;
    LPWSTR* args = CommandLineToArgvW(reinterpret_cast<const wchar_t*>(wide.c_str()), &count);
    std::vector<std::string> result;
    if (!args) return result;
    for (int i = 0; i < count; ++i) result.push_back(utf16ToUtf8(reinterpret_cast<const char16_t*>(args[i])));
    LocalFree(args);
    return result;
}

TEST(CommandLineSplitWin, AgreesWithCommandLineToArgvW) {
    std::vector<std::string> lines = {
        R"(prog "a b c" d e)",
        R"(prog "ab\"c" "\\" d)",
        R"(prog a\\\b d"e f"g h)",
        R"(prog a\\\"b c d)",
        R"(prog a\\\\"b c" d e)",
        R"("C:\Program Files\Selk\Selk.exe" --config="my file.cfg" --minimize)",
        R"(C:\dir\"odd"name x)",
        R"(prog a"b"" c d)",
        R"(prog "a""b c" d)",
        R"(prog """" x)",
        R"(prog """""" x)",
        "prog \"\" x",
        "prog \"unclosed arg",
        "prog trailing\\  ",
        "prog\t--url=irc://host/#Канал",
    };
    // Lines built of the bytes the rules care about, with a fixed seed.
    std::mt19937 random(7);
    const char alphabet[] = "ab\"\\ \t";
    for (int i = 0; i < 500; ++i) {
        std::string line = "prog ";
        for (int k = 0; k < 16; ++k) line += alphabet[random() % (sizeof alphabet - 1)];
        lines.push_back(line);
    }
    for (const std::string& line : lines) EXPECT_EQ(splitCommandLine(line), systemSplit(line)) << line;
}

class ConfigFilesWin : public testing::Test {
protected:
    std::wstring folder;
    std::string path;

    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"selk_config_win_test";
        CreateDirectoryW(folder.c_str(), nullptr);
        path = utf16ToUtf8(reinterpret_cast<const char16_t*>(folder.c_str())) + "\\Data.dat";
        cleanUp();
    }
    void TearDown() override {
        cleanUp();
        RemoveDirectoryW(folder.c_str());
    }
    void cleanUp() {
        for (const wchar_t* name : {L"\\Data.dat", L"\\Data.dat.tmp", L"\\Data.dat.bak", L"\\Data.dat.bak.tmp"}) {
            std::wstring file = folder + name;
            SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileW(file.c_str());
        }
    }
    std::string contentOf(const std::string& file) {
        return readWholeFile(*platform().files, file, FileMode::read).value_or("<missing>");
    }
    void put(const std::string& file, const std::string& text) {
        auto f = platform().files->open(file, FileMode::create);
        ASSERT_TRUE(f && f->write(text));
    }
};

TEST_F(ConfigFilesWin, SaveReplacesTheFileAndLoadReadsItBack) {
    ConfigTree tree;
    loadConfiguration(tree, path, "Selk.exe", "Selk.exe");
    tree.at("options.joinonkick").setValue("no");
    tree.at("options.firststartup").setValue("no");
    ASSERT_TRUE(saveConfiguration(tree, path));
    std::string text = contentOf(path);
    EXPECT_NE(text.find("options.joinonkick = 'no';\r\n"), std::string::npos);
    EXPECT_EQ(text.find("volatile"), std::string::npos);
    EXPECT_EQ(contentOf(path + ".tmp"), "<missing>");

    ASSERT_TRUE(saveConfiguration(tree, path));   // replacing an existing file
    ConfigTree back;
    EXPECT_TRUE(loadConfiguration(back, path, "Selk.exe", "Selk.exe").fileRead);
    EXPECT_EQ(back.value("options.joinonkick"), "no");
}

// The attribute and the replacement are the system's: a read-only file is read and
// left as it is; a file an editor saved as "Unicode" is read and kept as Data.dat.bak
// before the first save replaces it.
TEST_F(ConfigFilesWin, ReadOnlyAndUtf16FilesAreReadAndNeverLost) {
    const std::string text = "options.theme = 'mine.osk';\r\nirc.nick.0 = 'Кельвин';\r\n";
    std::u16string wide = utf8ToUtf16(text);
    const std::string utf16 = "\xFF\xFE" + std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
    struct Case {
        const char* description;
        std::string bytes;
        bool readOnly, saved, backup;
    } cases[] = {
        {"read-only", text, true, false, false},
        {"UTF-16 with its mark", utf16, false, true, true},
        {"read-only UTF-16", utf16, true, false, false},
    };
    std::wstring file = folder + L"\\Data.dat";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        cleanUp();
        put(path, c.bytes);
        // The program checks the attribute itself, so this holds even for a superuser
        // under Wine, whose Unix permissions would let the write through.
        if (c.readOnly) { ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY)); }

        ConfigTree tree;
        EXPECT_TRUE(loadConfiguration(tree, path, "Selk.exe", "Selk.exe").fileRead);
        EXPECT_EQ(tree.value("options.theme"), "mine.osk");
        EXPECT_EQ(tree.value("irc.nick.0"), "Кельвин");
        tree.at("options.theme").setValue("changed.osk");
        for (int save = 0; save < 2; ++save) {
            EXPECT_EQ(saveConfiguration(tree, path), c.saved);
            EXPECT_EQ(contentOf(path + ".bak"), c.backup ? c.bytes : "<missing>");
            EXPECT_EQ(contentOf(path + ".tmp"), "<missing>");
            EXPECT_EQ(contentOf(path + ".bak.tmp"), "<missing>");
        }
        if (!c.saved) {
            EXPECT_EQ(contentOf(path), c.bytes);
            continue;
        }
        ConfigTree back;
        EXPECT_TRUE(loadConfiguration(back, path, "Selk.exe", "Selk.exe").fileRead);
        EXPECT_EQ(back.value("options.theme"), "changed.osk");
        EXPECT_EQ(back.value("irc.nick.0"), "Кельвин");
    }
}

// What the in-memory files of the unit tests stand for: a read-only file opens
// for reading only, and no other file replaces it.
TEST_F(ConfigFilesWin, AReadOnlyFileOpensOnlyForReadingAndIsNotReplaced) {
    put(path, "x = 'y';");
    std::wstring file = folder + L"\\Data.dat";
    ASSERT_TRUE(SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY));
    Files& files = *platform().files;
    for (FileMode mode : {FileMode::update, FileMode::create, FileMode::append})
        EXPECT_EQ(files.open(path, mode), nullptr) << static_cast<int>(mode);
    EXPECT_EQ(contentOf(path), "x = 'y';");
    put(path + ".tmp", "new");
    EXPECT_FALSE(files.replace(path + ".tmp", path));
    EXPECT_EQ(contentOf(path), "x = 'y';");
    EXPECT_EQ(contentOf(path + ".tmp"), "new");
}

}  // namespace
}  // namespace selk
