// The message table the window and dialog procedures run on: a row's answer is
// the procedure's, 0 included; kDefault and a message without a row reach the
// fallback with their parameters unchanged; the handler works on the caller's
// state; a dialog's table answers FALSE for what it has no row for.
#include <gtest/gtest.h>
#include <windows.h>

#include <optional>

#include "ui/dialogs/prompt_dialog.h"
#include "ui/message_table.h"

namespace selk {
namespace {

struct Seen {
    int calls = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

Handled answerSeven(Seen& seen, WPARAM wParam, LPARAM lParam) {
    seen = {seen.calls + 1, wParam, lParam};
    return 7;
}
Handled answerZero(Seen& seen, WPARAM wParam, LPARAM lParam) {
    seen = {seen.calls + 1, wParam, lParam};
    return 0;
}
Handled handOn(Seen& seen, WPARAM wParam, LPARAM lParam) {
    seen = {seen.calls + 1, wParam, lParam};
    return kDefault;
}

constexpr MessageRow<Seen&> kRows[] = {
    {WM_PAINT, answerSeven},
    {WM_ERASEBKGND, answerZero},
    {WM_SETTEXT, handOn},
};

struct FallbackCall {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const FallbackCall&, const FallbackCall&) = default;
};

TEST(MessageTableTest, RowsAnswerOrHandTheMessageOnUnchanged) {
    constexpr LRESULT kFallbackAnswer = 42;
    struct Case {
        const char* description;
        UINT message;
        LRESULT answer;
        int handlerCalls;
        bool fallback;
    } cases[] = {
        {"a row's answer", WM_PAINT, 7, 1, false},
        {"an answer of 0 is an answer, not the default", WM_ERASEBKGND, 0, 1, false},
        {"kDefault goes on to the fallback", WM_SETTEXT, kFallbackAnswer, 1, true},
        {"no row goes to the fallback", WM_TIMER, kFallbackAnswer, 0, true},
    };
    const HWND window = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x1234));
    const WPARAM wParam = 0xABCD;
    const LPARAM lParam = -5;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Seen seen;
        std::optional<FallbackCall> fallback;
        const LRESULT answer =
            dispatchMessage(kRows, seen, window, c.message, wParam, lParam,
                            [&](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                fallback = FallbackCall{w, m, wp, lp};
                                return kFallbackAnswer;
                            });
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen.calls, c.handlerCalls);
        if (c.handlerCalls) {
            EXPECT_EQ(seen.wParam, wParam);
            EXPECT_EQ(seen.lParam, lParam);
        }
        EXPECT_EQ(fallback.has_value(), c.fallback);
        if (c.fallback) { EXPECT_EQ(*fallback, (FallbackCall{window, c.message, wParam, lParam})); }
    }
}

INT_PTR processed(HWND, WPARAM, LPARAM) { return TRUE; }
INT_PTR brush(HWND, WPARAM, LPARAM lParam) { return lParam; }

TEST(MessageTableTest, DialogRowsAlwaysAnswerAndOtherMessagesAreNotProcessed) {
    constexpr PromptHandler kDialogRows[] = {
        {WM_INITDIALOG, processed},
        {WM_CTLCOLORSTATIC, brush},
    };
    const HWND dialog = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x5678));
    EXPECT_EQ(dispatchPrompt(kDialogRows, dialog, WM_INITDIALOG, 0, 0), TRUE);
    EXPECT_EQ(dispatchPrompt(kDialogRows, dialog, WM_CTLCOLORSTATIC, 0, 0x99), 0x99);
    EXPECT_EQ(dispatchPrompt(kDialogRows, dialog, WM_CTLCOLORSTATIC, 0, 0), 0);
    EXPECT_EQ(dispatchPrompt(kDialogRows, dialog, WM_COMMAND, IDOK, 0), FALSE);
}

}  // namespace
}  // namespace selk
