// A names reply filling a channel's nick list under Wine, in process, with the
// skinned list box the program shows: the members added line by line as the reply
// handling adds them, the program's turn taken after each line (so the list's
// held redraw comes back as it does between two received lines), and at the end
// the list painted once. Not a test: it prints what it measured.
//   wine build/win/names_reply_bench.exe [MEMBERS...]
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/program.h"
#include "chat/window_list.h"
#include "config/config_node.h"
#include "config/config_store.h"
#include "platform/chat_host.h"
#include "skin/theme_loading.h"
#include "ui/controls/control_classes.h"
#include "ui/controls/list_view_win32.h"
#include "ui/skin/skin_resources_win32.h"
#include "seconds_now.h"

namespace {

double now() { return secondsNow(); }

// The main window's part: real list boxes, no message views.
struct ListHost final : selk::ChatHost {
    HWND parent = nullptr;
    void post(unsigned, uintptr_t, intptr_t) override {}
    std::unique_ptr<selk::MessageView> createMessageView(const selk::MessageViewOptions&) override { return nullptr; }
    std::unique_ptr<selk::ListView> createListView(const selk::ListViewOptions& options) override {
        auto view = selk::createListViewWin32(parent, GetModuleHandleW(nullptr), options);
        if (view) {
            view->move({0, 0, 160, 600});
            view->show(SW_SHOW);
        }
        return view;
    }
};

// The 353 words of a channel of that many members, 40 to a line, in the order a
// server lists them: operators every 50th, voiced every 7th.
std::vector<std::vector<std::string>> namesLines(int members) {
    std::vector<std::vector<std::string>> lines;
    for (int i = 0; i < members; ++i) {
        if (i % 40 == 0) lines.emplace_back();
        char nick[16];
        std::snprintf(nick, sizeof nick, "%sn%05d", i % 50 == 0 ? "@" : i % 7 == 0 ? "+" : "", i);
        lines.back().push_back(nick);
    }
    return lines;
}

void takeTurn() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::max(1, std::atoi(argv[i])));
    if (sizes.empty()) sizes = {1000, 10000, 50000};
    HINSTANCE instance = GetModuleHandleW(nullptr);
    selk::program().instance = instance;
    selk::config().clear();
    selk::loadConfiguration(selk::config(), "Z:\\nonexistent\\selk-no-such.cfg", "Selk.exe", "Selk.exe");
    selk::config().at("options.theme").setValue("builtin");
    if (selk::loadStartupSkin(selk::config()) == selk::StartupSkin::unusable) return 1;
    selk::loadSkinResources();
    LoadLibraryW(L"RICHED20.DLL");   // the input line class, registered with the others, needs it
    if (!selk::installControlClasses(instance)) return 1;
    WNDCLASSW wc{};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = instance;
    wc.lpszClassName = L"SelkBenchParent";
    RegisterClassW(&wc);
    HWND parent = CreateWindowExW(0, L"SelkBenchParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 400, 620, nullptr,
                                  nullptr, instance, nullptr);
    ListHost host;
    host.parent = parent;
    for (int members : sizes) {
        auto lines = namesLines(members);
        selk::UserList users;
        users.findOrAdd("bencher");
        selk::WindowListPtr list(selk::WindowList::create({&host, nullptr, nullptr, {}, {}}));
        list->createStatusWindow();
        selk::ChatWindow* window = list->open("#big");
        takeTurn();
        const double start = now();
        double turns = 0;
        selk::NickList& nicks = window->nickList();
        for (const auto& line : lines) {
            if (nicks.complete) window->clearMembers();
            nicks.complete = false;
            for (const std::string& word : line) {
                selk::Membership& member = nicks.add(users.findOrAdd(word));
                member.op = word[0] == '@';
                member.halfOp = word[0] == '%';
                member.voice = word[0] == '+';
                window->memberChanged(member);
            }
            const double turnStart = now();
            takeTurn();
            turns += now() - turnStart;
        }
        nicks.complete = true;
        const double absorbed = now() - start;
        auto* view = static_cast<selk::ListViewWin32*>(window->listBox());
        UpdateWindow(view->window());
        const double shown = now() - start;
        std::printf("members=%d lines=%zu absorbed_ms=%.1f shown_ms=%.1f turns_ms=%.1f rows=%d first=%s last=%s\n", members,
                    lines.size(), absorbed * 1000, shown * 1000, turns * 1000, view->count(), view->text(0).c_str(),
                    view->text(view->count() - 1).c_str());
        std::fflush(stdout);
        window->Release();
    }
    DestroyWindow(parent);
    selk::restoreControlClasses();
    selk::freeSkinResources();
    selk::freeCurrentSkinArchive();
    return 0;
}
