#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "config/config_file.h"
#include "config/config_file_encoding.h"
#include "config/config_store.h"
#include "config/config_text.h"
#include "doubles/memory_platform.h"
#include "platform/native/iconv_codepages.h"

namespace selk {
namespace {

using namespace std::string_literals;

// Defaults of a test's choosing; everything else as the program's resources hold it.
struct DefaultsResources final : Resources {
    std::string defaults;
    // Read when the object is made, so it has to be built before the ScopedPlatform that installs
    // it; otherwise it would point back to itself and requests for other ids would never end.
    Resources* program = platform().resources;
    std::span<const unsigned char> rcdata(int id) override {
        // Other ids go on to the earlier resources. The span returned below only points into the
        // string, so the defaults must stay alive and unchanged while a caller reads them.
        if (id != kDefaultsResource) return program->rcdata(id);
        return {reinterpret_cast<const unsigned char*>(defaults.data()), defaults.size()};
    }
    std::span<const char16_t> stringBlock(int block) override { return program->stringBlock(block); }
};

// The bytes iconv gives for UTF-8 text in another encoding: the outside oracle for
// the code page of old configuration files.
std::string iconvFromUtf8(const std::string& utf8, const char* encoding) {
    // The text goes through a file rather than the command line, so quotes, backslashes and line
    // ends in it never meet the shell.
    std::string path = testing::TempDir() + "config_store_iconv.txt";
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(utf8.data(), 1, utf8.size(), f);
        std::fclose(f);
    }
    std::string command = "iconv -f UTF-8 -t "s + encoding + " " + path;
    std::string out;
    // If the command cannot be started or prints nothing, the result is empty; a caller that
    // relies on the bytes should check for that, as the code page test does.
    if (FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out.append(buffer, n);
        pclose(p);
    }
    std::remove(path.c_str());
    return out;
}

class ConfigStore : public testing::Test {
protected:
    MemoryFiles files;
    IconvCodePages codePages;   // ANSI code page 1251, as on a Russian system
    // Declared after the files and code pages it points to. Members are destroyed in reverse
    // order, so it goes first and never holds a pointer to a dead object.
    ScopedPlatform scoped{Platform{nullptr, &codePages, &files, nullptr, nullptr}};
    ConfigTree tree;

    // The last two arguments stand for the program's path and its command line; they come back as
    // volatile.ExeFile and volatile.CommandLine.
    ConfigLoadResult load(std::string_view file = "Data.dat") {
        return loadConfiguration(tree, file, "C:\\Selk\\Selk.exe", "Selk.exe --minimize");
    }
    // The saved file read back into a tree of its own.
    std::unique_ptr<ConfigTree> saved(const std::string& file = "Data.dat") {
        // No defaults are laid under this tree, so a key missing here was really not written.
        // Looking in a tree from load() would hide that, since defaults fill the gaps.
        auto back = std::make_unique<ConfigTree>();
        readConfigText(files.content[file], *back);
        return back;
    }
    std::vector<std::string> fileNames() const {
        std::vector<std::string> names;
        for (const auto& [name, content] : files.content) names.push_back(name);
        return names;
    }
};

TEST_F(ConfigStore, WithoutAFileTheDefaultsAndTheirServerListAreUsed) {
    ConfigLoadResult result = load();
    EXPECT_FALSE(result.fileRead);
    EXPECT_EQ(tree.value("options.theme"), "Selk.osk");
    EXPECT_EQ(tree.value("server.0.port"), "6669");
    EXPECT_NE(tree.find("group.0"), nullptr);
    EXPECT_EQ(result.pingIntervalMs, 120000);
    EXPECT_EQ(result.pingMaximum, 3);
    EXPECT_EQ(tree.value("volatile.ExeFile"), "C:\\Selk\\Selk.exe");
    EXPECT_EQ(tree.value("volatile.CommandLine"), "Selk.exe --minimize");
    // A new user's lines go out in the page each conversation is written in.
    EXPECT_EQ(tree.value("options.charset"), "auto");
}

// options.charset: a file written before "auto" holds none when its user kept the
// old default, 1251, and keeps it; every file written now holds the value itself,
// so that rule never takes a new file's "auto" away.
TEST_F(ConfigStore, TheCharsetOfExistingFilesIsKept) {
    struct Case {
        const char* description;
        const char* file;
        const char* read;
    } cases[] = {
        {"an older file without the key: the old default", "irc.nick.0 = 'old';\r\n", "1251"},
        {"a file that names a page", "options.charset = 'utf-8';\r\n", "utf-8"},
        {"a file that says auto", "options.charset = 'auto';\r\n", "auto"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        files.content["Data.dat"] = c.file;
        load();
        EXPECT_EQ(tree.value("options.charset"), c.read);
        ASSERT_TRUE(saveConfiguration(tree, "Data.dat"));
        EXPECT_NE(files.content["Data.dat"].find("options.charset = '" + std::string(c.read) + "';\r\n"),
                  std::string::npos);
        load();
        EXPECT_EQ(tree.value("options.charset"), c.read);
    }
    // A first start writes the default, so the next start reads auto, not 1251.
    files.content.erase("Data.dat");
    load();
    ASSERT_TRUE(saveConfiguration(tree, "Data.dat"));
    load();
    EXPECT_EQ(tree.value("options.charset"), "auto");
}

TEST_F(ConfigStore, AFileReplacesDefaultsWhereItSpeaksAndDropsTheDefaultServers) {
    files.content["Data.dat"] = "options.theme = 'builtin';\r\naliases.mine = 'x';\r\n";
    ConfigLoadResult result = load();
    EXPECT_TRUE(result.fileRead);
    EXPECT_EQ(tree.value("options.theme"), "builtin");
    EXPECT_EQ(tree.value("options.joinonkick"), "yes");
    EXPECT_EQ(tree.value("aliases.mine"), "x");
    // Default servers and groups go as soon as a file has been read, even if it names none;
    // otherwise servers a user had deleted would come back at each start.
    EXPECT_EQ(tree.find("server"), nullptr);
    EXPECT_EQ(tree.find("group"), nullptr);

    // The order of the top level: the empty head, the five default branches, the
    // file's own keys, then the run-time branch.
    files.content["Data.dat"] = "server.0.addr = 'irc.example.net'; extra = 'e';";
    load();
    std::vector<std::string> names;
    for (const auto& top : tree.root().children()) names.push_back(top->name());
    EXPECT_EQ(names, (std::vector<std::string>{"", "aliases", "event", "irc", "logging", "options", "server",
                                               "extra", "volatile"}));
    EXPECT_EQ(tree.value("server.0.addr"), "irc.example.net");
    // The default server.0 has port 6669. Its absence shows that the file's server list is not
    // mixed with the default one, entry by entry.
    EXPECT_EQ(tree.find("server.0.port"), nullptr);

    // An empty file still counts as read, unlike a missing one, so the default servers are dropped
    // here too.
    files.content["Data.dat"] = "";
    EXPECT_TRUE(load().fileRead);
    EXPECT_EQ(tree.find("server"), nullptr);
}

TEST_F(ConfigStore, ARunTimeBranchInTheFileIsOverlaidAndNeverWritten) {
    files.content["Data.dat"] = "volatile.ExeFile = 'forged'; volatile.note = 'kept'; skin.main.x = '1';";
    load();
    // The run-time values are laid over the file's, so a file cannot fake the program's path,
    // while names the program does not set, such as volatile.note, survive until the save.
    EXPECT_EQ(tree.value("volatile.ExeFile"), "C:\\Selk\\Selk.exe");
    EXPECT_EQ(tree.value("volatile.note"), "kept");
    // The skin branch now holds one entry from the file and one made while running; the save
    // leaves out both.
    tree.at("skin.colors.text").setValue("FFFFFF");
    ASSERT_TRUE(saveConfiguration(tree, "Data.dat"));
    auto back = saved();
    EXPECT_EQ(back->find("volatile"), nullptr);
    EXPECT_EQ(back->find("skin"), nullptr);
}

TEST_F(ConfigStore, PingSettingsFromTheFile) {
    // The file gives seconds and the result is in milliseconds: 30 becomes 30000, and 99999999
    // would pass the int range after multiplying, so it is held at 2147483647. A missing key keeps
    // the default, but a key that is present without a number gives 0.
    struct Case { const char* file; int intervalMs, maximum; } cases[] = {
        {"", 120000, 3},
        {"options.ping.interval = '30';", 30000, 3},
        {"options.ping.maxcount = '5';", 120000, 5},
        {"options.ping.interval = '99999999';", 2147483647, 3},
        {"options.ping.interval = 'x'; options.ping.maxcount = '';", 0, 0},   // present but not numbers
    };
    for (const Case& c : cases) {
        files.content["Data.dat"] = c.file;
        ConfigLoadResult result = load();
        EXPECT_EQ(result.pingIntervalMs, c.intervalMs) << c.file;
        EXPECT_EQ(result.pingMaximum, c.maximum) << c.file;
    }
}

TEST_F(ConfigStore, SaveWritesChangesAndLeavesOutDefaults) {
    load();
    tree.at("options.firststartup").setValue("no");
    tree.at("options.window").setValue("10,20,640,480,maximized");
    tree.at("options.joinoninvite").setValue("yes");
    tree.at("irc.nick.0").setValue("Кельвин");
    tree.at("options.hotkey").setValue("");   // cleared: back to the default next time
    ASSERT_TRUE(saveConfiguration(tree, "Data.dat"));

    const std::string& text = files.content["Data.dat"];
    EXPECT_EQ(text.find("joinonkick"), std::string::npos);
    EXPECT_EQ(text.find("aliases"), std::string::npos);
    EXPECT_EQ(text.find("hotkey"), std::string::npos);
    EXPECT_NE(text.find("options.joinoninvite = 'yes';\r\n"), std::string::npos);
    EXPECT_NE(text.find("options.firststartup = 'no';\r\n"), std::string::npos);
    EXPECT_NE(text.find("irc.nick.0 = 'Кельвин';\r\n"), std::string::npos);
    // Outside the pruned branches everything is written, the server list included.
    EXPECT_NE(text.find("server.0.port = '6669';\r\n"), std::string::npos);
    EXPECT_NE(text.find("group.0 = 'RusNet';\r\n"), std::string::npos);
    EXPECT_EQ(text.find('\n', 0), text.find("\r\n", 0) + 1);
    EXPECT_EQ(fileNames(), std::vector<std::string>{"Data.dat"});   // no temporary file left

    // Saving does not change the running tree.
    EXPECT_EQ(tree.value("options.joinonkick"), "yes");
    EXPECT_NE(tree.find("volatile.ExeFile"), nullptr);

    ConfigTree before;
    before.assign(tree);
    load();
    EXPECT_EQ(tree.value("options.joinoninvite"), "yes");
    EXPECT_EQ(tree.value("options.hotkey"), "d3");
    EXPECT_EQ(tree.value("irc.nick.0"), "Кельвин");
    EXPECT_EQ(tree.value("server.0.addr"), before.value("server.0.addr"));
    tree.at("options.joinonkick").setValue("no");
    ASSERT_TRUE(saveConfiguration(tree, "Data.dat"));
    EXPECT_EQ(saved()->value("options.joinonkick"), "no");
}

// Files as editors and users leave them: each is read whole, and no save loses
// what it held. A read-only file is read and never written; a UTF-16 file is kept
// as Data.dat.bak before it is first replaced, and only then.
TEST_F(ConfigStore, EditorsFilesAreReadWholeAndNeverLost) {
    const std::string text =
        "irc.nick.0 = 'Кельвин';\r\noptions.theme = 'mine.osk';\r\nirc.away = 'чай \u2615 \U0001F600';\r\n";
    const std::string utf8Mark = "\xEF\xBB\xBF", le = "\xFF\xFE", be = "\xFE\xFF";
    const std::vector<std::pair<std::string, std::string>> all = {
        {"irc.nick.0", "Кельвин"}, {"options.theme", "mine.osk"}, {"irc.away", "чай \u2615 \U0001F600"}};
    // In the row with the lone surrogate, the bytes 00 D8 form the unit D800 without a partner and
    // are read as U+FFFD, and the single "x" at the end is half a unit and is dropped. That string
    // is built with an explicit length because its first byte is zero.
    struct Case {
        const char* description;
        std::string bytes;
        bool readOnly;
        std::vector<std::pair<std::string, std::string>> read;   // what the tree holds after loading
        bool saved;                                               // the save replaces the file
        bool backup;                                              // Data.dat.bak holds the old bytes
    } cases[] = {
        {"UTF-8, the program's own", text, false, all, true, false},
        {"UTF-8 with a byte-order mark: the first entry too", utf8Mark + text, false, all, true, false},
        {"UTF-16 little endian, as an editor saves \"Unicode\"", le + iconvFromUtf8(text, "UTF-16LE"), false, all,
         true, true},
        {"UTF-16 big endian", be + iconvFromUtf8(text, "UTF-16BE"), false, all, true, true},
        {"UTF-16 with a lone surrogate and an odd last byte",
         le + iconvFromUtf8("irc.away = 'a", "UTF-16LE") + std::string("\x00\xD8", 2) +
             iconvFromUtf8("b';", "UTF-16LE") + "x",
         false, {{"irc.away", "a\uFFFDb"}}, true, true},
        {"read-only: read, never written", text, true, all, false, false},
        {"read-only UTF-16: read, never written, nothing beside it", le + iconvFromUtf8(text, "UTF-16LE"), true, all,
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        files.content.clear();
        // The rows share one file store, so a read-only mark or a backup left by the row before
        // would falsify the next one.
        files.readOnly.clear();
        files.content["Data.dat"] = c.bytes;
        if (c.readOnly) files.readOnly.insert("Data.dat");
        EXPECT_TRUE(load().fileRead);
        for (const auto& [key, value] : c.read) EXPECT_EQ(tree.value(key), value) << key;
        EXPECT_EQ(tree.value("options.joinonkick"), "yes");   // the defaults below it

        // One value that differs from its default, so that the saved file can be told from the
        // loaded one.
        tree.at("options.joinonkick").setValue("no");
        // Saved twice, as the settings dialog and the exit do: the second save must
        // not take the program's own file for the user's.
        for (int save = 0; save < 2; ++save) {
            // For a read-only file the save has to report failure and leave both the bytes and the
            // list of files as they were.
            EXPECT_EQ(saveConfiguration(tree, "Data.dat"), c.saved);
            std::vector<std::string> expected = {"Data.dat"};
            if (c.backup) expected.push_back("Data.dat.bak");
            EXPECT_EQ(fileNames(), expected);
            if (c.backup) {
                // Also checked after the second save: by then Data.dat is the program's own UTF-8,
                // and copying it over the backup would destroy the only UTF-16 original.
                EXPECT_EQ(files.content["Data.dat.bak"], c.bytes);
            }
            if (!c.saved) {
                EXPECT_EQ(files.content["Data.dat"], c.bytes);
            }
        }
        if (!c.saved) continue;
        const std::string& written = files.content["Data.dat"];
        // A mark left in front would become part of the first key when the file is read again.
        EXPECT_EQ(written.find(utf8Mark), std::string::npos);   // no junk key
        auto back = saved();
        EXPECT_EQ(back->value("options.joinonkick"), "no");
        for (const auto& [key, value] : c.read) EXPECT_EQ(back->value(key), value) << key;
    }
}

TEST_F(ConfigStore, AFailedWriteLeavesTheOldFile) {
    const std::string original = "options.theme = 'mine.osk';";
    files.content["Data.dat"] = original;
    load();
    tree.at("options.theme").setValue("other.osk");
    // The new text goes to a temporary file first and replaces the old one only when complete, so
    // a failed write costs nothing but the temporary file, which must be gone afterwards.
    files.failWrites = true;
    EXPECT_FALSE(saveConfiguration(tree, "Data.dat"));
    EXPECT_EQ(files.content["Data.dat"], original);
    EXPECT_EQ(fileNames(), std::vector<std::string>{"Data.dat"});
    files.failWrites = false;

    // The temporary file itself cannot be made.
    files.readOnly.insert("Data.dat.tmp");
    EXPECT_FALSE(saveConfiguration(tree, "Data.dat"));
    EXPECT_EQ(files.content["Data.dat"], original);
    // With the obstacles gone the same tree saves normally, so the failures before have left
    // nothing behind that blocks a later attempt.
    files.readOnly.clear();
    EXPECT_TRUE(saveConfiguration(tree, "Data.dat"));
    EXPECT_EQ(saved()->value("options.theme"), "other.osk");
}

TEST_F(ConfigStore, AnotherFileNameIsReadAndWrittenAlone) {
    files.content["Data.dat"] = "options.theme = 'untouched';";
    files.content["other.cfg"] = "options.theme = 'other';";
    load("other.cfg");
    EXPECT_EQ(tree.value("options.theme"), "other");
    tree.at("options.docking").setValue("no");
    ASSERT_TRUE(saveConfiguration(tree, "other.cfg"));
    // The name given to the save decides what is written; Data.dat must stay as it was, although
    // it is the usual name.
    EXPECT_EQ(files.content["Data.dat"], "options.theme = 'untouched';");
    EXPECT_EQ(saved("other.cfg")->value("options.docking"), "no");
}

TEST_F(ConfigStore, OldFilesInTheAnsiCodePageAreConvertedToUtf8) {
    const std::string away = "Ушел пить чай, буду через 5 минут";
    const std::string kick = "Пошел вон!";
    std::string cp1251 = iconvFromUtf8(away, "CP1251");
    // Guards the test itself: if iconv failed or returned the text unconverted, the checks below
    // would prove nothing about old files.
    ASSERT_FALSE(cp1251.empty());
    ASSERT_NE(cp1251, away);
    // Old bytes and UTF-8 stand in one file on purpose: the choice is made for each text by
    // itself, not once for the whole file.
    files.content["Data.dat"] = "irc.away = '" + cp1251 + "';\r\nirc.kick = '" + kick + "';\r\n" +
                                "aliases." + iconvFromUtf8("пока", "CP1251") + " = 'quit :$p';\r\n";
    load();
    EXPECT_EQ(tree.value("irc.away"), away);   // old bytes, converted
    EXPECT_EQ(tree.value("irc.kick"), kick);   // UTF-8 already, kept
    EXPECT_EQ(tree.value("aliases.пока"), "quit :$p");   // keys too: an alias typed in UTF-8 finds it

    // Cut at 1023 bytes: a long UTF-8 value loses only its broken last character,
    // a long old value is cut after conversion, on a character boundary.
    std::string longUtf8, longOld;
    // 700 letters of two bytes make 1400 bytes in UTF-8 but only 700 in code page 1251. The old
    // value therefore fits the limit as it stands and passes it only through conversion.
    for (int i = 0; i < 700; ++i) longUtf8 += "ж";
    longOld = iconvFromUtf8(std::string(longUtf8), "CP1251");
    files.content["Data.dat"] = "irc.away = '" + longUtf8 + "'; irc.kick = '" + longOld + "';";
    load();
    std::string half;
    // 1023 bytes hold 511 whole letters, 1022 bytes, and half of the next one, which is dropped;
    // both values end up with the same text.
    for (int i = 0; i < 511; ++i) half += "ж";
    EXPECT_EQ(tree.value("irc.away"), half);
    EXPECT_EQ(tree.value("irc.kick"), half);

    // The built-in defaults are UTF-8 and are never taken for old bytes.
    EXPECT_EQ(tree.value("options.highlight.text"), "important");
}

TEST(Utf8Check, RecognisesStrictUtf8) {
    // validLength counts the bytes before the first bad sequence. cutAtEnd is set only when the
    // text ends inside a sequence that was correct so far: "a" and E2 82 lacks just its last byte,
    // whereas in "a", E2 and "x" the "x" can never continue it. The difference lets a value cut by
    // the length limit pass as UTF-8 instead of being converted as old bytes.
    struct Case { std::string text; size_t validLength; bool cutAtEnd; } cases[] = {
        {"plain", 5, false},
        {"Я", 2, false},
        {"\xE2\x82\xAC", 3, false},
        {"\xF0\x9F\x98\x80", 4, false},
        {"a\xC0\x80", 1, false},          // overlong NUL
        {"a\xE0\x80\xAF", 1, false},      // overlong
        {"a\xED\xA0\x80", 1, false},      // surrogate half
        {"a\xF4\x90\x80\x80", 1, false},  // above U+10FFFF
        {"a\xCF", 1, true},
        {"a\xE2\x82", 1, true},
        {"a\xE2x", 1, false},
        {"\xff", 0, false},
        {"\xcf\xee\xf8\xe5\xeb", 0, false},   // cp1251 "Пошел"
    };
    for (const Case& c : cases) {
        Utf8Check check = checkUtf8(c.text);
        EXPECT_EQ(check.validLength, c.validLength) << c.text;
        EXPECT_EQ(check.cutAtEnd, c.cutAtEnd) << c.text;
    }
}

TEST_F(ConfigStore, VolatileDefaultsNeitherReadNorWriteTheFile) {
    DefaultsResources resources;
    // The value is written "Yes" because the switch is compared without case, like other yes
    // values.
    resources.defaults = "volatile.volatile = 'Yes';\r\noptions.theme = 'builtin';";
    ScopedPlatform withDefaults{Platform{nullptr, nullptr, nullptr, &resources, nullptr}};
    files.content["Data.dat"] = "options.theme = 'from file';";
    EXPECT_FALSE(load().fileRead);
    EXPECT_EQ(tree.value("options.theme"), "builtin");
    tree.at("options.theme").setValue("changed");
    // The save reports success although it writes nothing: with this switch on, leaving the file
    // alone is the expected outcome and not an error.
    EXPECT_TRUE(saveConfiguration(tree, "Data.dat"));
    EXPECT_EQ(files.content["Data.dat"], "options.theme = 'from file';");
    EXPECT_EQ(fileNames(), std::vector<std::string>{"Data.dat"});
}

TEST_F(ConfigStore, PasswordHooksSeeTheReadTreeAndTheCopyToWrite) {
    files.content["Data.dat"] = "server.0.pwd = 'sealed:secret';";
    configSecretHooks().reveal = [](ConfigTree& t) {
        ConfigNode& pwd = t.at("server.0.pwd");
        // The prefix is seven characters long. The check lets a password that is stored without it
        // pass unchanged.
        if (pwd.value().starts_with("sealed:")) pwd.setValue(pwd.value().substr(7));
        // Reveal runs after the file has been read but before the run-time branch is added.
        EXPECT_EQ(t.find("volatile"), nullptr);
    };
    configSecretHooks().protect = [](ConfigTree& t) {
        t.at("server.0.pwd").setValue("sealed:" + t.value("server.0.pwd"));
    };
    load();
    EXPECT_EQ(tree.value("server.0.pwd"), "secret");
    EXPECT_TRUE(saveConfiguration(tree, "Data.dat"));
    // The hooks are shared state outside the fixture; left in place, they would run in the loads
    // and saves of later tests.
    configSecretHooks() = {};
    EXPECT_EQ(saved()->value("server.0.pwd"), "sealed:secret");
    // Protect worked on the copy to be written, so the running tree still holds the readable
    // password.
    EXPECT_EQ(tree.value("server.0.pwd"), "secret");
}

TEST(PruneDefaults, ClearsEqualValuesAndGoesOnBelowEveryCounterpart) {
    ConfigTree copy, defaults;
    readConfigText(
        "o.same = 'yes'; o.case = 'Yes'; o.changed = 'no'; o.changed.sub = 'equal'; o.only = 'mine';"
        "o.only.sub = 'equal'; o.SAME.sub = 'equal';",
        copy);
    readConfigText("o.same = 'yes'; o.same.sub = 'equal'; o.case = 'yes'; o.changed = 'yes';"
                   "o.changed.sub = 'equal'; o.only2 = 'x';",
                   defaults);
    // Values are compared with case, so "Yes" stays against a default "yes". A changed value does
    // not stop the walk: o.changed stays while its equal child goes. Where the defaults have no
    // counterpart, as for o.only, the whole branch stays, and o.only2, known only to the defaults,
    // is not added. Names still match without case, so o.SAME.sub is the child of o.same.
    pruneDefaults(*copy.find("o"), *defaults.find("o"));
    EXPECT_EQ(writeConfigText(copy), "o.case = 'Yes';\no.changed = 'no';\no.only = 'mine';\no.only.sub = 'equal';\n");
}

}  // namespace
}  // namespace selk
