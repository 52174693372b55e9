// The favourites organiser from its template, driven inside its modal loop:
// the sorted list, add, delete and rename, Apply, OK and Cancel during a rename.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "dialog_driver.h"
#include "irc/commands/command_code.h"
#include "irc/commands/command_request.h"
#include "platform/prompts.h"
#include "platform/window_messages.h"
#include "ui/chrome/menu_window.h"
#include "ui/dialogs/win32_prompts.h"

namespace selk {
namespace {

using namespace selk::test;

// Drives the favourites dialog in its modal loop and compares the entries its tree shows with the
// channels kept in the configuration. Before each test the same three channels and the join option
// are stored, so no test depends on another's result. The steps given to driveDialog run in order,
// and what one step posts or starts is read in a later one. The tree and the configuration may
// differ until Apply or OK stores the edits, so tests read both: the tree during the steps, the
// configuration after the dialog has returned.
constexpr int kTree = 20535;

// Walks the root items in display order, so the result also shows how the tree is sorted. Child
// items are not visited.
std::vector<std::string> treeEntries(HWND dialog) {
    HWND tree = GetDlgItem(dialog, kTree);
    std::vector<std::string> entries;
    for (HTREEITEM item = TreeView_GetRoot(tree); item; item = TreeView_GetNextSibling(tree, item)) {
        wchar_t text[256] = {};
        TVITEMW entry{};
        entry.mask = TVIF_TEXT;
        entry.hItem = item;
        entry.pszText = text;
        // The limit counts the terminating zero, so at most 255 UTF-16 units of a label are
        // compared.
        entry.cchTextMax = 256;
        TreeView_GetItem(tree, &entry);
        entries.push_back(utf16ToUtf8(reinterpret_cast<const char16_t*>(text)));
    }
    return entries;
}

// The index counts from zero in displayed order: with 2 the loop moves on twice and stops at the
// third entry. An index past the end leaves item null, which clears the selection.
void selectEntry(HWND dialog, size_t index) {
    HWND tree = GetDlgItem(dialog, kTree);
    HTREEITEM item = TreeView_GetRoot(tree);
    while (item && index--) item = TreeView_GetNextSibling(tree, item);
    TreeView_SelectItem(tree, item);
}

// Returns the values in stored order without sorting, so a test can tell a rewritten list from an
// untouched one. A missing irc.channel node gives an empty list.
std::vector<std::string> storedChannels() {
    std::vector<std::string> channels;
    if (const ConfigNode* node = config().find("irc.channel"))
        for (size_t i = 0; i < node->count(); ++i) channels.push_back(node->item(i).value());
    return channels;
}

class PromptFavouritesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(installPromptClasses()); }
    static void TearDownTestSuite() { removePromptClasses(); }
    void SetUp() override {
        // The old list goes first, since a test may have stored more entries. After one that
        // stored five, writing items 0 to 2 alone would leave 3 and 4 behind.
        config().at("irc").removeChild("channel");
        // This order differs from the sorted "#a", "#b key", "#selk", so a list that was saved
        // again can be told from one left alone.
        config().at("irc.channel.0").setValue("#selk");
        config().at("irc.channel.1").setValue("#b key");
        config().at("irc.channel.2").setValue("#a");
        config().at("options.joinonconnect").setValue("yes");
    }
    Win32Prompts prompts;
};

TEST_F(PromptFavouritesTest, OpensSortedAndApplyStoresTwoNewEntriesRenumbered) {
    std::vector<std::string> shown, afterAdding;
    // The starting values are the opposite of the expected ones, so a skipped step shows up as a
    // failure.
    bool checked = false, applyAtOpening = true, applyAfterAdding = false, applyAfterApplying = true;
    std::string checkText, caption;
    const int answer = driveDialog(
        {[&](HWND d) {
             caption = windowText(d);
             shown = treeEntries(d);
             checked = IsDlgButtonChecked(d, 20500) == BST_CHECKED;
             checkText = itemText(d, 20500);
             applyAtOpening = enabled(d, 5126);
             click(d, 5123);
             // The second add gives another "#new" beside the first: equal names are neither
             // merged nor refused.
             click(d, 5123);
         },
         [&](HWND d) {
             afterAdding = treeEntries(d);
             applyAfterAdding = enabled(d, 5126);
             click(d, 5126);
         },
         [&](HWND d) {
             applyAfterApplying = enabled(d, 5126);
             click(d, IDCANCEL);
         }},
        [this] { return prompts.run(kFavouritesDialog); });
    EXPECT_EQ(answer, kAnswerCancel);
    EXPECT_EQ(caption, "упорядочить избранное");
    EXPECT_EQ(shown, (std::vector<std::string>{"#a", "#b key", "#selk"}));
    EXPECT_TRUE(checked);
    EXPECT_EQ(checkText, "входить на каналы из папки избранное при соединении");
    // Apply is off while there is nothing to store, comes on with the first change and goes off
    // again once applied.
    EXPECT_FALSE(applyAtOpening);
    EXPECT_EQ(afterAdding, (std::vector<std::string>{"#a", "#b key", "#new", "#new", "#selk"}));
    EXPECT_TRUE(applyAfterAdding);
    EXPECT_FALSE(applyAfterApplying);
    // Cancel after Apply keeps what Apply stored.
    EXPECT_EQ(storedChannels(), (std::vector<std::string>{"#a", "#b key", "#new", "#new", "#selk"}));
}

TEST_F(PromptFavouritesTest, DeleteNeedsASelectionAndOkStores) {
    bool deleteUnselected = true, deleteSelected = false;
    const int answer = driveDialog({[&](HWND d) {
                                       // Clearing the selection explicitly makes the check
                                       // independent of what the dialog selects on opening.
                                       TreeView_SelectItem(GetDlgItem(d, kTree), nullptr);
                                       deleteUnselected = enabled(d, 5122);
                                       // Index 1 in the sorted tree is "#b key", so "#a" and
                                       // "#selk" remain to be stored.
                                       selectEntry(d, 1);
                                       deleteSelected = enabled(d, 5122);
                                       click(d, 5122);
                                       // CheckDlgButton sends the dialog no click notification, so
                                       // the "no" stored below has to come from the box's state
                                       // when OK is handled.
                                       CheckDlgButton(d, 20500, BST_UNCHECKED);
                                       click(d, IDOK);
                                   }},
                                   [this] { return prompts.run(kFavouritesDialog); });
    EXPECT_EQ(answer, kAnswerOk);
    EXPECT_FALSE(deleteUnselected);
    EXPECT_TRUE(deleteSelected);
    EXPECT_EQ(storedChannels(), (std::vector<std::string>{"#a", "#selk"}));
    EXPECT_EQ(config().value("options.joinonconnect"), "no");
}

TEST_F(PromptFavouritesTest, CancelDropsEverythingSinceOpening) {
    const int answer = driveDialog({[&](HWND d) {
                                       click(d, 5123);
                                       click(d, 20500);
                                       // This fixes the box as unchecked whatever state the click
                                       // left it in, so the option differs from the stored "yes"
                                       // when Escape arrives.
                                       CheckDlgButton(d, 20500, BST_UNCHECKED);
                                       pressKey(GetDlgItem(d, kTree), VK_ESCAPE);
                                   }},
                                   [this] { return prompts.run(kFavouritesDialog); });
    EXPECT_EQ(answer, kAnswerCancel);
    // The unsorted order is the proof here: a save would have written "#a" first, even without the
    // new entry.
    EXPECT_EQ(storedChannels(), (std::vector<std::string>{"#selk", "#b key", "#a"}));
    EXPECT_EQ(config().value("options.joinonconnect"), "yes");
}

// While a label is being edited, OK and Cancel go to the edit and not to the dialog. The steps
// rename "#a" to "#zz", drop a second rename, try an empty name and only then close with OK.
TEST_F(PromptFavouritesTest, OkAndCancelDuringARenameOnlyEndIt) {
    std::vector<std::string> kept, dropped;
    bool editorDuringRename = false, emptyRefused = false;
    const int answer = driveDialog(
        {[&](HWND d) {
             selectEntry(d, 0);
             click(d, 5127);
         },
         [&](HWND d) {
             // The tree has an edit control only during a rename, so each step asks for it again
             // and keeps no handle.
             HWND edit = TreeView_GetEditControl(GetDlgItem(d, kTree));
             editorDuringRename = edit != nullptr;
             SetWindowTextW(edit, L"#zz");
             click(d, IDOK);   // ends the rename, keeps "#zz", the dialog stays
         },
         [&](HWND d) {
             kept = treeEntries(d);
             // The renamed entry has moved to the end, so index 0 is now "#b key".
             selectEntry(d, 0);
             click(d, 5127);
         },
         [&](HWND d) {
             SetWindowTextW(TreeView_GetEditControl(GetDlgItem(d, kTree)), L"#dropped");
             click(d, IDCANCEL);   // ends the rename, drops the text
         },
         [&](HWND d) {
             dropped = treeEntries(d);
             selectEntry(d, 0);
             // F2 starts a rename from the tree itself, so the tree takes the focus first.
             SetFocus(GetDlgItem(d, kTree));
             pressKey(GetDlgItem(d, kTree), VK_F2);
         },
         [&](HWND d) {
             SetWindowTextW(TreeView_GetEditControl(GetDlgItem(d, kTree)), L"");
             click(d, IDOK);
         },
         [&](HWND d) {
             // "#b key" was the entry being emptied, and it has to be back under its old name.
             emptyRefused = treeEntries(d) == std::vector<std::string>{"#b key", "#selk", "#zz"};
             // No rename is open now, so the same button closes the dialog and stores the list.
             click(d, IDOK);
         }},
        [this] { return prompts.run(kFavouritesDialog); });
    EXPECT_EQ(answer, kAnswerOk);
    EXPECT_TRUE(editorDuringRename);
    EXPECT_EQ(kept, (std::vector<std::string>{"#b key", "#selk", "#zz"})) << "renamed and sorted again";
    EXPECT_EQ(dropped, kept);
    EXPECT_TRUE(emptyRefused) << "an empty name keeps the old one";
    EXPECT_EQ(storedChannels(), (std::vector<std::string>{"#b key", "#selk", "#zz"}));
}

// Index 2 is "#selk". Renamed to "#0first" it sorts to the top, since "0" comes before "a", which
// makes "#a" index 1 for the rename that Escape drops.
TEST_F(PromptFavouritesTest, EnterAndEscapeEndARenameWithoutClosingTheDialog) {
    std::vector<std::string> afterEnter, afterEscape;
    const int answer = driveDialog(
        {[](HWND d) {
             selectEntry(d, 2);
             SetFocus(GetDlgItem(d, kTree));
             pressKey(GetDlgItem(d, kTree), VK_F2);
         },
         [](HWND d) {
             SetWindowTextW(TreeView_GetEditControl(GetDlgItem(d, kTree)), L"#0first");
             // The key goes to the label's edit control. A dialog normally takes Enter as OK and
             // Escape as Cancel, so a key that got through would end the dialog before the later
             // steps.
             pressKey(TreeView_GetEditControl(GetDlgItem(d, kTree)), VK_RETURN);
         },
         [&](HWND d) {
             afterEnter = treeEntries(d);
             selectEntry(d, 1);
             SetFocus(GetDlgItem(d, kTree));
             pressKey(GetDlgItem(d, kTree), VK_F2);
         },
         [](HWND d) {
             SetWindowTextW(TreeView_GetEditControl(GetDlgItem(d, kTree)), L"#dropped");
             pressKey(TreeView_GetEditControl(GetDlgItem(d, kTree)), VK_ESCAPE);
         },
         [&](HWND d) {
             afterEscape = treeEntries(d);
             click(d, IDOK);
         }},
        [this] { return prompts.run(kFavouritesDialog); });
    EXPECT_EQ(answer, kAnswerOk);
    EXPECT_EQ(afterEnter, (std::vector<std::string>{"#0first", "#a", "#b key"}));
    EXPECT_EQ(afterEscape, afterEnter);
    EXPECT_EQ(storedChannels(), afterEnter);
}

// Null means that no menu is on screen. The tests use this both to find the popup and to confirm
// that it has gone.
HWND shownMenu() { return shownWindowOfClass(L"WCMENU"); }

TEST_F(PromptFavouritesTest, ARightClickSelectsTheEntryAndShowsItsMenu) {
    // The popup needs its window class and fonts before the dialog can show it. The fonts are
    // freed only after the dialog has returned.
    registerMenuClass(GetModuleHandleW(nullptr));
    buildMenuFonts();
    std::vector<std::string> selected;
    int rows = -1;
    bool menuGone = false;
    driveDialog({[](HWND d) {
                     HWND tree = GetDlgItem(d, kTree);
                     HTREEITEM second = TreeView_GetNextSibling(tree, TreeView_GetRoot(tree));
                     RECT r{};
                     // TRUE asks for the rectangle of the text alone, so its centre lies on the
                     // label and not on the empty part of the row.
                     TreeView_GetItemRect(tree, second, &r, TRUE);
                     POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
                     POINT screen = at;
                     ClientToScreen(tree, &screen);
                     // The messages below carry client coordinates while the cursor uses screen
                     // ones. Both name the same point, so code that reads either finds the second
                     // entry.
                     SetCursorPos(screen.x, screen.y);
                     // Both messages are posted, so the step returns first and the release is
                     // already queued when the tree handles the press.
                     PostMessageW(tree, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(at.x, at.y));
                     PostMessageW(tree, WM_RBUTTONUP, 0, MAKELPARAM(at.x, at.y));
                 },
                 [&](HWND d) {
                     HWND tree = GetDlgItem(d, kTree);
                     wchar_t text[64] = {};
                     TVITEMW item{};
                     item.mask = TVIF_TEXT;
                     item.hItem = TreeView_GetSelection(tree);
                     item.pszText = text;
                     item.cchTextMax = 64;
                     TreeView_GetItem(tree, &item);
                     selected.push_back(utf16ToUtf8(reinterpret_cast<const char16_t*>(text)));
                     HWND menu = shownMenu();
                     // With no menu shown rows stays at -1, which no real row count can equal.
                     if (MenuWindow* m = menu ? menuWindowOf(menu) : nullptr) rows = m->count();
                     // The menu is closed by its own Escape, and the next step checks that it has
                     // gone before it cancels the dialog.
                     if (menu) PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 1);
                 },
                 [&](HWND d) {
                     menuGone = shownMenu() == nullptr;
                     click(d, IDCANCEL);
                 }},
                [this] { return prompts.run(kFavouritesDialog); });
    freeMenuFonts();
    EXPECT_EQ(selected, (std::vector<std::string>{"#b key"}));
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(menuGone);
}

// The menu key or Shift+F10 in the tree (a context-menu request without a point):
// the entry menu of the selected entry, under its label; nothing without one.
TEST_F(PromptFavouritesTest, TheMenuKeyOpensTheSelectedEntrysMenuUnderIt) {
    registerMenuClass(GetModuleHandleW(nullptr));
    buildMenuFonts();
    // The dialog is run twice, with and without a selected entry. The second run expects no menu,
    // so rows keeps its -1.
    for (bool selection : {true, false}) {
        SCOPED_TRACE(selection ? "an entry selected" : "none selected");
        int rows = -1;
        POINT label{}, menuAt{-1, -1};
        driveDialog({[&](HWND d) {
                         HWND tree = GetDlgItem(d, kTree);
                         HTREEITEM second = TreeView_GetNextSibling(tree, TreeView_GetRoot(tree));
                         TreeView_SelectItem(tree, selection ? second : nullptr);
                         RECT r{};
                         TreeView_GetItemRect(tree, second, &r, TRUE);
                         // The menu's top left corner is expected at the label's lower left
                         // corner. The point is converted to screen coordinates because
                         // GetWindowRect reports the menu in those.
                         label = {r.left, r.bottom};
                         ClientToScreen(tree, &label);
                         SetFocus(tree);
                         // Windows passes -1, -1 as the position when a context menu is asked for
                         // from the keyboard, so the dialog has to find the place itself.
                         PostMessageW(tree, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tree), MAKELPARAM(-1, -1));
                     },
                     [&](HWND) {
                         HWND menu = shownMenu();
                         if (MenuWindow* m = menu ? menuWindowOf(menu) : nullptr) rows = m->count();
                         RECT r{};
                         if (menu && GetWindowRect(menu, &r)) menuAt = {r.left, r.top};
                         if (menu) PostMessageW(menu, WM_KEYDOWN, VK_ESCAPE, 1);
                     },
                     [&](HWND d) { click(d, IDCANCEL); }},
                    [this] { return prompts.run(kFavouritesDialog); });
        EXPECT_EQ(rows, selection ? 3 : -1);
        if (selection) {
            EXPECT_EQ(menuAt.x, label.x);
            EXPECT_EQ(menuAt.y, label.y);
        }
    }
    freeMenuFonts();
}

// First the menu is filled without being shown, to read its rows. Then the three commands are
// posted to the dialog as if the rows had been chosen, each result being read one step later.
TEST_F(PromptFavouritesTest, TheEntryMenuOffersRenameDeleteAndAddAndItsRowsAct) {
    std::vector<std::string> labels, codes;
    std::vector<unsigned> kinds;
    std::vector<std::string> afterDelete, afterAdd;
    bool renaming = false;
    const int answer = driveDialog(
        {[&](HWND d) {
             MenuWindow menu;
             MenuWindow* cell = &menu;
             // The message is sent, not posted: cell and menu are locals of this step, and the
             // entries are read as soon as the call returns.
             SendMessageW(d, kMenuFillMessage, 3002, reinterpret_cast<LPARAM>(&cell));
             for (MenuEntry& e : menu.entries) {
                 labels.push_back(utf16ToUtf8(e.label));
                 // An entry without a command adds an empty string, which keeps codes in line with
                 // labels.
                 codes.emplace_back(e.command ? e.command->codeText() : "");
                 kinds.push_back(e.flags);
                 // The label and code have been copied into strings by now, so the entry can be
                 // released.
                 freeMenuEntry(e);
             }
             // Delete and rename act on the selected entry, so one is selected before each. Add is
             // posted without a selection being made.
             selectEntry(d, 0);
             // Posting lets this step return before the dialog handles the command. The request is
             // handed over as a raw pointer and is not used here again.
             PostMessageW(d, kCommandMessage, 0,
                          reinterpret_cast<LPARAM>(CommandRequest::create(packCode("XEQD"), 0)));
         },
         [&](HWND d) {
             afterDelete = treeEntries(d);
             PostMessageW(d, kCommandMessage, 0,
                          reinterpret_cast<LPARAM>(CommandRequest::create(packCode("XEAD"), 0)));
         },
         [&](HWND d) {
             afterAdd = treeEntries(d);
             selectEntry(d, 0);
             PostMessageW(d, kCommandMessage, 0,
                          reinterpret_cast<LPARAM>(CommandRequest::create(packCode("XEQR"), 0)));
         },
         [&](HWND d) {
             renaming = TreeView_GetEditControl(GetDlgItem(d, kTree)) != nullptr;
             // This Cancel only ends the rename, so the last step needs another one to close the
             // dialog.
             click(d, IDCANCEL);
         },
         [&](HWND d) { click(d, IDCANCEL); }},
        [this] { return prompts.run(kFavouritesDialog); });
    EXPECT_EQ(answer, kAnswerCancel);
    EXPECT_EQ(labels, (std::vector<std::string>{"Переименовать", "Удалить", "Добавить"}));
    EXPECT_EQ(codes, (std::vector<std::string>{"XEQR", "XEQD", "XEAD"}));
    EXPECT_EQ(kinds, (std::vector<unsigned>{4, 4, 4}));
    EXPECT_EQ(afterDelete, (std::vector<std::string>{"#b key", "#selk"}));
    EXPECT_EQ(afterAdd, (std::vector<std::string>{"#b key", "#new", "#selk"}));
    EXPECT_TRUE(renaming);
    // The delete and the add were visible in the tree but never stored, so the original unsorted
    // list remains.
    EXPECT_EQ(storedChannels(), (std::vector<std::string>{"#selk", "#b key", "#a"})) << "cancelled";
}

}  // namespace
}  // namespace selk
