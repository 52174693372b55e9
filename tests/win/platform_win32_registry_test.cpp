// The integration page's registry work against the real registry of the test
// prefix: the autostart value numbered beside other programs' values, the irc:
// and ircs: handlers registered and removed again, paths with spaces and
// Cyrillic letters.
// What is written is read back with the system's own calls, and its commands are
// split with the shell's own command line parser.
// Every test removes what it wrote.
#include <gtest/gtest.h>
#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "config/config_node.h"
#include "platform/win32/wide.h"
#include "platform/win32/win32_registry.h"
#include "portable_ui/forms/integration_form.h"

namespace selk {
namespace {

const wchar_t kRun[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const wchar_t kOtherValues[][8] = {L"1", L"2", L"3", L"4"};
const wchar_t* const kSchemeKeys[] = {L"Software\\Classes\\irc", L"Software\\Classes\\ircs"};

// The exact text of a string value, or none.
std::optional<std::wstring> rawText(HKEY root, const std::wstring& key, const wchar_t* name) {
    wchar_t data[2048];
    DWORD size = sizeof data;
    if (RegGetValueW(root, key.c_str(), name, RRF_RT_REG_SZ, nullptr, data, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(data);
}

bool keyExists(HKEY root, const wchar_t* key) {
    HKEY opened = nullptr;
    if (RegOpenKeyExW(root, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
    RegCloseKey(opened);
    return true;
}

void setRaw(const wchar_t* name, const std::wstring& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kRun, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

// The arguments the shell's parser makes of a command line.
std::vector<std::wstring> arguments(const std::wstring& commandLine) {
    int count = 0;
    LPWSTR* parts = CommandLineToArgvW(commandLine.c_str(), &count);
    std::vector<std::wstring> out(parts, parts + (parts ? count : 0));
    LocalFree(parts);
    return out;
}

const char* const kPrograms[] = {
    "C:\\Program Files\\Selk IRC\\Selk.exe",
    "C:\\Users\\\xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\\\xD0\xA1\xD0\xB5\xD0\xBB\xD0\xBA \xD0\x98\xD0\xA0\xD0\xA7\\Selk.exe",
};

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const wchar_t* name : kOtherValues)
            ASSERT_FALSE(rawText(HKEY_CURRENT_USER, kRun, name)) << "the prefix's Run key is not fresh";
        for (const wchar_t* key : kSchemeKeys)
            ASSERT_FALSE(keyExists(HKEY_CURRENT_USER, key)) << "a handler is already there";
    }
    void TearDown() override {
        HKEY key = nullptr;
        if (RegOpenKeyExW(HKEY_CURRENT_USER, kRun, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            for (const wchar_t* name : kOtherValues) RegDeleteValueW(key, name);
            RegCloseKey(key);
        }
        for (const wchar_t* key : kSchemeKeys) RegDeleteTreeW(HKEY_CURRENT_USER, key);
        for (const wchar_t* scheme : {L"irc", L"ircs"})
            RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, widen(kPrefixesKey).c_str(), scheme);
    }

    void useProgram(const char* exeFile, const char* commandLine = "") {
        tree.at("volatile.ExeFile").setValue(exeFile);
        tree.at("volatile.CommandLine").setValue(commandLine);
    }
    IntegrationFailures apply(bool autostart, bool links) {
        return applyIntegration(registry, tree, IntegrationState{autostart, links, true});
    }
    // What a later opening of the page sees, from a fresh configuration.
    IntegrationState reopened(const char* exeFile, std::string* name = nullptr) {
        ConfigTree fresh;
        fresh.at("volatile.ExeFile").setValue(exeFile);
        IntegrationState state = readIntegration(registry, fresh);
        if (name) *name = fresh.value("volatile.RegName");
        return state;
    }

    Win32Registry registry;
    ConfigTree tree;
};

TEST_F(RegistryTest, AutostartTakesTheLowestFreeNumberBesideOtherProgramsAndRemovesOnlyItsOwn) {
    struct Case {
        std::vector<const wchar_t*> others;   // values of other programs already there
        const char* expected;
    };
    const Case cases[] = {
        {{}, "1"},
        {{L"1"}, "2"},
        {{L"2"}, "1"},
        {{L"1", L"3"}, "2"},
        {{L"1", L"2", L"3"}, "4"},
    };
    for (const char* program : kPrograms)
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(program) + ", expected " + c.expected);
            for (const wchar_t* name : c.others) setRaw(name, L"\"C:\\Other Program\\other.exe\" /tray");
            useProgram(program, (std::string("\"") + program + "\" --update=success --minimize").c_str());
            ASSERT_FALSE(reopened(program).autostart);
            EXPECT_FALSE(apply(true, false).any());

            const std::wstring name = widen(c.expected);
            const std::wstring expected = L"\"" + widen(program) + L"\" --minimize";
            EXPECT_EQ(rawText(HKEY_CURRENT_USER, kRun, name.c_str()), expected);
            EXPECT_EQ(arguments(expected), (std::vector<std::wstring>{widen(program), L"--minimize"}));
            std::string found;
            EXPECT_TRUE(reopened(program, &found).autostart);
            EXPECT_EQ(found, c.expected);

            EXPECT_FALSE(apply(false, false).any());
            EXPECT_FALSE(rawText(HKEY_CURRENT_USER, kRun, name.c_str())) << "its own value is gone";
            for (const wchar_t* other : c.others)
                EXPECT_EQ(rawText(HKEY_CURRENT_USER, kRun, other), L"\"C:\\Other Program\\other.exe\" /tray");
            EXPECT_FALSE(reopened(program).autostart);
            TearDown();
            tree.clear();
        }
}

TEST_F(RegistryTest, AnotherCopyOfTheProgramIsNotTakenForThisOne) {
    // The same program in another folder, and a path that only begins like ours.
    setRaw(L"1", L"\"C:\\Program Files\\Selk IRC old\\Selk.exe\"");
    setRaw(L"2", L"C:\\Program Files\\Selk IRC\\Selk.exe.bak");
    EXPECT_FALSE(reopened(kPrograms[0]).autostart);
    setRaw(L"3", L"c:\\program files\\selk irc\\SELK.EXE --minimize");
    std::string name;
    EXPECT_TRUE(reopened(kPrograms[0], &name).autostart) << "an unquoted value of this program, any letter case";
    EXPECT_EQ(name, "3");
}

TEST_F(RegistryTest, TheIrcAndIrcsHandlersAreRegisteredForTheUserAndRemovedAgain) {
    for (const char* program : kPrograms) {
        SCOPED_TRACE(program);
        useProgram(program);
        ASSERT_FALSE(reopened(program).links);
        EXPECT_FALSE(apply(false, true).any());

        for (const wchar_t* scheme : {L"irc", L"ircs"}) {
            SCOPED_TRACE(narrow(scheme));
            const std::wstring key = std::wstring(L"Software\\Classes\\") + scheme;
            EXPECT_EQ(rawText(HKEY_CURRENT_USER, key, L"URL Protocol"), L"");
            EXPECT_EQ(rawText(HKEY_CURRENT_USER, key + L"\\DefaultIcon", nullptr), widen(program));
            // The shell's parser keeps the address one argument. (Windows shows the
            // user's classes under HKEY_CLASSES_ROOT too; Wine 8 does not merge them.)
            const std::optional<std::wstring> command = rawText(HKEY_CURRENT_USER, key + L"\\Shell\\Open\\Command", nullptr);
            ASSERT_TRUE(command);
            EXPECT_EQ(*command, L"\"" + widen(program) + L"\" \"--url=%1\"");
            const std::wstring address = std::wstring(scheme) + L"://irc.example.org/chan with space --config=other.cfg";
            std::wstring line = *command;
            line.replace(line.find(L"%1"), 2, address);
            EXPECT_EQ(arguments(line), (std::vector<std::wstring>{widen(program), L"--url=" + address}));
            // The machine's prefix hint is written where the user may write it (in
            // the test prefix: always).
            EXPECT_EQ(rawText(HKEY_LOCAL_MACHINE, widen(kPrefixesKey), scheme), std::wstring(scheme) + L"://");
        }
        EXPECT_TRUE(reopened(program).links);
        EXPECT_FALSE(reopened("C:\\Elsewhere\\Selk.exe").links) << "another copy's page sees no handler of its own";

        // One scheme gone (removed by hand, or never written by an older version):
        // the box shows no registration, and the next apply writes both again.
        RegDeleteTreeW(HKEY_CURRENT_USER, kSchemeKeys[1]);
        EXPECT_FALSE(reopened(program).links);
        tree.at("volatile.OrvaLinks").setValue("no");
        EXPECT_FALSE(apply(false, true).any());
        EXPECT_TRUE(reopened(program).links);

        EXPECT_FALSE(apply(false, false).any());
        for (const wchar_t* key : kSchemeKeys) EXPECT_FALSE(keyExists(HKEY_CURRENT_USER, key)) << narrow(key);
        EXPECT_FALSE(rawText(HKEY_LOCAL_MACHINE, widen(kPrefixesKey), L"irc"));
        EXPECT_FALSE(rawText(HKEY_LOCAL_MACHINE, widen(kPrefixesKey), L"ircs"));
        EXPECT_FALSE(reopened(program).links);
        tree.clear();
    }
}

}  // namespace
}  // namespace selk
