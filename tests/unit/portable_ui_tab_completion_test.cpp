// What Tab completes to: the names of a window as the server's lines leave them
// (who spoke last first, through the real dispatcher), the query's nick, the open
// channels, the commands and aliases; and the cycling state between presses. The
// matching itself is driven through the input line in tests/win/ui_controls_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>

#include "chat/window_list.h"
#include "irc/charset_detection.h"
#include "platform/native/iconv_codepages.h"
#include "portable_ui/input/completion_names.h"
#include "portable_ui/input/tab_completion.h"
#include "support/irc_fixture.h"

namespace selk {
namespace {

using Names = std::vector<std::string>;

class CompletionNamesTest : public ::testing::Test {
protected:
    void SetUp() override {
        f.registerAs("me");
        f.line(":me!u@h JOIN #chan");
        f.line(":server 353 me = #chan :me @Zed bob Alice [away]^ Борис");
        f.line(":server 366 me #chan :End of /NAMES list.");
    }
    Names nicks(std::string_view window) {
        return completionNames(*f.windows->find(window), CompletionKind::nick, f.connection->ownNick(), f.tree);
    }
    IrcFixture f;
};

TEST_F(CompletionNamesTest, ChannelNicksAreThoseWhoSpokeLastFirstThenTheListOrderAndTheOwnNickLast) {
    struct Step {
        const char* description;
        std::string line;   // fed before the names are read; empty: none
        Names names;
    } steps[] = {
        {"nobody spoke: the nick list's order", "", {"Zed", "Alice", "bob", "[away]^", "Борис", "me"}},
        {"bob spoke", ":bob!u@h PRIVMSG #chan :hi", {"bob", "Zed", "Alice", "[away]^", "Борис", "me"}},
        {"then Борис", ":Борис!u@h PRIVMSG #chan :привет", {"Борис", "bob", "Zed", "Alice", "[away]^", "me"}},
        {"an action is speaking too", ":Alice!u@h PRIVMSG #chan :\x01" "ACTION waves\x01",
         {"Alice", "Борис", "bob", "Zed", "[away]^", "me"}},
        {"a private message is not speaking in the channel", ":Zed!u@h PRIVMSG me :psst",
         {"Alice", "Борис", "bob", "Zed", "[away]^", "me"}},
        {"a message to another channel neither", ":Zed!u@h PRIVMSG #other :elsewhere",
         {"Alice", "Борис", "bob", "Zed", "[away]^", "me"}},
        {"the own nick never goes ahead", ":me!u@h PRIVMSG #chan :echo", {"Alice", "Борис", "bob", "Zed", "[away]^", "me"}},
        {"a new nick keeps its place", ":bob!u@h NICK robert", {"Alice", "Борис", "robert", "Zed", "[away]^", "me"}},
        {"one who left is gone", ":Alice!u@h PART #chan", {"Борис", "robert", "Zed", "[away]^", "me"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.description);
        if (!step.line.empty()) f.line(step.line);
        EXPECT_EQ(nicks("#chan"), step.names);
    }
}

TEST_F(CompletionNamesTest, QueriesChannelsAndCommands) {
    f.line(":Zed!u@h PRIVMSG me :psst");
    f.line(":me!u@h JOIN #other");
    EXPECT_EQ(nicks("Zed"), Names{"Zed"});
    EXPECT_EQ(nicks(""), Names{});   // the status window has no nicks
    ChatWindow& query = *f.windows->find("Zed");
    EXPECT_EQ(completionNames(query, CompletionKind::channel, "me", f.tree), (Names{"#chan", "#other"}));

    f.tree.at("aliases.slap").setValue("privmsg $c :slaps $p");
    f.tree.at("aliases.Quit").setValue("quit :$p");   // an alias of a command's own name
    Names commands = completionNames(query, CompletionKind::command, "me", f.tree);
    EXPECT_TRUE(std::is_sorted(commands.begin(), commands.end()));
    for (const char* word : {"!charset", "!query", "join", "whois", "slap", "quit"})
        EXPECT_EQ(std::count(commands.begin(), commands.end(), word), 1) << word;
    EXPECT_EQ(std::count(commands.begin(), commands.end(), "Quit"), 0);
}

// The field after each press, edits applied as the input line applies them.
struct Field {
    std::u16string text;
    size_t caret;
    void apply(const std::optional<FieldEdit>& edit) {
        if (!edit) return;
        text.replace(edit->from, edit->to - edit->from, edit->text);
        caret = edit->from + edit->text.size();
    }
};

CompletionNames pool(Names nicks) {
    return [nicks](CompletionKind kind) { return kind == CompletionKind::nick ? nicks : Names{"join", "part"}; };
}

TEST(TabCompletionState, AChangedFieldStartsAnewAndAnUnchangedOneCycles) {
    TabCompletion tab;
    const CompletionNames names = pool({"alice", "alex"});
    Field field{u"al", 2};
    field.apply(tab.press(field.text, field.caret, false, names, u": "));
    EXPECT_EQ(field.text, u"alice: ");
    // Typed on after the completion: the next Tab completes the new word.
    field.text += u"hi al";
    field.caret = field.text.size();
    field.apply(tab.press(field.text, field.caret, false, names, u": "));
    EXPECT_EQ(field.text, u"alice: hi alice ");
    field.apply(tab.press(field.text, field.caret, false, names, u": "));
    EXPECT_EQ(field.text, u"alice: hi alex ");
    // The caret moved away and back: still the same field, so it cycles on.
    field.apply(tab.press(field.text, field.caret, true, names, u": "));
    EXPECT_EQ(field.text, u"alice: hi alice ");
    // Accepted (another key): Tab on a word that is no prefix changes nothing.
    tab.accept();
    EXPECT_FALSE(tab.press(field.text, field.caret, false, names, u": "));
    EXPECT_FALSE(tab.cycling());
}

TEST(TabCompletionState, WordsAndSuffixes) {
    const struct {
        const char* description;
        std::u16string text;
        size_t caret;
        std::u16string suffix;
        std::u16string after;
    } cases[] = {
        {"the caret inside a word completes what is before it", u"al tail", 2, u": ", u"alice: tail"},
        {"an empty suffix at the start", u"al", 2, u"", u"alice"},
        {"a command at the start keeps its slash", u"/jo", 3, u": ", u"/join "},
        {"a slash later is no command", u"say /jo", 7, u": ", u"say /jo"},
        {"after a tab character a word starts", u"x\tal", 4, u": ", u"x\talice "},
        {"nothing before the caret", u"al ", 3, u": ", u"al "},
        {"the only match typed out with an empty suffix", u"alice", 5, u"", u"alice"},
    };
    for (const auto& c : cases) {
        TabCompletion tab;
        Field field{c.text, c.caret};
        field.apply(tab.press(field.text, field.caret, false, pool({"alice"}), c.suffix));
        EXPECT_EQ(field.text, c.after) << c.description;
    }
}

// A line from a KOI8-R user in a channel the client reads as UTF-8, through the real
// receive path: it is shown in Cyrillic, and the speaker goes first for Tab.
TEST_F(CompletionNamesTest, AKoi8LineInAUtf8ChannelIsReadInKoi8) {
    IconvCodePages pages;
    ScopedPlatform scope({.codePages = &pages});
    f.tree.at("options.detectcharset").setValue("yes");
    f.forget();
    // "Борис" and "как дела?" in KOI8-R.
    f.receive(":\xE2\xCF\xD2\xC9\xD3!u@h PRIVMSG #chan :\xCB\xC1\xCB \xC4\xC5\xCC\xC1?\r\n");
    EXPECT_EQ(f.printed("#chan"), (std::vector<Printed>{{0, "<Борис> как дела?"}}));
    EXPECT_EQ(nicks("#chan").front(), "Борис");
}

}  // namespace
}  // namespace selk
