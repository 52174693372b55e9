// The message view's own figures under Wine, in process: lines appended to a
// store and its view, a full repaint of a 1280 x 800 view, and a jump to a point
// of 100,000 lines with the page painted. A jump is also timed without the text
// output (the scroll and the rows laid out for the page, nothing drawn), which
// tells the view's own work from the system's drawing. Not a test: it prints what
// it measured.
//   wine build/win/chat_view_paint_bench.exe [LINES [JUMPS]]
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "chat/message_store.h"
#include "config/config_node.h"
#include "ui/controls/message_view/chat_view.h"
#include "seconds_now.h"

namespace {

double now() { return secondsNow(); }

// Lines like a busy channel's: a nick, then 60-80 bytes of Latin and Cyrillic words.
std::u16string line(std::mt19937& random, int number) {
    static const char16_t* nicks[] = {u"alice", u"boris", u"carol", u"dmitry", u"elena"};
    static const char16_t* words[] = {u"the", u"quick", u"brown", u"window", u"server", u"привет", u"канал",
                                      u"сообщение", u"работает", u"memory", u"scroll", u"colour"};
    std::u16string text = u"<" + std::u16string(nicks[random() % 5]) + u"> ";
    const size_t target = 60 + random() % 20;
    while (text.size() < target) text += std::u16string(words[random() % 12]) + u" ";
    const std::string digits = std::to_string(number);
    text += u"n=" + std::u16string(digits.begin(), digits.end());
    return text;
}

void paintOnce(HWND view, HDC dc) { SendMessageW(view, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT); }

}  // namespace

int main(int argc, char** argv) {
    const int lines = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int jumps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    selk::config().at("options.timestamp").setValue("yes");
    selk::config().at("options.timestamp.format").setValue("[%H:%M]");
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"SelkBenchParent";
    RegisterClassW(&wc);
    HWND parent = CreateWindowExW(0, L"SelkBenchParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 1300, 820, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    selk::MessageStore store;
    auto view = selk::createChatView(parent, GetModuleHandleW(nullptr), {true, 3, &store}, {});
    if (!view) return 1;
    view->move({0, 0, 1280 + GetSystemMetrics(SM_CXVSCROLL), 800});

    std::mt19937 random(7);
    std::vector<std::u16string> texts;
    texts.reserve(static_cast<size_t>(lines));
    for (int i = 0; i < lines; ++i) texts.push_back(line(random, i));
    const selk::CalendarTime noon{2024, 5, 17, 5, 12, 0, 0, 0};
    const double appendStart = now();
    for (const std::u16string& text : texts) {
        store.append(text, noon, 0);
        view->linesAdded();
    }
    view->flush();
    const double appendSeconds = now() - appendStart;

    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 1300, 820);
    SelectObject(dc, bitmap);
    paintOnce(view->window(), dc);
    constexpr int kRounds = 50;
    double paintStart = now();
    for (int i = 0; i < kRounds; ++i) paintOnce(view->window(), dc);
    const double paintMs = (now() - paintStart) * 1000 / kRounds;

    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE;
    GetScrollInfo(view->window(), SB_VERT, &info);
    auto somewhere = [&] { return static_cast<int>(random() % static_cast<unsigned>(std::max(info.nMax, 1))); };
    double jumpWorst = 0, jumpTotal = 0;
    for (int i = 0; i < jumps; ++i) {
        const int position = somewhere();
        const double start = now();
        view->model().thumbTo(position);
        paintOnce(view->window(), dc);
        const double took = (now() - start) * 1000;
        jumpWorst = std::max(jumpWorst, took);
        jumpTotal += took;
    }
    // Other points than above, so that no line of the page was laid out before.
    double layoutWorst = 0;
    for (int i = 0; i < jumps; ++i) {
        const int position = somewhere();
        const double start = now();
        view->model().thumbTo(position);
        view->model().paintRows(0, 800, [](const selk::PaintRow&) {});
        layoutWorst = std::max(layoutWorst, (now() - start) * 1000);
    }
    std::printf("lines=%d append_lines_per_s=%.0f store_bytes_per_line=%.1f full_repaint_1280x800_ms=%.2f "
                "jump_ms_mean=%.2f jump_ms_worst=%.2f jump_without_drawing_ms_worst=%.2f\n",
                lines, lines / appendSeconds, static_cast<double>(store.heldBytes()) / lines, paintMs,
                jumpTotal / jumps, jumpWorst, layoutWorst);
    DeleteDC(dc);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
    view.reset();
    DestroyWindow(parent);
    return 0;
}
