// The input line on the ANSI rich edit control (a system without the wide one):
// its text passes through the ANSI code page on the way in and out, and what the
// page carries arrives as UTF-8, whether given at creation, recalled or pasted.
// The class is registered in ANSI mode for the whole process, so these cases have
// an executable of their own.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

#include "config/config_node.h"
#include "portable_ui/input/input_history.h"
#include "ui/controls/input_line.h"

namespace selk {
namespace {

std::vector<std::string> executed;

// Text the ANSI code page carries exactly, in UTF-16 and UTF-8: é and the guillemets
// are in the Western and the Cyrillic page alike.
constexpr wchar_t kWide[] = L"café «x»";
constexpr char kUtf8[] = "café «x»";

bool ansiPageCarries(std::wstring_view text) {
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, &usedDefault);
    return n > 0 && !usedDefault;
}

void putClipboard(std::wstring_view text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    const size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    auto* into = static_cast<wchar_t*>(GlobalLock(memory));
    text.copy(into, text.size());
    into[text.size()] = L'\0';
    GlobalUnlock(memory);
    // The system offers it as CF_TEXT in the ANSI code page too, which the ANSI
    // field asks for.
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

class AnsiInputLineTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        LoadLibraryW(L"RICHED20.DLL");
        ASSERT_TRUE(registerInputLineClass(GetModuleHandleW(nullptr), false));
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"SelkAnsiTestParent";
        RegisterClassW(&wc);
    }
    static void TearDownTestSuite() { unregisterInputLineClass(GetModuleHandleW(nullptr)); }
    void SetUp() override {
        if (!ansiPageCarries(kWide)) GTEST_SKIP() << "the ANSI code page lacks the test's characters";
        executed.clear();
        inputHistory() = InputHistory();
        setInputLineHost({[](std::string_view line) { executed.emplace_back(line); }, [] { return 5003; }});
        // Hidden: the display of the tests has no window manager.
        parent = CreateWindowExW(0, L"SelkAnsiTestParent", L"", WS_OVERLAPPEDWINDOW, 0, 0, 600, 500, nullptr,
                                 nullptr, GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(parent, nullptr);
    }
    void TearDown() override {
        setInputLineHost({});
        if (parent) DestroyWindow(parent);
        config().removeTop("options");
    }
    void send(HWND input, WPARAM vk) { SendMessageW(input, WM_KEYDOWN, vk, 0); }

    HWND parent = nullptr;
};

TEST_F(AnsiInputLineTest, TextGivenAtCreationIsSentAndRecalledAsUtf8) {
    HWND input = createInputLine(parent, GetModuleHandleW(nullptr), kWide);
    ASSERT_NE(input, nullptr);
    send(input, VK_RETURN);
    // Up puts the sent line back through the ANSI page; Enter sends it again.
    send(input, VK_UP);
    send(input, VK_RETURN);
    EXPECT_EQ(executed, (std::vector<std::string>{kUtf8, kUtf8}));
}

TEST_F(AnsiInputLineTest, APastedBlockIsSentLineByLineAsUtf8) {
    HWND input = createInputLine(parent, GetModuleHandleW(nullptr));
    ASSERT_NE(input, nullptr);
    putClipboard(std::wstring(kWide) + L"\r\n" + kWide);
    SendMessageW(input, WM_PASTE, 0, 0);
    EXPECT_EQ(executed, std::vector<std::string>{kUtf8});
    // The last line stays in the field, put there through the ANSI page.
    send(input, VK_RETURN);
    EXPECT_EQ(executed, (std::vector<std::string>{kUtf8, kUtf8}));
}

}  // namespace
}  // namespace selk
