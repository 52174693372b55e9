// Log files on the real system: names made from channels and peers, Cyrillic
// ones among them, become the wide file names they read as, inside the log folder,
// and never a device or a file elsewhere.
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "chat/window_list.h"
#include "config/config_store.h"
#include "platform/win32/win32_date_time_text.h"
#include "text/utf8.h"

namespace selk {
namespace {

std::string narrowed(const std::wstring& w) { return utf16ToUtf8(std::u16string(w.begin(), w.end())); }

class ChatLogWin : public ::testing::Test {
protected:
    ChatLogWin() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        base_ = std::wstring(temp) + L"selk_chat_log_" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(base_.c_str(), nullptr);
        folder_ = base_ + L"\\Журнал";
        config().clear();
        readBuiltinDefaults(config());
        config().at("logging.enable").setValue("yes");
        config().at("logging.location").setValue(narrowed(folder_));
    }
    ~ChatLogWin() override {
        removeTree(base_);
        config().clear();
    }
    static void removeTree(const std::wstring& dir) {
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &data);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = data.cFileName;
                if (name == L"." || name == L"..") continue;
                std::wstring path = dir + L"\\" + name;
                if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) removeTree(path);
                else DeleteFileW(path.c_str());
            } while (FindNextFileW(find, &data));
            FindClose(find);
        }
        RemoveDirectoryW(dir.c_str());
    }
    static std::set<std::wstring> names(const std::wstring& dir) {
        std::set<std::wstring> out;
        WIN32_FIND_DATAW data;
        HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return out;
        do {
            std::wstring name = data.cFileName;
            if (name != L"." && name != L"..") out.insert(name);
        } while (FindNextFileW(find, &data));
        FindClose(find);
        return out;
    }
    static std::string content(const std::wstring& path) {
        HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) return "(missing)";
        std::string data(65536, '\0');
        DWORD got = 0;
        ReadFile(h, data.data(), static_cast<DWORD>(data.size()), &got, nullptr);
        CloseHandle(h);
        data.resize(got);
        return data;
    }

    std::wstring base_, folder_;
};

TEST_F(ChatLogWin, NamesBecomeWideFileNamesInsideTheFolder) {
    Win32DateTimeText dates;
    WindowListPtr list(WindowList::create({nullptr, nullptr, &dates, {}}));
    list->createStatusWindow();
    const char* windows[] = {"#Канал", "nul", "COM1", "#..\\..\\x", "#a/b", "#c:d", "#..."};
    for (const char* name : windows) {
        ChatWindow* w = list->open(name);
        ASSERT_TRUE(w->hasLog()) << name;
        w->printMessage("привет", "Боб");
    }
    list.reset();
    std::set<std::wstring> expected = {L"#Канал.txt", L"_nul.txt", L"_COM1.txt", L"#.._.._x.txt",
                                       L"#a_b.txt", L"#c_d.txt", L"#___.txt"};
    EXPECT_EQ(names(folder_), expected);
    EXPECT_EQ(names(base_), std::set<std::wstring>{L"Журнал"});
    std::string log = content(folder_ + L"\\#Канал.txt");
    EXPECT_EQ(log.substr(0, 2), "\r\n");
    EXPECT_NE(log.find("] <Боб> привет\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find("*** прекращение сессии"), std::string::npos);
}

TEST_F(ChatLogWin, SessionLineHasTheUsersTime) {
    Win32DateTimeText dates;
    CalendarTime t{2026, 12, 22, 2, 9, 5, 7, 0};
    EXPECT_FALSE(dates.time(t).empty());
    EXPECT_NE(dates.time(t).find("05"), std::string::npos);
    EXPECT_NE(dates.date(t).find("2026"), std::string::npos);
}

}  // namespace
}  // namespace selk
