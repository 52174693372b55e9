// Skin folders and skin files read through the real file system: FindFirstFileW
// lists a folder, sub-folders are left out, and names outside the ANSI code page
// open because every path goes through the wide API.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/wide.h"
#include "skin/skin_archive.h"

namespace selk {
namespace {

// A message box would wait for a click that never comes: record it instead.
struct RecordedBoxes final : MessageBoxes {
    std::vector<std::string> texts;
    int show(std::string_view text, std::string_view, unsigned) override {
        texts.emplace_back(text);
        return IDOK;
    }
};

void writeFile(const std::wstring& path, std::string_view content) {
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    CloseHandle(h);
}

// A stored ZIP entry behind the skin prefix.
std::string storedSkin(std::string_view name, std::string_view data) {
    std::string h = "osk\nPK\3\4";
    auto u16 = [&](unsigned v) { h += char(v & 0xFF); h += char(v >> 8 & 0xFF); };
    auto u32 = [&](uint32_t v) { u16(v & 0xFFFF); u16(v >> 16); };
    u16(20); u16(0); u16(0); u32(0); u32(0);
    u32(static_cast<uint32_t>(data.size())); u32(static_cast<uint32_t>(data.size()));
    u16(static_cast<unsigned>(name.size())); u16(0);
    return h + std::string(name) + std::string(data);
}

class SkinFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        root = std::wstring(temp) + L"selk_skin_folder_\u0421\u043a\u0438\u043d";  // "Скин"
        CreateDirectoryW(root.c_str(), nullptr);
        CreateDirectoryW((root + L"\\old").c_str(), nullptr);
        writeFile(root + L"\\layout.cfg", "info.format = '2';");
        writeFile(root + L"\\\u0413\u043b\u0430\u0432\u043d\u043e\u0435.bmp", "BM");  // "Главное.bmp"
        writeFile(root + L"\\old\\main.bmp", "old");
        writeFile(root + L"\\skin.osk", storedSkin("Arbor/layout.cfg", "from the file"));
        saved = platform().messageBoxes;
        platform().messageBoxes = &boxes;
    }
    void TearDown() override {
        platform().messageBoxes = saved;
        for (const wchar_t* f : {L"\\layout.cfg", L"\\\u0413\u043b\u0430\u0432\u043d\u043e\u0435.bmp", L"\\old\\main.bmp",
                                 L"\\skin.osk"})
            DeleteFileW((root + f).c_str());
        RemoveDirectoryW((root + L"\\old").c_str());
        RemoveDirectoryW(root.c_str());
    }

    std::wstring root;
    RecordedBoxes boxes;
    MessageBoxes* saved = nullptr;
};

TEST_F(SkinFolderTest, FolderGivesItsOwnFilesOnly) {
    const std::string folder = narrow(root);
    auto archive = SkinArchive::openPath(folder);
    EXPECT_TRUE(archive->ok());
    EXPECT_EQ(archive->name(), folder);
    const ArchiveEntry* layout = archive->find("LAYOUT.CFG");
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->path, folder + "\\layout.cfg");
    EXPECT_EQ(layout->text(), "info.format = '2';");
    const ArchiveEntry* bitmap = archive->find(narrow(L"\u0413\u043b\u0430\u0432\u043d\u043e\u0435.bmp"));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->text(), "BM");
    EXPECT_EQ(archive->find("main.bmp"), nullptr);  // only in the sub-folder
    EXPECT_EQ(archive->find("old"), nullptr);
    EXPECT_TRUE(boxes.texts.empty());
}

TEST_F(SkinFolderTest, SkinFileOpensByItsWidePath) {
    auto archive = SkinArchive::openPath(narrow(root + L"\\skin.osk"));
    EXPECT_TRUE(archive->ok());
    ASSERT_NE(archive->find("layout.cfg"), nullptr);
    EXPECT_EQ(archive->find("layout.cfg")->text(), "from the file");
    auto missing = SkinArchive::openPath(narrow(root + L"\\none.osk"));
    EXPECT_FALSE(missing->hasName());
    EXPECT_EQ(missing->entries(), nullptr);
    EXPECT_TRUE(boxes.texts.empty());
}

}  // namespace
}  // namespace selk
