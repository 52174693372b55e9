// The settings dialog from its real templates: the page list in the list's
// order, the page shown first, Apply enabled exactly while a page differs, what
// OK, Apply and Cancel leave in the configuration, and the server list's tree.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "config/config_node.h"
#include "config/config_store.h"
#include "dialog_driver.h"
#include "irc/commands/command_code.h"
#include "irc/commands/command_request.h"
#include "platform/prompts.h"
#include "platform/window_messages.h"
#include "ui/chrome/menu_window.h"
#include "ui/dialogs/settings/settings_dialog.h"
#include "ui/dialogs/settings/settings_page_procs.h"

namespace selk {
namespace {

using namespace selk::test;

constexpr int kPageList = 20532, kApply = 5126;

// The page of the dialog that is shown.
HWND shownPage(HWND dialog) {
    for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        wchar_t name[16];
        GetClassNameW(child, name, 16);
        if (std::wstring(name) == L"#32770" && IsWindowVisible(child)) return child;
    }
    return nullptr;
}

std::vector<std::string> listedCaptions(HWND dialog) {
    HWND list = GetDlgItem(dialog, kPageList);
    std::vector<std::string> captions;
    const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[128] = {};
        SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        captions.emplace_back(text);
    }
    return captions;
}

// Selects the list row with that caption as a click would.
void showPage(HWND dialog, const std::string& caption) {
    const std::vector<std::string> captions = listedCaptions(dialog);
    for (size_t i = 0; i < captions.size(); ++i)
        if (captions[i] == caption) {
            HWND list = GetDlgItem(dialog, kPageList);
            SendMessageW(list, LB_SETCURSEL, i, 0);
            SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(kPageList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
        }
}

void toggle(HWND page, int box) {
    HWND button = GetDlgItem(page, box);
    CheckDlgButton(page, box, IsDlgButtonChecked(page, box) == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED);
    SendMessageW(page, WM_COMMAND, MAKEWPARAM(box, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

void edit(HWND page, int field, const std::string& text) {
    typeText(page, field, text);   // the field reports its change itself
}

class SettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(installPromptClasses());
        readBuiltinDefaults(config());
        config().at("options.theme").setValue("builtin");
        // A server list of the tests' own, one group with one server, whatever the
        // program ships.
        config().removeTop("group");
        config().removeTop("server");
        config().at("group.0").setValue("Selk");
        config().at("server").setValue("0");
        config().at("server.0").setValue("irc.selk.example.org");
        config().at("server.0.group").setValue("0");
        config().at("server.0.addr").setValue("irc.selk.example.org");
        config().at("server.0.port").setValue("6669");
    }
    void TearDown() override { removePromptClasses(); }

    int run(std::vector<PromptStep> steps, int start = 0) {
        return driveDialog(std::move(steps), [&] { return runSettingsDialog(nullptr, start, hooks); });
    }

    SettingsHooks hooks;
};

TEST_F(SettingsDialogTest, ListsTheCaptionsInTheListsOrderAndShowsTheAskedPage) {
    std::vector<std::string> captions;
    HWND firstPage = nullptr;
    EXPECT_EQ(run({[&](HWND d) {
                       captions = listedCaptions(d);
                       firstPage = shownPage(d);
                       EXPECT_FALSE(enabled(d, kApply));
                       EXPECT_NE(GetDlgItem(firstPage, 20536), nullptr) << "the server list page first";
                       click(d, IDCANCEL);
                   }}),
              kAnswerCancel);
    EXPECT_EQ(captions, (std::vector<std::string>{"Скин", "Алиас", "Установки", "Интеграция", "подключение",
                                                  "вести лог-файл", "автоматизация", "идентификация"}));

    config().at("volatile.prevent.подключение").setValue("yes");
    run({[&](HWND d) {
        captions = listedCaptions(d);
        EXPECT_NE(GetDlgItem(shownPage(d), 20483), nullptr) << "identity first when the server list is hidden";
        click(d, IDCANCEL);
    }});
    EXPECT_EQ(captions.size(), 7u);

    run({[&](HWND d) {
             EXPECT_NE(GetDlgItem(shownPage(d), 20528), nullptr) << "the skin page asked for";
             click(d, IDCANCEL);
         }},
        16455);
}

// The arrow keys as a user presses them: each goes to the window that has the
// keyboard and through the dialog's own key handling. Every row they reach shows
// its page (created then, for most) and the list keeps the keyboard, so the next
// key walks on instead of moving between the page's controls.
TEST_F(SettingsDialogTest, ArrowKeysWalkThePageListWhichKeepsTheKeyboard) {
    struct Case {
        std::vector<WPARAM> keys;
        const char* reached;
    };
    // The dialog opens on "подключение", the fifth row; the arrows wrap at the ends.
    const Case cases[] = {
        {{VK_UP}, "Интеграция"},
        {{VK_UP, VK_UP, VK_UP, VK_UP}, "Скин"},
        {{VK_DOWN, VK_DOWN, VK_DOWN}, "идентификация"},
        {{VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN}, "Скин"},
        {{VK_UP, VK_DOWN, VK_RIGHT, VK_LEFT, VK_LEFT}, "Интеграция"},
        // Home, End and the page keys stop at the ends; every row fits in a page.
        {{VK_HOME}, "Скин"},
        {{VK_END}, "идентификация"},
        {{VK_END, VK_DOWN}, "Скин"},
        {{VK_NEXT}, "идентификация"},
        {{VK_NEXT, VK_NEXT}, "идентификация"},
        {{VK_PRIOR}, "Скин"},
    };
    for (const Case& c : cases) {
        std::vector<PromptStep> steps;
        for (WPARAM key : c.keys)
            steps.push_back([key](HWND d) {
                HWND focus = GetFocus();
                EXPECT_EQ(focus, GetDlgItem(d, kPageList)) << "the list has the keyboard before key " << key;
                pressKey(focus ? focus : d, key);
            });
        std::string reached;
        HWND focusAtEnd = nullptr, list = nullptr;
        HWND page = nullptr;
        steps.push_back([&](HWND d) {
            list = GetDlgItem(d, kPageList);
            focusAtEnd = GetFocus();
            const LRESULT row = SendMessageW(list, LB_GETCURSEL, 0, 0);
            const std::vector<std::string> captions = listedCaptions(d);
            if (row >= 0 && static_cast<size_t>(row) < captions.size()) reached = captions[row];
            page = shownPage(d);
            click(d, IDCANCEL);
        });
        run(std::move(steps));
        EXPECT_EQ(reached, c.reached) << "after " << c.keys.size() << " key(s)";
        EXPECT_EQ(focusAtEnd, list) << c.reached;
        EXPECT_NE(page, nullptr) << c.reached;
    }
}

TEST_F(SettingsDialogTest, ApplyFollowsWhetherSomePageDiffers) {
    run({[&](HWND d) { showPage(d, "автоматизация"); },
         [&](HWND d) {
             toggle(shownPage(d), 20488);
             EXPECT_TRUE(enabled(d, kApply));
             toggle(shownPage(d), 20488);
             EXPECT_FALSE(enabled(d, kApply)) << "changed and changed back";
             showPage(d, "идентификация");
         },
         [&](HWND d) {
             const std::string nick = config().value("irc.nick.0");
             edit(shownPage(d), 20483, "SOMEONE");
             EXPECT_TRUE(enabled(d, kApply));
             config().at("irc.nick.0").setValue("someone");
             edit(shownPage(d), 20483, "x");
             edit(shownPage(d), 20483, "SOMEONE");
             EXPECT_FALSE(enabled(d, kApply)) << "only the letter case differs";
             config().at("irc.nick.0").setValue(nick);
             click(d, IDCANCEL);
         }});
}

TEST_F(SettingsDialogTest, OkAppliesShownPagesApplyStaysCancelDropsTheRest) {
    config().at("options.joinoninvite").setValue("no");
    config().at("logging.extension").setValue(".txt");
    const std::string nick = "\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F";   // Cyrillic, stored as UTF-8
    run({[&](HWND d) { showPage(d, "автоматизация"); },
         [&](HWND d) {
             toggle(shownPage(d), 20488);
             click(d, kApply);
         },
         [&](HWND d) {
             EXPECT_EQ(config().value("options.joinoninvite"), "yes");
             EXPECT_FALSE(enabled(d, kApply));
             showPage(d, "идентификация");
         },
         [&](HWND d) {
             edit(shownPage(d), 20483, nick);
             click(d, IDCANCEL);
         }});
    EXPECT_EQ(config().value("options.joinoninvite"), "yes") << "what Apply wrote stays";
    EXPECT_NE(config().value("irc.nick.0"), nick) << "Cancel dropped the rest";

    run({[&](HWND d) { showPage(d, "идентификация"); },
         [&](HWND d) {
             edit(shownPage(d), 20483, nick);
             toggle(shownPage(d), 20546);
             EXPECT_FALSE(enabled(shownPage(d), 20481)) << "personal fields follow their box";
             click(d, IDOK);
         }});
    EXPECT_EQ(config().value("irc.nick.0"), nick);
    EXPECT_EQ(config().value("options.finger"), "no");
    EXPECT_EQ(config().value("logging.extension"), ".txt") << "a page never shown is not applied";
}

TEST_F(SettingsDialogTest, ServerListShowsTheCopyAndAppliesItOnlyWithOk) {
    size_t groups = 0, servers = 0;
    run({[&](HWND d) {
        HWND tree = GetDlgItem(shownPage(d), 20536);
        for (HTREEITEM g = TreeView_GetRoot(tree); g; g = TreeView_GetNextSibling(tree, g)) {
            ++groups;
            for (HTREEITEM s = TreeView_GetChild(tree, g); s; s = TreeView_GetNextSibling(tree, s)) ++servers;
        }
        config().at("volatile.group.0").setValue("renamed");
        click(d, IDCANCEL);
    }});
    EXPECT_EQ(groups, 1u);
    EXPECT_EQ(servers, 1u);
    EXPECT_EQ(config().value("group.0"), "Selk") << "Cancel leaves the list";
    run({[&](HWND d) {
        config().at("volatile.group.0").setValue("renamed");
        click(d, IDOK);
    }});
    EXPECT_EQ(config().value("group.0"), "renamed");
}

// An entry of the server list's menus as the menu window posts it to the
// dialog, which owns the menu: a request the receiver releases.
void choose(HWND dialog, const char* code, int number) {
    PostMessageW(dialog, kCommandMessage, 0, reinterpret_cast<LPARAM>(CommandRequest::create(packCode(code), number)));
}

HTREEITEM treeEntry(HWND tree, const std::string& text) {
    for (HTREEITEM g = TreeView_GetRoot(tree); g; g = TreeView_GetNextSibling(tree, g))
        for (HTREEITEM item = g; item; item = item == g ? TreeView_GetChild(tree, g) : TreeView_GetNextSibling(tree, item)) {
            wchar_t label[128] = {};
            TVITEMW entry{};
            entry.mask = TVIF_TEXT;
            entry.hItem = item;
            entry.pszText = label;
            entry.cchTextMax = 128;
            TreeView_GetItem(tree, &entry);
            if (utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(label))) == text) return item;
        }
    return nullptr;
}

// The menu entries that need no prompt, and the group's rename in place ended
// by Enter (kept) or Escape (dropped): what each leaves in the working copy, and
// that only OK copies it over the list.
TEST_F(SettingsDialogTest, ServerMenuEntriesAndRenamingInPlaceChangeTheWorkingCopy) {
    config().at("server.1").setValue("second.example.org");
    config().at("server.1.group").setValue("0");
    config().at("server.1.addr").setValue("second.example.org");
    config().at("server.1.port").setValue("6667");
    struct Case {
        const char* name;
        std::function<void(HWND dialog, HWND tree)> act;
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"activate the selected server",
         [](HWND d, HWND tree) {
             TreeView_SelectItem(tree, treeEntry(tree, "second.example.org"));
             choose(d, "XCSE", 1);
         },
         "volatile.server", "1"},
        {"new group, its name edited at once",
         [](HWND d, HWND) { choose(d, "XCGA", 0); }, "volatile.group.1", "новая группа"},
        {"rename ended by Enter",
         [](HWND d, HWND tree) {
             TreeView_SelectItem(tree, treeEntry(tree, "Selk"));
             choose(d, "XCGR", 0);
         },
         "volatile.group.0", "Renamed"},
        {"rename ended by Escape",
         [](HWND d, HWND tree) {
             TreeView_SelectItem(tree, treeEntry(tree, "Selk"));
             choose(d, "XCGR", 0);
         },
         "volatile.group.0", "Selk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string working;
        bool applyEnabled = false, editing = false;
        const bool escape = std::string(c.name).find("Escape") != std::string::npos;
        run({[&](HWND d) { c.act(d, GetDlgItem(shownPage(d), 20536)); },
             [&](HWND d) {
                 HWND edit = TreeView_GetEditControl(GetDlgItem(shownPage(d), 20536));
                 editing = edit != nullptr;
                 if (!edit) return;
                 if (std::string(c.key) == "volatile.group.0") SetWindowTextW(edit, L"Renamed");
                 pressKey(edit, escape ? VK_ESCAPE : VK_RETURN);
             },
             [&](HWND d) {
                 EXPECT_EQ(TreeView_GetEditControl(GetDlgItem(shownPage(d), 20536)), nullptr) << "the edit ended";
                 working = config().value(c.key);
                 applyEnabled = enabled(d, kApply);
                 click(d, IDCANCEL);
             }});
        EXPECT_EQ(working, c.expected);
        EXPECT_EQ(applyEnabled, !escape) << "Apply follows a change";
        EXPECT_EQ(editing, std::string(c.name) != "activate the selected server") << "a label edit ran";
        EXPECT_EQ(config().value("server"), "0") << "Cancel leaves the list";
        EXPECT_EQ(config().value("group.0"), "Selk");
        EXPECT_EQ(config().find("group.1"), nullptr);
    }
}

// A right click as the user gives it: the pointer at the point of the tree, then
// the button, which the tree takes with its own drag detection.
void rightClick(HWND tree, POINT at) {
    POINT screen = at;
    ClientToScreen(tree, &screen);
    SetCursorPos(screen.x, screen.y);
    PostMessageW(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
    PostMessageW(tree, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

POINT middleOf(HWND tree, HTREEITEM item) {
    RECT r{};
    TreeView_GetItemRect(tree, item, &r, TRUE);
    return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

// Low in the tree, under every entry.
POINT besideTheEntries(HWND tree) {
    RECT r{};
    GetClientRect(tree, &r);
    return {r.left + 30, r.bottom - 8};
}

struct ShownMenu {
    int id = 0;
    std::vector<std::string> codes;
    std::vector<int> numbers;
};

// The popup menu on screen, closed after reading it as Escape closes it.
ShownMenu takeShownMenu() {
    ShownMenu shown;
    HWND window = shownWindowOfClass(L"WCMENU");
    MenuWindow* menu = window ? menuWindowOf(window) : nullptr;
    if (!menu) return shown;
    shown.id = menu->menuId;
    for (const MenuEntry& entry : menu->entries) {
        shown.codes.emplace_back(entry.command ? entry.command->codeText() : "");
        shown.numbers.push_back(entry.command ? entry.command->number() : -2);
    }
    PostMessageW(window, WM_KEYDOWN, VK_ESCAPE, 1);
    return shown;
}

// The dialog of this thread with that caption (the editor over the settings): made
// and filled while the chosen entry is handled, shown once its loop is first idle.
HWND dialogTitled(const std::string& caption) {
    struct Search {
        std::string caption;
        HWND found = nullptr;
    } search{caption};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM out) -> BOOL {
            auto* s = reinterpret_cast<Search*>(out);
            if (windowText(window) != s->caption) return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::vector<std::string> treeTexts(HWND tree) {
    std::vector<std::string> texts;
    for (HTREEITEM g = TreeView_GetRoot(tree); g; g = TreeView_GetNextSibling(tree, g))
        for (HTREEITEM item = g; item; item = item == g ? TreeView_GetChild(tree, g) : TreeView_GetNextSibling(tree, item)) {
            wchar_t label[128] = {};
            TVITEMW entry{};
            entry.mask = TVIF_TEXT | TVIF_STATE;
            entry.stateMask = TVIS_BOLD;
            entry.hItem = item;
            entry.pszText = label;
            entry.cchTextMax = 128;
            TreeView_GetItem(tree, &entry);
            texts.push_back(std::string(item == g ? "" : "  ") +
                            utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(label))) +
                            (entry.state & TVIS_BOLD ? " (bold)" : ""));
        }
    return texts;
}

class ServerListMenusTest : public SettingsDialogTest {
protected:
    void SetUp() override {
        SettingsDialogTest::SetUp();
        registerMenuClass(GetModuleHandleW(nullptr));
        buildMenuFonts();
        start.assign(config());
    }
    void TearDown() override {
        freeMenuFonts();
        SettingsDialogTest::TearDown();
    }
    // The configuration as the test began, with the list or without it.
    void startOver(bool empty) {
        config().assign(start);
        if (!empty) return;
        config().removeTop("server");
        config().removeTop("group");
    }
    ConfigTree start;
};

// Where the right click lands decides the menu: a server's, a group's, or beside
// the entries the group menu's "new" entries alone, which also fill an empty list.
TEST_F(ServerListMenusTest, ARightClickOpensTheMenuOfWhatItLandsOn) {
    struct Case {
        const char* name;
        bool empty;
        const char* entry;   // the label clicked, nullptr beside the entries
        int menu;
        std::vector<std::string> codes;
        int newServerGroup;   // the number of XCAD: the group a new server goes into
    };
    const Case cases[] = {
        {"beside the entries of an empty list", true, nullptr, 3003, {"XCGA", "XCAD"}, -1},
        {"beside the entries", false, nullptr, 3003, {"XCGA", "XCAD"}, 0},
        {"on a server", false, "irc.selk.example.org", 3001, {"XCSE", "XCAD", "XCDX", "XCDE", "XCCO"}, 0},
        {"on a group", false, "Selk", 3003, {"XCGA", "XCAD", "XCGD", "XCGR"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver(c.empty);
        ShownMenu shown;
        run({[&](HWND d) {
                 HWND tree = GetDlgItem(shownPage(d), 20536);
                 HTREEITEM item = c.entry ? treeEntry(tree, c.entry) : nullptr;
                 ASSERT_EQ(item != nullptr, c.entry != nullptr);
                 rightClick(tree, item ? middleOf(tree, item) : besideTheEntries(tree));
             },
             [&](HWND) { shown = takeShownMenu(); },
             [&](HWND d) {
                 EXPECT_EQ(shownWindowOfClass(L"WCMENU"), nullptr) << "Escape closed the menu";
                 click(d, IDCANCEL);
             }});
        EXPECT_EQ(shown.id, c.menu);
        EXPECT_EQ(shown.codes, c.codes);
        for (size_t i = 0; i < shown.codes.size(); ++i)
            if (shown.codes[i] == "XCAD") { EXPECT_EQ(shown.numbers[i], c.newServerGroup); }
    }
}

// The menu key or Shift+F10 in the tree (a context-menu request without a point)
// opens the menu of the selected entry under its label; with nothing selected,
// the group menu's "new" entries.
TEST_F(ServerListMenusTest, TheMenuKeyOpensTheMenuOfTheSelectedEntryUnderIt) {
    struct Case {
        const char* name;
        bool empty;
        const char* selected;   // nullptr: no selection
        int menu;
        std::vector<std::string> codes;
        bool shiftF10;   // the keys themselves, else the request they make
    };
    const Case cases[] = {
        {"a server", false, "irc.selk.example.org", 3001, {"XCSE", "XCAD", "XCDX", "XCDE", "XCCO"}, false},
        {"a group", false, "Selk", 3003, {"XCGA", "XCAD", "XCGD", "XCGR"}, false},
        {"an empty list", true, nullptr, 3003, {"XCGA", "XCAD"}, false},
        {"a server, Shift+F10", false, "irc.selk.example.org", 3001, {"XCSE", "XCAD", "XCDX", "XCDE", "XCCO"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver(c.empty);
        ShownMenu shown;
        POINT label{}, menuAt{-1, -1};
        run({[&](HWND d) {
                 HWND tree = GetDlgItem(shownPage(d), 20536);
                 HTREEITEM item = c.selected ? treeEntry(tree, c.selected) : nullptr;
                 ASSERT_EQ(item != nullptr, c.selected != nullptr);
                 TreeView_SelectItem(tree, item);
                 RECT r{};
                 if (item) TreeView_GetItemRect(tree, item, &r, TRUE);
                 label = {r.left, r.bottom};
                 ClientToScreen(tree, &label);
                 // What the system sends the focused tree for the menu key or
                 // Shift+F10; the tree hands it to its page.
                 SetFocus(tree);
                 if (c.shiftF10) {
                     BYTE state[256] = {};
                     GetKeyboardState(state);
                     state[VK_SHIFT] = 0x80;
                     SetKeyboardState(state);
                     SendMessageW(tree, WM_SYSKEYDOWN, VK_F10, 1);
                     state[VK_SHIFT] = 0;
                     SetKeyboardState(state);
                 } else {
                     PostMessageW(tree, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), MAKELPARAM(-1, -1));
                 }
             },
             [&](HWND) {
                 if (HWND menu = shownWindowOfClass(L"WCMENU")) {
                     RECT r{};
                     GetWindowRect(menu, &r);
                     menuAt = {r.left, r.top};
                 }
                 shown = takeShownMenu();
             },
             [&](HWND d) { click(d, IDCANCEL); }});
        EXPECT_EQ(shown.id, c.menu);
        EXPECT_EQ(shown.codes, c.codes);
        EXPECT_EQ(menuAt.x, label.x) << "under the selected label";
        EXPECT_EQ(menuAt.y, label.y);
    }
}

// An empty list filled from the menu beside the entries: "Новый сервер..." opens
// the editor for a server in a group made for it; OK shows both, the server
// current, and the settings dialog's OK stores them. Cancel in the editor leaves
// the list empty and the dialog unchanged.
TEST_F(ServerListMenusTest, AnEmptyListTakesANewServerFromTheMenuBesideTheEntries) {
    struct Case {
        int editorAnswer;
        std::vector<std::string> tree;
        bool applyEnabled;
    };
    const Case cases[] = {
        {IDOK, {"новая группа (bold)", "  new.example.org (bold)"}, true},
        {IDCANCEL, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editorAnswer == IDOK ? "OK" : "Cancel");
        startOver(true);
        std::vector<std::string> shownTree{"not read"};
        bool editorShown = false, applyEnabled = false;
        ShownMenu newServerEntry;
        run({[&](HWND d) {
                 HWND tree = GetDlgItem(shownPage(d), 20536);
                 rightClick(tree, besideTheEntries(tree));
             },
             [&](HWND) { newServerEntry = takeShownMenu(); },
             [&](HWND d) {
                 // The entry's own request, once the menu is gone as after a click on it.
                 for (size_t i = 0; i < newServerEntry.codes.size(); ++i)
                     if (newServerEntry.codes[i] == "XCAD") choose(d, "XCAD", newServerEntry.numbers[i]);
             },
             [&](HWND) {
                 HWND editor = dialogTitled("Установки новый сервер");
                 editorShown = editor != nullptr;
                 if (!editor) return;
                 typeText(editor, 20537, "new.example.org");
                 typeText(editor, 20540, "new.example.org");
                 click(editor, c.editorAnswer);
             },
             [&](HWND d) {
                 if (dialogTitled("Установки новый сервер")) return;
                 shownTree = treeTexts(GetDlgItem(shownPage(d), 20536));
                 applyEnabled = enabled(d, kApply);
                 click(d, IDOK);
             }});
        EXPECT_TRUE(editorShown);
        EXPECT_EQ(shownTree, c.tree);
        EXPECT_EQ(applyEnabled, c.applyEnabled);
        if (c.editorAnswer == IDOK) {
            EXPECT_EQ(config().value("group.0"), "новая группа");
            EXPECT_EQ(config().value("server"), "1");
            EXPECT_EQ(config().value("server.1"), "new.example.org");
            EXPECT_EQ(config().value("server.1.addr"), "new.example.org");
            EXPECT_EQ(config().value("server.1.group"), "0");
        } else {
            EXPECT_EQ(config().find("group.0"), nullptr);
            EXPECT_EQ(config().find("server.1"), nullptr);
        }
    }
}

// The skin page lists the built-in skin and every skin file beside the program,
// the one in use selected, and shows what the selected skin says of itself.
TEST_F(SettingsDialogTest, SkinPageListsTheSkinsAndShowsTheSelectedOnesInformation) {
    struct Case {
        const char* theme;
        const char* shown;
        const char* description;   // a part of it
    };
    const Case cases[] = {
        {"builtin", "<Default theme>", ""},
        {"Selk.osk", "Selk", "Selk"},
        {"Selk Dark.osk", "Selk Dark", "Selk Dark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.theme);
        config().at("options.theme").setValue(c.theme);
        std::vector<std::string> listed;
        std::string selected, description, author;
        bool applyAfterChange = false;
        run({[&](HWND d) { showPage(d, "Скин"); },
             [&](HWND d) {
                 HWND page = shownPage(d);
                 HWND box = GetDlgItem(page, 20528);
                 const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
                 for (LRESULT i = 0; i < count; ++i) {
                     wchar_t text[128] = {};
                     SendMessageW(box, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                     listed.push_back(utf16ToUtf8(std::u16string_view(reinterpret_cast<const char16_t*>(text))));
                 }
                 const LRESULT current = SendMessageW(box, CB_GETCURSEL, 0, 0);
                 if (current >= 0 && current < count) selected = listed[current];
                 description = itemText(page, 20541);
                 author = itemText(page, 20570);
                 // Another skin chosen: the page differs.
                 SendMessageW(box, CB_SETCURSEL, current == 0 ? 1 : 0, 0);
                 SendMessageW(page, WM_COMMAND, MAKEWPARAM(20528, CBN_SELCHANGE), reinterpret_cast<LPARAM>(box));
                 applyAfterChange = enabled(d, kApply);
                 click(d, IDCANCEL);
             }});
        // The skin files in the order the folder lists them.
        ASSERT_EQ(listed.size(), 3u);
        EXPECT_EQ(listed[0], "<Default theme>");
        EXPECT_EQ(std::set<std::string>(listed.begin() + 1, listed.end()),
                  (std::set<std::string>{"Selk", "Selk Dark"}));
        EXPECT_EQ(selected, c.shown);
        EXPECT_NE(description.find(c.description), std::string::npos) << description;
        EXPECT_TRUE(applyAfterChange);
        EXPECT_EQ(config().value("options.theme"), c.theme) << "Cancel keeps the skin";
    }
}

// The server editor's TLS box: at opening what the connection decides for the
// entry (the tls key, or without one the port 6697); while the entry has no key
// and the user has not set the box it follows the port typed; OK stores "yes" or
// "no", Cancel nothing.
TEST_F(SettingsDialogTest, ServerEditorTlsBoxShowsTheLinkAndStoresYesOrNo) {
    constexpr int kTlsBox = 20582, kPort = 20538;
    struct Case {
        const char* name;
        const char* tls;    // nullptr: no key
        const char* port;
        bool shown;         // at opening
        const char* typed;  // a port typed, nullptr: none
        bool clicked;       // the box clicked (before the port is typed)
        int button;
        const char* stored; // nullptr: no key afterwards
    };
    const Case cases[] = {
        {"no key, TLS port", nullptr, "6697", true, nullptr, false, IDOK, "yes"},
        {"no key, plain port", nullptr, "6667", false, nullptr, false, IDOK, "no"},
        {"yes on a plain port", "yes", "6667", true, nullptr, false, IDOK, "yes"},
        {"no on the TLS port", "NO", "6697", false, nullptr, false, IDOK, "no"},
        {"ticked", nullptr, "6667", false, nullptr, true, IDOK, "yes"},
        {"cleared", "yes", "6697", true, nullptr, true, IDOK, "no"},
        {"no key: follows the port typed", nullptr, "6667", false, "6697", false, IDOK, "yes"},
        {"no key: follows the port typed away", nullptr, "6697", true, "7000", false, IDOK, "no"},
        {"set by the user: the port typed leaves it", nullptr, "6697", true, "6697", true, IDOK, "no"},
        {"a key: the port typed leaves it", "no", "6667", false, "6697", false, IDOK, "no"},
        {"Cancel stores nothing", nullptr, "6667", false, nullptr, true, IDCANCEL, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        config().at("volatile.group.0").setValue("Selk");
        config().at("volatile.server.3").setValue("tls.example.org");
        config().at("volatile.server.3.group").setValue("0");
        config().at("volatile.server.3.addr").setValue("tls.example.org");
        config().at("volatile.server.3.port").setValue(c.port);
        config().at("volatile.server.3").removeChild("tls");
        if (c.tls) config().at("volatile.server.3.tls").setValue(c.tls);
        bool shown = false, beforeOk = false;
        const int answer = driveDialog({[&](HWND d) {
                                            shown = IsDlgButtonChecked(d, kTlsBox) == BST_CHECKED;
                                            if (c.clicked) toggle(d, kTlsBox);
                                            if (c.typed) edit(d, kPort, c.typed);
                                        },
                                        [&](HWND d) {
                                            beforeOk = IsDlgButtonChecked(d, kTlsBox) == BST_CHECKED;
                                            click(d, c.button);
                                        }},
                                       [] { return openServerEditor(nullptr, 3); });
        EXPECT_EQ(answer, c.button == IDOK ? kAnswerOk : kAnswerCancel);
        EXPECT_EQ(shown, c.shown);
        const ConfigNode* stored = config().find("volatile.server.3.tls");
        if (c.stored) {
            ASSERT_NE(stored, nullptr);
            EXPECT_EQ(stored->value(), c.stored);
            EXPECT_EQ(beforeOk, std::string(c.stored) == "yes") << "the box showed what is stored";
        } else {
            EXPECT_EQ(stored, nullptr);
        }
        if (c.typed && c.button == IDOK) { EXPECT_EQ(config().value("volatile.server.3.port"), c.typed); }
    }
}

}  // namespace
}  // namespace selk
