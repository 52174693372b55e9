// messageBox with string-table numbers and texts: what the box shows, and its answer.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "ui/dialogs/numbered_message_box.h"

namespace selk {
namespace {

// Answers the box titled caption with the button id, once it shows; what its
// text said.
std::wstring answerBox(const wchar_t* caption, int button) {
    for (int i = 0; i < 500; ++i) {
        if (HWND box = FindWindowW(L"#32770", caption)) {
            wchar_t text[256] = L"";
            GetDlgItemTextW(box, 0xFFFF, text, 256);
            PostMessageW(box, WM_COMMAND, static_cast<WPARAM>(button), 0);
            return text;
        }
        Sleep(10);
    }
    return L"(no box)";
}

TEST(AppMessageBox, NumbersAreStringTableTextsAndTextsAreShownAsGiven) {
    std::wstring shown;
    std::thread answer([&] { shown = answerBox(L"Ошибка", IDOK); });
    EXPECT_EQ(messageBox(nullptr, 16457, 16456, MB_OK | MB_ICONERROR), IDOK);
    answer.join();
    EXPECT_EQ(shown, L"поврежденный skin файл");

    std::thread answerNo([&] { shown = answerBox(L"Selk test", IDNO); });
    EXPECT_EQ(messageBox(nullptr, std::string_view("Продолжить?"), std::string_view("Selk test"), MB_YESNO), IDNO);
    answerNo.join();
    EXPECT_EQ(shown, L"Продолжить?");
}

}  // namespace
}  // namespace selk
