// The settings dialog's rules apart from its windows: which pages are listed and
// shown first, the bindings of check boxes, edit fields and combo boxes to keys,
// the pages' enable and apply rules, the server list's edits on its working copy,
// the skin entries and their addresses, and the integration page over a registry.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "config/config_node.h"
#include "config/config_text.h"
#include "doubles/memory_registry.h"
#include "irc/server_list.h"
#include "portable_ui/forms/integration_form.h"
#include "portable_ui/forms/server_list_form.h"
#include "portable_ui/forms/settings_binding.h"
#include "portable_ui/forms/settings_pages.h"
#include "portable_ui/forms/skin_choice.h"

namespace selk {
namespace {

// Controls as a map: a page's controls exist once a test gives them a state.
struct MapControls final : PageControls {
    // A control's number being in the map is what makes the control exist; a clear box needs an
    // entry with false.
    std::map<int, bool> checks;
    std::map<int, std::string> texts;
    // An entry holding nullopt is a combo box with nothing selected, which still exists; a missing
    // entry is no combo box at all.
    std::map<int, std::optional<int>> combos;
    // Records what enable() was called with. exists() does not look here, so enabling a control
    // does not bring it into being.
    std::map<int, bool> enabled;

    bool exists(int c) const override { return checks.count(c) || texts.count(c) || combos.count(c); }
    // Reads go through count() and at(), since operator[] would add the control it asks about. A
    // control that is not there reads as clear, empty or unselected, which lets a whole page be
    // applied from an empty MapControls.
    bool checked(int c) const override { return checks.count(c) && checks.at(c); }
    void setChecked(int c, bool on) override { checks[c] = on; }
    std::string text(int c) const override { return texts.count(c) ? texts.at(c) : std::string(); }
    void setText(int c, std::string_view t) override { texts[c] = std::string(t); }
    std::optional<int> selectedData(int c) const override { return combos.count(c) ? combos.at(c) : std::nullopt; }
    void enable(int c, bool on) override { enabled[c] = on; }
};

// A box is compared with whether the value is "yes" in any letter case, a field as text without
// regard to case, Cyrillic included, and a combo box by its entry's number. A missing key behaves
// like an empty value for boxes and fields.
TEST(SettingsBinding, EachKindDiffersByItsOwnRule) {
    struct Case {
        const char* description;
        Binding kind;
        const char* value;   // nullptr: the key is missing
        bool checked;
        std::string text;
        std::optional<int> data;
        bool differs;
    } cases[] = {
        {"checked box, yes", Binding::check, "yes", true, "", {}, false},
        {"checked box, YES", Binding::check, "YES", true, "", {}, false},
        {"checked box, no", Binding::check, "no", true, "", {}, true},
        {"clear box, anything but yes", Binding::check, "true", false, "", {}, false},
        {"same text", Binding::edit, "Kelvora", false, "Kelvora", {}, false},
        {"only the letter case changed", Binding::edit, "Kelvora", false, "KELVORA", {}, false},
        {"only the Cyrillic case changed", Binding::edit, "\xD0\x9A\xD0\xB8\xD1\x80", false, "\xD0\xBA\xD0\x98\xD0\xA0", {}, false},
        {"another text", Binding::edit, "Kelvora", false, "Kelvor", {}, true},
        {"a Cyrillic text kept", Binding::edit, "\xD0\x9A\xD0\xB8\xD1\x80", false, "\xD0\x9A\xD0\xB8\xD1\x80", {}, false},
        {"entry data equals the number", Binding::combo, "3", false, "", 3, false},
        {"entry data differs", Binding::combo, "3", false, "", 4, true},
        {"no entry selected", Binding::combo, "3", false, "", std::nullopt, true},
        {"missing key, checked box", Binding::check, nullptr, true, "", {}, true},
        {"missing key, clear box", Binding::check, nullptr, false, "", {}, false},
        {"missing key, empty field", Binding::edit, nullptr, false, "", {}, false},
        {"missing key, a text typed", Binding::edit, nullptr, false, "x", {}, true},
    };
    for (const Case& c : cases) {
        ConfigTree tree;
        // The key is left out for nullptr, because a missing key and an empty value are different
        // states of the tree.
        if (c.value) tree.at("page.key").setValue(c.value);
        MapControls controls;
        const BoundControl bound{7, "page.key", c.kind};
        if (c.kind == Binding::check) controls.checks[7] = c.checked;
        if (c.kind == Binding::edit) controls.texts[7] = c.text;
        // Stored even when nullopt, so the row without a selection tests an existing combo box and
        // not an absent one.
        if (c.kind == Binding::combo) controls.combos[7] = c.data;
        EXPECT_EQ(controlDiffersFromKey(controls, bound, tree), c.differs) << c.description;
    }
    ConfigTree tree;
    tree.at("page.key").setValue("yes");
    EXPECT_TRUE(controlDiffersFromKey(MapControls{}, {7, "page.key", Binding::check}, tree)) << "no such control";
}

TEST(SettingsBinding, FieldsStoreWholeCharactersWhateverTheirBytes) {
    // A field that takes n characters stores all of them: a Cyrillic nick of 32
    // letters is 64 bytes and stays whole; nothing is cut inside a character.
    const std::string nick = [] {
        std::string s;
        for (int i = 0; i < 32; ++i) s += "\xD0\xB6";
        return s;
    }();
    EXPECT_EQ(storedFieldText(nick, 32), nick);
    EXPECT_EQ(storedFieldText(std::string(300, 'x'), kPathCharacters), std::string(300, 'x'));
    const std::string euro = "\xE2\x82\xAC";
    std::string many;
    for (int i = 0; i < 30; ++i) many += euro;   // more bytes than the field has characters
    // Thirty euro signs are 90 bytes, and 63 of them stay: 21 whole signs. The bound is thus one
    // on bytes, wide enough for more than 16 of these signs, and the last one kept is never split.
    EXPECT_EQ(storedFieldText(many, 16), many.substr(0, 63)) << "cut at a whole character";
}

// A start number that names no caption, or a hidden page, falls back to the first page still
// listed. Only the exact value "yes" hides a page, unlike the check boxes, which take "YES" as
// well.
TEST(SettingsPages, ListedInTableOrderAndShownByCaptionNumber) {
    const std::vector<std::string> captions = {"подключение", "идентификация", "Установки", "автоматизация",
                                               "Интеграция", "Алиас", "вести лог-файл", "Скин"};
    struct Case {
        const char* description;
        const char* prevented;   // caption whose prevent key is set
        const char* value;
        int start;
        size_t listed;
        // An index into the captions, not into the listed rows: with the connection page hidden,
        // the identity page is the first of seven rows, yet shown is 1.
        int shown;
    } cases[] = {
        {"default page", nullptr, "", 0, 8, 0},
        {"the connection page by number", nullptr, "", 16387, 8, 0},
        {"the skin page by number", nullptr, "", 16455, 8, 7},
        {"a number that is no caption", nullptr, "", 24652, 8, 0},
        {"connection page hidden: identity first", "подключение", "yes", 0, 7, 1},
        {"a hidden page asked for", "Скин", "yes", 16455, 7, 0},
        {"the prevent value is case-sensitive", "Скин", "YES", 16455, 8, 7},
    };
    for (const Case& c : cases) {
        ConfigTree tree;
        // The key ends in the caption itself, as in "volatile.prevent.Скин", so the spelling here
        // must match the table of captions.
        if (c.prevented) tree.at(std::string("volatile.prevent.") + c.prevented).setValue(c.value);
        const ListedPages listed = listedPages(tree, captions, c.start);
        EXPECT_EQ(listed.rows.size(), c.listed) << c.description;
        EXPECT_EQ(listed.shown, c.shown) << c.description;
    }
}

TEST(SettingsPages, EnableRulesFollowTheirCheckBoxes) {
    struct Case {
        PageKind page;
        int box;
        std::vector<int> dependents;
    } cases[] = {
        {PageKind::identity, 20546, {20481, 20482, 20529}},
        {PageKind::windowOptions, 20496, {20505, 20544}},
    };
    for (const Case& c : cases) {
        // Both states are needed: operator[] below gives false for a control the rule never
        // touched, and only the ticked round can tell that from a disabled one.
        for (bool on : {true, false}) {
            MapControls controls;
            controls.checks[c.box] = on;
            applyEnableRule(*boundPage(c.page), controls);
            for (int dependent : c.dependents) EXPECT_EQ(controls.enabled[dependent], on) << dependent;
            // No control besides the dependents may be switched, so the number of recorded calls
            // is checked as well.
            EXPECT_EQ(controls.enabled.size(), c.dependents.size());
        }
    }
}

// Gives the names in the order the tree holds its children, which the next test uses as the order
// of writing. A branch that does not exist gives an empty list.
std::vector<std::string> childNames(const ConfigTree& tree, std::string_view key) {
    std::vector<std::string> names;
    if (const ConfigNode* node = tree.find(key))
        for (const auto& child : node->children()) names.push_back(child->name());
    return names;
}

TEST(SettingsPages, ApplyWritesEveryBoundKeyInItsOrder) {
    // Applied to an empty tree, the keys come into being in the order they are written.
    struct Case {
        PageKind page;
        const char* branch;
        std::vector<std::string> order;
    } cases[] = {
        {PageKind::automation, "options", {"connectonstartup", "joinoninvite", "joinonkick", "joinonconnect"}},
        {PageKind::logging, "logging", {"enable", "timestamp", "location", "extension"}},
        {PageKind::windowOptions, "options",
         {"inputlines", "highlight", "taskbaricon", "hideonminimize", "hidetask", "animatedicons", "alwaysontop",
          "timestamp", "docking", "flashwindow"}},
    };
    for (const Case& c : cases) {
        ConfigTree tree;
        MapControls controls;
        const BoundPage& page = *boundPage(c.page);
        // The controls are all absent and read as clear or empty, and still each bound key is
        // written, so the whole order can be seen.
        applyControls(controls, page.controls, tree);
        EXPECT_EQ(childNames(tree, c.branch), c.order) << c.branch;
    }
    ConfigTree tree;
    applyControls(MapControls{}, boundPage(PageKind::identity)->controls, tree);
    // The nick is stored in "irc.nick.0", so here it shows as the branch "nick". The finger box
    // writes under "options" and is not in this list.
    EXPECT_EQ(childNames(tree, "irc"), (std::vector<std::string>{"realname", "nick", "email", "user"}));
}

TEST(SettingsPages, IdentityKeepsACyrillicNickAndWindowOptionsTheTrayRule) {
    ConfigTree tree;
    MapControls identity;
    identity.checks[20546] = true;
    identity.texts = {{20483, "\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F"}, {20484, "Vasya_"}, {20481, "\xD0\x92. \xD0\x9F."},
                      {20482, "v@example.org"}, {20529, "vasya"}};
    applyControls(identity, boundPage(PageKind::identity)->controls, tree);
    EXPECT_EQ(tree.value("irc.nick.0"), "\xD0\x92\xD0\xB0\xD1\x81\xD1\x8F");
    EXPECT_EQ(tree.value("irc.realname"), "\xD0\x92. \xD0\x9F.");
    EXPECT_EQ(tree.value("options.finger"), "yes");
    // What was just applied must not count as changed; this runs each binding's writing against
    // its comparing.
    EXPECT_FALSE(pageDiffers(identity, boundPage(PageKind::identity)->controls, tree));

    for (bool tray : {true, false}) {
        ConfigTree options;
        MapControls controls;
        controls.checks = {{20496, tray}, {20505, true}, {20544, true}};
        const BoundPage& page = *boundPage(PageKind::windowOptions);
        applyControls(controls, page.controls, options);
        // Has to come after applyControls, which writes the two dependent boxes as they are
        // ticked. With the tray box clear, the rule then turns both keys to "no" although their
        // boxes are set.
        page.afterApply(controls, options);
        EXPECT_EQ(options.value("options.hideonminimize"), tray ? "yes" : "no");
        EXPECT_EQ(options.value("options.hidetask"), tray ? "yes" : "no");
    }
}

// --- the server list -------------------------------------------------------

struct ServerListTest : ::testing::Test {
    ConfigTree tree;
    void SetUp() override {
        // The "server" node has two uses: its own value is the number of the current server, and
        // its children are the servers.
        tree.at("server").setValue("2");
        auto server = [&](int n, const char* name, const char* group) {
            const std::string key = "server." + std::to_string(n);
            tree.at(key).setValue(name);
            tree.at(key + ".addr").setValue("irc.example.org");
            tree.at(key + ".group").setValue(group);
            tree.at(key + ".port").setValue("6667");
        };
        tree.at("group.0").setValue("Europe");
        tree.at("group.1").setValue("Asia");
        // Index 1 is left out to give new servers a gap to fill, and "Orphan" names group 9, which
        // does not exist.
        server(0, "Alpha", "0");
        server(2, "Beta", "0");
        server(3, "Gamma", "1");
        server(4, "Orphan", "9");
        // From here the tests edit the copy under "volatile" and compare it with the list above.
        makeServerWorkingCopy(tree);
    }
};

// "Orphan" is in no group that exists, so it appears nowhere in the result. A group is current
// when it holds the current server, here server 2 in "Europe".
TEST_F(ServerListTest, TreeHoldsGroupsWithTheirServersAndMarksTheCurrentOnes) {
    const std::vector<ServerTreeGroup> groups = serverTree(tree);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].name, "Asia");   // last child first
    EXPECT_FALSE(groups[0].current);
    ASSERT_EQ(groups[0].servers.size(), 1u);
    EXPECT_EQ(groups[1].name, "Europe");
    EXPECT_TRUE(groups[1].current);
    // Servers are listed last first too, so "Beta" with index 2 comes before "Alpha" with index 0.
    ASSERT_EQ(groups[1].servers.size(), 2u);
    EXPECT_EQ(groups[1].servers[0].name, "Beta");
    EXPECT_TRUE(groups[1].servers[0].current);
    EXPECT_FALSE(groups[1].servers[1].current);
}

TEST_F(ServerListTest, EditsStayInTheCopyUntilApplied) {
    // The result tells whether something changed, so choosing the current server again gives
    // false, as does an index without a server.
    EXPECT_TRUE(makeServerCurrent(tree, 3));
    EXPECT_FALSE(makeServerCurrent(tree, 3)) << "already current";
    EXPECT_FALSE(makeServerCurrent(tree, 7)) << "no such server";
    renameGroup(tree, 1, "Asien");
    EXPECT_EQ(tree.value("server"), "2");
    EXPECT_EQ(tree.value("group.1"), "Asia");
    applyServerWorkingCopy(tree);
    EXPECT_EQ(tree.value("server"), "3");
    EXPECT_EQ(tree.value("group.1"), "Asien");
    // Applying carries over the whole list, so the fields of a server nobody edited must still be
    // there.
    EXPECT_EQ(tree.value("server.0.addr"), "irc.example.org");
}

TEST_F(ServerListTest, NewEntriesTakeTheLowestFreeIndex) {
    EXPECT_EQ(addServer(tree, 1, "новый сервер"), 1) << "servers count from 1, 0 is taken anyway";
    EXPECT_EQ(tree.value("volatile.server.1.addr"), "localhost");
    EXPECT_EQ(tree.value("volatile.server.1.port"), "6667");
    EXPECT_EQ(tree.value("volatile.server.1.group"), "1");
    // With 0 to 4 all in use now, the lowest free index is 5.
    EXPECT_EQ(addServer(tree, 0, "x"), 5);
    removeServer(tree, 5);
    EXPECT_EQ(tree.find("volatile.server.5"), nullptr);
    EXPECT_EQ(addGroup(tree, "новая группа"), 2);
    // Taken out directly, without deleteGroup, to leave a gap at 0; the next group must fill it
    // and not become 3.
    tree.at("volatile.group").removeChild("0");
    EXPECT_EQ(addGroup(tree, "again"), 0) << "groups count from 0";

    ConfigTree empty;
    makeServerWorkingCopy(empty);
    EXPECT_EQ(addServer(empty, 0, "x"), 1) << "index 0 stays free";
}

// A server the user adds is shown and used: it goes into a group made for it when
// the asked one does not exist, and becomes current when no server was. The
// editor's Cancel takes all of it back; its OK keeps it, and drops the made group
// when the editor moved the server into another one.
TEST(ServerListAdding, AServerTheUserAddsIsShownAndUsedAndCancelLeavesNoTrace) {
    struct Case {
        const char* name;
        const char* file;   // the list before the page's copy
        int group;          // the group asked for
        int server, madeGroup;
        const char* current;   // volatile.server after adding
        const char* movedTo;   // a group name the editor's OK stores, or nullptr
        bool madeGroupKept;
    };
    const Case cases[] = {
        {"into an existing group", "server = '0'; server.0 = 'a'; server.0.group = '0'; group.0 = 'G';", 0, 1, -1,
         "0", nullptr, false},
        {"an empty list", "", -1, 1, 0, "1", nullptr, true},
        {"an empty list, moved to a typed group", "", -1, 1, 0, "1", "Typed", false},
        {"groups without servers", "group.0 = 'A'; group.1 = 'B';", -1, 1, 2, "1", nullptr, true},
        {"a group that went away", "server = '3'; server.3 = 'a'; server.3.group = '0'; group.0 = 'G';", 5, 1, 1,
         "3", nullptr, true},
        {"the current server gone with its group", "server = '3'; group.1 = 'G';", 1, 1, -1, "1", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConfigTree tree;
        readConfigText(c.file, tree);
        makeServerWorkingCopy(tree);
        // The whole tree as text, so the comparison after Cancel also catches a leftover group or
        // a changed current server.
        const std::string before = writeConfigText(tree);
        // In "an empty list" this makes group 0 and puts server 1 into it; with groups 0 and 1
        // present but none asked for, it makes group 2. An asked group that exists is used as it
        // is, and madeGroup is -1.
        const AddedServer added = addServerForUser(tree, c.group, "новый сервер", "новая группа");
        EXPECT_EQ(added.server, c.server);
        EXPECT_EQ(added.madeGroup, c.madeGroup);
        // The current server changes only if the number stored there leads to no server. With
        // server 3 present it stays "3"; where server 3 is gone, the new server 1 takes over.
        EXPECT_EQ(tree.value("volatile.server"), c.current);
        const std::string group = tree.value("volatile.server." + std::to_string(added.server) + ".group");
        if (c.madeGroup >= 0) EXPECT_EQ(tree.value("volatile.group." + group), "новая группа");
        else EXPECT_EQ(group, std::to_string(c.group));
        bool shown = false;
        // serverTree leaves out servers whose group does not exist, so being found here also shows
        // that the new server's group is real.
        for (const ServerTreeGroup& g : serverTree(tree))
            for (const ServerTreeServer& s : g.servers) shown |= s.index == added.server;
        EXPECT_TRUE(shown) << "the tree shows it";

        // Cancel is tried on a copy, so that the OK half below can go on from the same tree.
        ConfigTree cancelled;
        cancelled.assign(tree);
        takeBackServer(cancelled, added);
        EXPECT_EQ(writeConfigText(cancelled), before) << "Cancel leaves no trace";

        // "Typed" matches no group, so storing the fields makes one and moves the server there,
        // which leaves the group made while adding without servers.
        if (c.movedTo) {
            ServerFields fields = serverFields(tree, added.server);
            fields.group = c.movedTo;
            storeServerFields(tree, added.server, fields);
        }
        // Comes after the fields are stored, since only then is it settled whether the made group
        // still holds the server or has to go.
        keepServer(tree, added);
        if (c.madeGroup >= 0) {
            EXPECT_EQ(tree.find("volatile.group." + std::to_string(c.madeGroup)) != nullptr, c.madeGroupKept);
        }
        EXPECT_NE(tree.find("volatile.server." + std::to_string(added.server)), nullptr);
    }
}

TEST_F(ServerListTest, DeletionGuardsAndTheGroupTakingItsServers) {
    EXPECT_EQ(deleteServer(tree, 2), ServerDeletion::currentServer);
    EXPECT_EQ(deleteServer(tree, 0), ServerDeletion::removed);
    EXPECT_EQ(tree.find("volatile.server.0"), nullptr);
    // deleteServer refuses the current server, but deleting its group takes it along: server 2 is
    // the one left in group 0 at this point.
    EXPECT_TRUE(deleteGroup(tree, 0)) << "the current server goes with its group";
    EXPECT_EQ(tree.find("volatile.server.2"), nullptr);
    // The number of the deleted server stays behind as the current one. Code reading this key has
    // to expect a number without a server.
    EXPECT_EQ(tree.value("volatile.server"), "2");
    EXPECT_EQ(tree.find("volatile.group.0"), nullptr);
    EXPECT_FALSE(deleteGroup(tree, 1)) << "the last group stays";
    EXPECT_NE(tree.find("volatile.group.1"), nullptr);
    // The orphan belongs to no group, so no group deletion removed it. It has to go before server
    // 3 is the last one.
    deleteServer(tree, 4);
    EXPECT_EQ(deleteServer(tree, 3), ServerDeletion::lastServer);
}

TEST_F(ServerListTest, EditorFindsGroupsByNameOrMakesThem) {
    ServerFields fields = serverFields(tree, 3);
    // The editor works with the group's name, while the tree stores its number; storing the fields
    // turns one into the other.
    EXPECT_EQ(fields.group, "Asia");
    struct Case {
        const char* typed;
        int group;
    } cases[] = {{"europe", 0}, {"ASIA", 1}, {"Африка", 2}, {"африка", 2}};
    // "europe" and "ASIA" find groups 0 and 1. "Африка" matches none and becomes group 2, and
    // "африка" then finds that one, so four names add a single group.
    for (const Case& c : cases) {
        fields.group = c.typed;
        fields.port = "70000";   // stored as typed
        storeServerFields(tree, 3, fields);
        EXPECT_EQ(tree.value("volatile.server.3.group"), std::to_string(c.group)) << c.typed;
        EXPECT_EQ(tree.value("volatile.server.3.port"), "70000");
    }
    EXPECT_EQ(groupCount(tree), 3u) << "a name in another letter case is the same group";
}

// The editor's TLS box shows what the connection decides for the entry, and
// what it stores is what the connection then takes, whatever the key held.
TEST_F(ServerListTest, EditorTlsBoxShowsWhatTheConnectionDecidesAndStoresYesOrNo) {
    struct Case {
        const char* tls;   // nullptr: no key
        const char* port;
        bool shown;
    } cases[] = {
        {nullptr, "6697", true}, {nullptr, "6667", false}, {nullptr, "", false},     {"yes", "6667", true},
        {"NO", "6697", false},   {"maybe", "6697", true},  {"maybe", "7000", false},
    };
    // A value other than yes or no leaves the decision to the port: "maybe" shows a ticked box
    // with 6697 and a clear one with 7000.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tls ? c.tls : "(none)") + " " + c.port);
        tree.at("volatile.server.3.port").setValue(c.port);
        // The round before has stored "yes" or "no" in this key, so a row without a key must
        // remove it.
        if (c.tls) tree.at("volatile.server.3.tls").setValue(c.tls);
        else tree.at("volatile.server.3").removeChild("tls");
        ServerFields fields = serverFields(tree, 3);
        EXPECT_EQ(fields.tls, c.shown);
        // Tells only whether the key is missing. For "maybe" it is false, although the port
        // decides there as well.
        EXPECT_EQ(fields.tlsFromPort, c.tls == nullptr);
        for (bool ticked : {true, false}) {
            fields.tls = ticked;
            storeServerFields(tree, 3, fields);
            EXPECT_EQ(tree.value("volatile.server.3.tls"), ticked ? "yes" : "no");
            // Edits stay in the copy until applied, so this comes before asking what the
            // connection will do.
            applyServerWorkingCopy(tree);
            EXPECT_EQ(serverUsesTls(tree, 3), ticked) << "the connection takes the box";
        }
    }
    // Until the user sets the box, it follows the port as typed.
    for (const char* port : {"6697", " 6697", "6697x"}) EXPECT_TRUE(tlsForPort(port)) << port;
    // The port is read as a number, with blanks before it and text after it ignored, and must be
    // 6697 as a whole: neither "697" nor "66970" will do.
    for (const char* port : {"6667", "697", "", "66970"}) EXPECT_FALSE(tlsForPort(port)) << port;
}

// --- the skin page ---------------------------------------------------------

TEST(SkinChoices, BuiltinFirstThenSkinFilesAndAMissingThemeKept) {
    const std::vector<FolderEntry> folder = {
        {"Night.osk", false}, {"Data.dat", false}, {"Dark.OSK", false}, {"Skins.osk", true}, {".osk", false}};
    // Two of the five entries count: "Data.dat" has another extension, "Skins.osk" is a folder and
    // ".osk" has no name. The extension is matched in any letter case, and the theme in use is
    // already among them, so nothing is added for it.
    std::vector<SkinChoice> choices = skinChoices(folder, "<Default theme>", "night.osk");
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0].fileName, "builtin");
    EXPECT_EQ(choices[1].shown, "Night");
    EXPECT_EQ(choices[1].fileName, "Night.osk");
    EXPECT_EQ(choices[2].shown, "Dark");
    EXPECT_EQ(selectedSkin(choices, "night.osk"), 1u);
    EXPECT_EQ(selectedSkin(choices, "BUILTIN"), 0u);

    // The theme in use has no file in the folder. It is added at the end, so the choice can still
    // be shown as selected and the other indexes do not move.
    choices = skinChoices(folder, "<Default theme>", "Gone.osk");
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_EQ(choices[3].shown, "Gone");
    EXPECT_EQ(selectedSkin(choices, "Gone.osk"), 3u);
}

TEST(SkinChoices, InformationFromLayoutRussianFirst) {
    SkinChoice choice;
    readSkinInfo(choice, "info.en.desc = 'Night';\ninfo.ru.desc = '\xD0\x9D\xD0\xBE\xD1\x87\xD1\x8C';\n"
                         "info.author = 'A. Author';\ninfo.email = 'a@example.org';\ninfo.web = 'https://example.org';");
    EXPECT_EQ(choice.description, "\xD0\x9D\xD0\xBE\xD1\x87\xD1\x8C");
    EXPECT_EQ(choice.author, "A. Author");
    EXPECT_EQ(choice.email, "a@example.org");
    EXPECT_EQ(choice.web, "https://example.org");
    EXPECT_TRUE(choice.infoRead);
    // Each reading replaces the one before. Without a Russian text the English one is taken, and
    // the Russian text read earlier must not linger.
    readSkinInfo(choice, "info.en.desc = 'Night';");
    EXPECT_EQ(choice.description, "Night");
    readSkinInfo(choice, "");
    EXPECT_EQ(choice.description, "");
    EXPECT_FALSE(choice.infoRead) << "an empty description is read again";
}

// A web address needs http or https in any letter case, something after the slashes, and no blank
// or control character. A mail address needs exactly one @ with text on both sides; "?" and "&"
// are refused, as they would carry further fields into a mail link.
TEST(SkinChoices, OnlyPlainWebAndMailAddressesOpen) {
    struct Case {
        const char* address;
        bool web, mail;
    } cases[] = {
        {"http://example.org/skins", true, false},
        {"HTTPS://example.org", true, false},
        {"https://", false, false},
        {"file:///c:/windows/system32/calc.exe", false, false},
        {"javascript:alert(1)", false, false},
        {"http://example.org/\x01x", false, false},
        {"http://example.org/a b", false, false},
        {"author@example.org", false, true},
        {"author@example.org?attach=c:\\secret.txt", false, false},
        {"author@example.org&cc=x@y", false, false},
        {"a@b@c", false, false},
        {"@example.org", false, false},
        {"author@", false, false},
        {"au thor@example.org", false, false},
        {"author@example.org\r\nBcc: x@y", false, false},
        {"", false, false},
    };
    // Both questions are asked of every address, so a mail address taken for a web address would
    // show up as well.
    for (const Case& c : cases) {
        EXPECT_EQ(isOpenableWebAddress(c.address), c.web) << c.address;
        EXPECT_EQ(isPlainMailAddress(c.address), c.mail) << c.address;
    }
}

// --- the integration page --------------------------------------------------

struct IntegrationTest : ::testing::Test {
    // Stands in for the Windows registry, so the tests neither read nor change the settings of the
    // machine they run on.
    MemoryRegistry registry;
    ConfigTree tree;
    // The folder name contains a blank, so a command written without quotes would differ from the
    // expected one.
    const std::string exe = "C:\\Program Files\\Selk\\Selk.exe";
    void SetUp() override {
        tree.at("volatile.ExeFile").setValue(exe);
        tree.at("volatile.CommandLine").setValue("");
        tree.at("options.playsounds").setValue("yes");
    }
    IntegrationState wanted(bool autostart, bool links, bool sounds = true) { return {autostart, links, sounds}; }
};

TEST_F(IntegrationTest, CommandsQuoteThePathAndTheAddress) {
    // Windows puts the clicked address in place of %1. The quotes around the whole argument keep
    // an address with a blank in one piece.
    EXPECT_EQ(handlerCommand(exe), "\"C:\\Program Files\\Selk\\Selk.exe\" \"--url=%1\"");
    EXPECT_EQ(autostartCommand(exe, ""), "\"C:\\Program Files\\Selk\\Selk.exe\"");
    // The first word of the command line is the program's name as it was started. It is replaced
    // by the full path, and the options after it are kept.
    EXPECT_EQ(autostartCommand(exe, "Selk.exe --minimize"), "\"C:\\Program Files\\Selk\\Selk.exe\" --minimize");
    struct Case {
        std::string command;
        bool ours;
    } cases[] = {
        {"\"" + exe + "\"", true},
        {"\"c:\\program files\\selk\\SELK.EXE\" --minimize", true},
        {exe + " --url=%1", true},   // written unquoted by an older version
        {exe, true},
        {"\"" + exe + "2\"", false},
        {exe + "2", false},
        {"\"C:\\Other\\Selk.exe\"", false},
        {"", false},
    };
    // The path is compared without regard to letter case, quoted or not, and has to end where the
    // name ends: "Selk.exe2" is another program, with the quotes or without them.
    for (const Case& c : cases) EXPECT_EQ(commandStartsProgram(c.command, exe), c.ours) << c.command;
}

TEST_F(IntegrationTest, AutostartKeepsOnlyTheOptionsTheUserChose) {
    // After an update's hand-over the program runs with --update=success and the
    // arguments it was first given; a link adds its address.
    struct Case { std::string commandLine, command; } cases[] = {
        {"\"" + exe + "\" \"" + exe + "\" --update=success \"--url=irc://h/c\"", "\"" + exe + "\""},
        {"\"" + exe + "\" --update=success --minimize \"--config=my settings.cfg\" --url=irc://h/",
         "\"" + exe + "\" --minimize \"--config=my settings.cfg\""},
        {"Selk.exe --url=irc://h/ --minimize", "\"" + exe + "\""},
        {"Selk.exe --MINIMIZE --config=Data.dat", "\"" + exe + "\" --minimize"},
    };
    for (const Case& c : cases) {
        tree.at("volatile.CommandLine").setValue(c.commandLine);
        EXPECT_FALSE(applyIntegration(registry, tree, wanted(true, false)).any());
        // The value's name is not fixed; applyIntegration leaves the one it used in
        // "volatile.RegName", and the lookup goes by that.
        EXPECT_EQ(registry.text(RegistryRoot::currentUser, kRunKey, tree.value("volatile.RegName")), c.command)
            << c.commandLine;
    }
}

TEST_F(IntegrationTest, AutostartTakesTheFirstFreeNumberBesideAnotherProgram) {
    // The name "1" is taken by a command for another program, so this one must become "2" and
    // leave the first as it is.
    registry.put(RegistryRoot::currentUser, kRunKey, "1", "\"C:\\Other\\other.exe\"");
    EXPECT_FALSE(readIntegration(registry, tree).autostart);
    tree.at("volatile.CommandLine").setValue("\"" + exe + "\" --minimize");
    EXPECT_FALSE(applyIntegration(registry, tree, wanted(true, false)).any());
    EXPECT_EQ(registry.text(RegistryRoot::currentUser, kRunKey, "2"), "\"" + exe + "\" --minimize");
    EXPECT_EQ(tree.value("volatile.RegName"), "2");
    EXPECT_TRUE(readIntegration(registry, tree).autostart);

    // Runs with "volatile.RegName" still at "2" from the step before; only that value may be
    // deleted.
    EXPECT_FALSE(applyIntegration(registry, tree, wanted(false, false)).any());
    EXPECT_EQ(registry.text(RegistryRoot::currentUser, kRunKey, "2"), std::nullopt);
    EXPECT_EQ(registry.text(RegistryRoot::currentUser, kRunKey, "1"), "\"C:\\Other\\other.exe\"")
        << "another program's value stays";
    EXPECT_EQ(tree.value("volatile.OrvaAutoStart"), "no");
}

TEST_F(IntegrationTest, ReadingFindsTheLastMatchWhateverComesBefore) {
    // A long value that does not match comes first, and must neither end the search nor be taken
    // for the program.
    registry.put(RegistryRoot::currentUser, kRunKey, "1", std::string(300, 'x'));
    registry.put(RegistryRoot::currentUser, kRunKey, "7", "\"" + exe + "\"");
    // Both "7" and this value start the program; the name of the later one is kept.
    registry.put(RegistryRoot::currentUser, kRunKey, "Selk", "\"" + exe + "\" --minimize");
    EXPECT_TRUE(readIntegration(registry, tree).autostart);
    EXPECT_EQ(tree.value("volatile.RegName"), "Selk");

    tree.at("volatile.ExeFile").setValue("D:\\Moved\\Selk.exe");
    EXPECT_FALSE(readIntegration(registry, tree).autostart) << "started from another folder";
}

TEST_F(IntegrationTest, RegisterThenUnregisterBothHandlers) {
    // A prefix of another scheme, there before registering. Unregistering has to delete single
    // values from this key and not the key itself.
    registry.put(RegistryRoot::localMachine, kPrefixesKey, "http", "http://");
    EXPECT_FALSE(applyIntegration(registry, tree, wanted(false, true)).any());
    for (std::string_view scheme : kHandledSchemes) {
        SCOPED_TRACE(scheme);
        EXPECT_EQ(registry.text(RegistryRoot::currentUser, handlerCommandKey(scheme), ""), handlerCommand(exe));
        EXPECT_EQ(registry.text(RegistryRoot::currentUser, handlerIconKey(scheme), ""), exe);
        // This value is empty but must be present: by it Windows recognises the key as a URL
        // scheme.
        EXPECT_EQ(registry.text(RegistryRoot::currentUser, handlerKey(scheme), "URL Protocol"), "");
        EXPECT_EQ(registry.text(RegistryRoot::localMachine, kPrefixesKey, scheme), std::string(scheme) + "://");
    }
    EXPECT_TRUE(readIntegration(registry, tree).links);

    EXPECT_FALSE(applyIntegration(registry, tree, wanted(false, false)).any());
    for (std::string_view scheme : kHandledSchemes) {
        SCOPED_TRACE(scheme);
        EXPECT_FALSE(registry.hasKey(RegistryRoot::currentUser, handlerKey(scheme)));
        // The command key lies beneath the handler's key and has to go with it.
        EXPECT_FALSE(registry.hasKey(RegistryRoot::currentUser, handlerCommandKey(scheme)));
        EXPECT_EQ(registry.text(RegistryRoot::localMachine, kPrefixesKey, scheme), std::nullopt);
    }
    EXPECT_EQ(registry.text(RegistryRoot::localMachine, kPrefixesKey, "http"), "http://");
    EXPECT_EQ(tree.value("volatile.OrvaLinks"), "no");
}

TEST_F(IntegrationTest, OneSchemeAloneShowsAsNotRegisteredAndApplyCompletesIt) {
    // Each scheme in turn is the only one present, so a check that looks at just one of them fails
    // in one of the rounds.
    for (std::string_view alone : kHandledSchemes) {
        SCOPED_TRACE(alone);
        // A new registry per round, as the apply at the end of a round registers both schemes. The
        // tree is shared, so its links key has to fall back to "no" each time.
        MemoryRegistry fresh;
        fresh.put(RegistryRoot::currentUser, handlerCommandKey(alone), "", handlerCommand(exe));
        EXPECT_FALSE(readIntegration(fresh, tree).links);
        EXPECT_EQ(tree.value("volatile.OrvaLinks"), "no");
        EXPECT_FALSE(applyIntegration(fresh, tree, wanted(false, true)).any());
        EXPECT_TRUE(readIntegration(fresh, tree).links);
    }
}

TEST_F(IntegrationTest, FailedWritesAreReportedAndTheKeysShowTheRegistry) {
    // The machine's prefix is out of reach: only a hint, no failure.
    registry.denied.insert(MemoryRegistry::path(RegistryRoot::localMachine, "software"));
    EXPECT_FALSE(applyIntegration(registry, tree, wanted(false, true)).any());
    EXPECT_EQ(tree.value("volatile.OrvaLinks"), "yes");

    registry.denied.insert(MemoryRegistry::path(RegistryRoot::currentUser, kRunKey));
    // The prefix key is still denied and now the Run key is too. Autostart fails alone: the links
    // stay registered and the sounds setting is stored all the same.
    IntegrationFailures failed = applyIntegration(registry, tree, wanted(true, true, false));
    EXPECT_TRUE(failed.autostart);
    EXPECT_FALSE(failed.links);
    // The tree takes what the registry holds after the attempt, not what was asked for, so the
    // failed autostart reads "no" and has no value name.
    EXPECT_EQ(tree.value("volatile.OrvaAutoStart"), "no");
    EXPECT_EQ(tree.value("volatile.RegName"), "");
    EXPECT_EQ(tree.value("options.playsounds"), "no");

    // One scheme that cannot be removed: reported, and the other is removed all the same.
    registry.denied.insert(MemoryRegistry::path(RegistryRoot::currentUser, handlerKey("ircs")));
    failed = applyIntegration(registry, tree, wanted(false, false));
    EXPECT_TRUE(failed.links);
    EXPECT_FALSE(registry.hasKey(RegistryRoot::currentUser, handlerKey("irc")));
    EXPECT_EQ(tree.value("volatile.OrvaLinks"), "no") << "half registered shows as not registered";
}

// Only "no", in any letter case, clears the box; an empty or unknown value leaves it ticked. The
// bound check boxes work the other way round and need a "yes".
TEST_F(IntegrationTest, SoundsBoxShowsAnythingButNo) {
    for (const char* value : {"yes", "", "maybe", "NO", "no"}) {
        tree.at("options.playsounds").setValue(value);
        EXPECT_EQ(readIntegration(registry, tree).sounds, !equalsNoCase(value, "no")) << value;
    }
}

}  // namespace
}  // namespace selk
