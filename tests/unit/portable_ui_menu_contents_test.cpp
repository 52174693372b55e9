// The menus built on message 1281, per menu id and state, where popups open, and
// that the accelerator keys do nothing with a command they do not know.
#include <gtest/gtest.h>

#include "irc/commands/command_request.h"
#include "platform/menu_ids.h"
#include "portable_ui/frame/popup_placement.h"
#include "portable_ui/input/accelerators.h"
#include "portable_ui/menu/menu_contents.h"
#include "support/cmd_fixture.h"

namespace selk::testing {
namespace {

using Lines = std::vector<std::string>;

// One entry as "label code argument", with " icon N" and " tag N" when not the
// defaults of the test skin below, and "[popup]" for a bar entry.
std::string describe(const MenuItem& item) {
    std::string out = item.labelString ? std::to_string(item.labelString) : "'" + item.label + "'";
    if (item.code) out += std::string(" ") + codeLetters(item.code).data();
    if (item.takesText) out += " '" + item.text + "'";
    else if (item.number) out += " " + std::to_string(item.number);
    if (item.icon != 9) out += " icon " + std::to_string(item.icon);
    if (item.tag) out += " tag " + std::to_string(item.tag);
    if (item.flags != kCommandEntry) out += " flags " + std::to_string(item.flags);
    return out;
}

class Menus : public CommandFixture {
protected:
    Menus() {
        // Icons: every code 9 unless named (the built-in skin writes lower case).
        tree.at("skin.icons.commands.default").setValue("9");
        tree.at("skin.icons.commands.mpfi").setValue("1");
        tree.at("skin.icons.commands.fico").setValue("2");
    }
    Lines menu(int id, MenuState state = {}) {
        Lines out;
        for (const MenuItem& item : menuContents(context, id, state)) out.push_back(describe(item));
        return out;
    }
    static std::string id(const ChatWindow* w) { return std::to_string(w->id()); }
};

TEST_F(Menus, MenuBarAndTheFixedMenus) {
    EXPECT_EQ(menu(kMenuBarId), (Lines{"12292 icon 1 flags 1", "12328 flags 1", "12309 flags 1", "12338 flags 1",
                                       "12290 flags 1"}));
    EXPECT_EQ(menu(kFileMenuId), (Lines{"16689 FICO icon 2", "16690 FIOP", "16691 WICL"}));
    irc.registerAs("me");
    EXPECT_EQ(menu(kFileMenuId), (Lines{"16688 FIDI", "16690 FIOP", "16691 WICL"}));
    EXPECT_EQ(menu(kCommandsMenuId), (Lines{"16692 COAW", "16693 COJO", "16694 BONI", "16695 COLI", "16696 COUS"}));
    EXPECT_EQ(menu(kHelpMenuId), (Lines{"16698 UPDT", "16699 HEWE", "16700 HEAB"}));
}

TEST_F(Menus, IconsWithoutASkinEntryAreNone) {
    tree.removeTop("skin");
    for (const MenuItem& item : menuContents(context, kFileMenuId, {})) EXPECT_EQ(item.icon, -1);
}

TEST_F(Menus, FavouritesStopAtTheFirstEmptyEntry) {
    tree.at("irc.channel.0").setValue("#room secret");
    tree.at("irc.channel.1").setValue("bob smith");
    tree.at("irc.channel.2").setValue("&local");
    tree.at("irc.channel.3").setValue("");
    tree.at("irc.channel.4").setValue("#late");
    EXPECT_EQ(menu(kFavouritesMenuId), (Lines{"16697 FAED", "'#room' FAJO '#room secret' icon 17",
                                              "'bob smith' FAJO 'bob smith' icon 18 tag 1",
                                              "'&local' FAJO '&local' icon 17 tag 2"}));
    tree.removeTop("irc.channel");
    EXPECT_EQ(menu(kFavouritesMenuId), Lines{"16697 FAED"});
}

TEST_F(Menus, WindowMenuListsEveryChatWindow) {
    ChatWindow& channel = joined("#c");
    ChatWindow* query = irc.windows->open("bob");
    ChatWindow& status = irc.status();
    EXPECT_EQ(menu(kWindowMenuId),
              (Lines{"'" + std::string(status.captionText()) + "' CHSW " + id(&status) + " icon 16 tag " + id(&status),
                     "'#c' CHSW " + id(&channel) + " icon 17 tag " + id(&channel),
                     "'bob' CHSW " + id(query) + " icon 18 tag " + id(query)}));
    EXPECT_EQ(menuContents(context, kWindowMenuId, {})[1].id, channel.id());
}

TEST_F(Menus, NickPopupOffersOperatorEntriesOnlyToAnOperatorForAMember) {
    joined("#op", "@me @alice +bob carol");
    joined("#plain", "me @alice");
    const Lines userEntries{"16707 USCV '%s'", "16708 USCP '%s'", "16709 USCF '%s'",
                            "16710 USCT '%s'", "16711 USAS '%s'", "16712 USWI '%s'"};
    auto expected = [&](const std::string& nick, Lines middle) {
        Lines out{"16701 FAJO '" + nick + "'"};
        for (std::string& m : middle) out.push_back(m + " '" + nick + "'");
        for (std::string e : userEntries) out.push_back(e.replace(e.find("%s"), 2, nick));
        return out;
    };
    struct Case {
        const char* description;
        PopupSubject subject;
        Lines middle;
    };
    const Case cases[] = {
        {"operator nick", {"alice", "#op", ""}, {"16702 US-O", "16705 US+V", "16706 USKI"}},
        {"voiced nick", {"bob", "#op", ""}, {"16703 US+O", "16704 US-V", "16706 USKI"}},
        {"plain member", {"carol", "#op", ""}, {"16703 US+O", "16705 US+V", "16706 USKI"}},
        {"not a member", {"dave", "#op", ""}, {}},
        {"the user is no operator", {"alice", "#plain", ""}, {}},
        {"from the user list: no channel", {"alice", "", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        MenuState state;
        state.subject = c.subject;
        EXPECT_EQ(menu(kNickPopupId, state), expected(c.subject.nick, c.middle));
    }
}

TEST_F(Menus, ChannelListTrayAndWindowPopups) {
    MenuState state;
    state.subject.row = "#chat 12 :talk";
    EXPECT_EQ(menu(kChannelListPopupId, state), Lines{"16701 FAJO '#chat 12 :talk'"});

    const Lines tail{"16690 FIOP", "16691 WICL"};
    auto tray = [&](const std::string& first) {
        Lines out{first};
        out.insert(out.end(), tail.begin(), tail.end());
        return out;
    };
    state.placement = WindowPlacement::minimised;
    EXPECT_EQ(menu(kTrayPopupId, state), tray("16713 WIRE"));
    EXPECT_EQ(menu(kWindowPopupId, state), (Lines{"16714 WIZO", "16715 WIRE", "16691 WICL"}));
    state.placement = WindowPlacement::maximised;
    EXPECT_EQ(menu(kTrayPopupId, state), tray("16713 WIZO"));
    EXPECT_EQ(menu(kWindowPopupId, state), (Lines{"16713 WIZO", "16715 WIRE", "16691 WICL"}));
    state.placement = WindowPlacement::normal;
    EXPECT_EQ(menu(kTrayPopupId, state), tray("16714 WIZO"));
    EXPECT_EQ(menu(kWindowPopupId, state), (Lines{"16714 WIZO", "16715 WIRE", "16691 WICL"}));
}

TEST_F(Menus, TabPopupByKindAndFavourite) {
    ChatWindow& channel = joined("#c");
    ChatWindow* query = irc.windows->open("bob");
    ChatWindow* list = irc.windows->open(kChannelListName);
    ChatWindow* users = irc.windows->open(kUserListName);
    auto tagged = [](const std::string& entry, const ChatWindow* w) {
        return entry + " " + id(w) + " tag " + id(w);
    };
    EXPECT_EQ(menu(channel.id()), (Lines{tagged("16716 CHSW", &channel), "16718 CHMD '#c'",
                                         tagged("16719 CHFA", &channel), tagged("16720 CHCL", &channel)}));
    EXPECT_EQ(menu(query->id()),
              (Lines{tagged("16716 CHSW", query), tagged("16719 CHFA", query), "16707 USCV 'bob'",
                     "16708 USCP 'bob'", "16709 USCF 'bob'", "16710 USCT 'bob'", "16711 USAS 'bob'",
                     "16712 USWI 'bob'", tagged("16720 CHCL", query)}));
    EXPECT_EQ(menu(list->id()), (Lines{tagged("16716 CHSW", list), "16717 COLI tag " + id(list),
                                       tagged("16720 CHCL", list)}));
    EXPECT_EQ(menu(users->id()), (Lines{tagged("16716 CHSW", users), "16717 COUS tag " + id(users),
                                        tagged("16720 CHCL", users)}));
    EXPECT_EQ(menu(irc.status().id()), Lines{tagged("16716 CHSW", &irc.status())});
    EXPECT_EQ(menu(99999), Lines{"16716 CHSW 99999 tag 99999"});

    // Already a favourite: the entry up to its first space equals the caption exactly.
    tree.at("irc.channel.0").setValue("#c key");
    tree.at("irc.channel.1").setValue("Bob");
    EXPECT_EQ(menu(channel.id()), (Lines{tagged("16716 CHSW", &channel), "16718 CHMD '#c'",
                                         tagged("16720 CHCL", &channel)}));
    EXPECT_EQ(menu(query->id())[1], tagged("16719 CHFA", query));
}

TEST_F(Menus, EntriesCarryTheirRequests) {
    tree.at("irc.channel.0").setValue("#room secret");
    std::vector<MenuItem> items = menuContents(context, kFavouritesMenuId, {});
    CommandRequestPtr open(requestFor(items[1]));
    EXPECT_EQ(open->codeText(), "FAJO");
    EXPECT_EQ(open->text(), "#room secret");
    CommandRequestPtr settings(requestFor(menuContents(context, kFileMenuId, {})[1]));
    EXPECT_EQ(settings->codeText(), "FIOP");
    EXPECT_EQ(settings->number(), 0);
    EXPECT_EQ(requestFor(menuContents(context, kMenuBarId, {})[0]), nullptr);
}

TEST(PopupPlacement, MovedUpToTheBottomAndLeftByItsWidth) {
    struct Case {
        ScreenPoint at;
        ScreenPoint expected;
    };
    // A 100 x 50 popup on a 1024 x 768 screen.
    const Case cases[] = {
        {{10, 10}, {10, 10}},
        {{924, 718}, {924, 718}},      // exactly fits
        {{925, 10}, {825, 10}},        // one past the right edge: left by its width
        {{10, 719}, {10, 718}},        // one past the bottom: bottom edge on the screen's
        {{1000, 760}, {900, 718}},
    };
    for (const Case& c : cases) EXPECT_EQ(popupPosition(c.at, 100, 50, 1024, 768), c.expected);
}

// What Alt+D, Alt+H and Alt+S do is tested on the main window with the real
// accelerator table (tests/win); a command the table does not hold does nothing.
TEST(Accelerators, ACommandOutsideTheTableDoesNothing) {
    for (int id : {0, 1, 5000, 12291}) {
        const AcceleratorAction action = acceleratorAction(id);
        EXPECT_EQ(action.code, 0u) << id;
        EXPECT_EQ(action.openMenu, -1) << id;
    }
}

}  // namespace
}  // namespace selk::testing
