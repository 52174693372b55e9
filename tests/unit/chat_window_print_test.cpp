// Message output: line breaks, timestamps, colours, highlight, storing, separators
// and redrawing.
#include <gtest/gtest.h>

#include <functional>

#include "chat/window_list.h"
#include "platform/window_messages.h"
#include "skin/skin_color.h"
#include "support/chat_fixture.h"
#include "text/utf8.h"

namespace selk {
namespace {

using Posted = MemoryChatHost::Posted;

class ChatPrintTest : public testing::ChatFixture {
protected:
    // Each colour differs only in its last hex digit, so blue(n) in an expectation tells which
    // setting coloured a run: 1 normal text, 2 system, 4 event, 6 notice, 8 timestamp.
    ChatPrintTest() {
        set("skin.message", "#000001");
        set("skin.message.system", "#000002");
        set("skin.message.event", "#000004");
        set("skin.message.notice", "#000006");
        set("skin.message.timestamp", "#000008");
        set("skin.message.font", "Courier New");
        // Set before "#chan" is opened, because opening writes a session start line that carries
        // this time: 22.12.2026 09:05:07. The value between day and hour is not part of any
        // expected text.
        clock.local = {2026, 12, 22, 2, 9, 5, 7, 0};
        // The status window was made before these settings: it shows lines with
        // them once redrawn, as after a skin change.
        status->redraw();
        // The redraw above has cleared the view; counting starts from zero so that a test can
        // expect exactly one clear from its own redraw.
        viewOf(status)->clears = 0;
        channel = open("#chan");
        // Opening the channel prints, and so posts; without this the first test would find more
        // than its own post.
        forgetPosts();
        // Empties the view only. The session start line stays in the store as message 0, so a
        // test's first own line is messages()[1] although it is shown[0].
        viewOf(channel)->shown.clear();
    }
    // A setting is written as #RRGGBB, while the view's colour keeps blue in bits 16 to 23:
    // "#00000A" becomes 0xA0000, which is blue(0xA).
    static uint32_t blue(int b) { return static_cast<uint32_t>(b) << 16; }
    std::u16string u(std::string_view s) { return utf8ToUtf16(s); }

    ChatWindow* channel = nullptr;
};

TEST_F(ChatPrintTest, LineGetsTimestampAndColours) {
    channel->printMessage("привет", "bob");
    const auto& shown = viewOf(channel)->shown;
    ASSERT_EQ(shown.size(), 1u);
    // The timestamp is a run of its own, with its trailing space and its own colour; the nick in
    // angle brackets belongs to the text run.
    EXPECT_EQ(shown[0], (ShownLine{{u"[09:05] ", blue(8), "Courier New"},
                                  {u("<bob> привет"), blue(1), "Courier New"}}));
    EXPECT_EQ(main.posted, (std::vector<Posted>{{kWindowPrinted, uintptr_t(channel->id()), 0, {}}}));
    // Two, because the session start line counts as well, even though the fixture removed it from
    // the view.
    EXPECT_EQ(channel->linesPrinted(), 2);
}

TEST_F(ChatPrintTest, EachPrintIsOneLineOfItsTextAlone) {
    set("options.timestamp", "no");
    list->redrawAll();
    status->print(kMessageSystem, "one");
    status->print(kMessageSystem, "two");
    status->print(kMessageSystem, "three");
    // The whole view is compared: unlike a channel, the status window starts without a session
    // start line.
    EXPECT_EQ(viewOf(status)->lines(), (std::vector<std::string>{"one", "two", "three"}));
    // With timestamps off the line is a single run; no empty timestamp run comes before it.
    EXPECT_EQ(viewOf(status)->shown.back(), (ShownLine{{u"three", blue(2), "Courier New"}}));
}

TEST_F(ChatPrintTest, TimestampFollowsItsSettings) {
    set("options.timestamp", "YES");
    set("options.timestamp.format", "%Y-%m-%d %H:%M:%s %% %q");
    list->redrawAll();   // as the settings dialog does
    status->print(kMessageSystem, "x");
    // The setting's "YES" counts in capitals too. In the format %s gives the seconds, %% one
    // percent sign, and the unknown %q stays as it was written.
    EXPECT_EQ(viewOf(status)->text(), "2026-12-22 09:05:07 % %q x");
    set("options.timestamp", "no");
    list->redrawAll();
    status->print(kMessageSystem, "y");
    EXPECT_EQ(viewOf(status)->lines().back(), "y");
}

TEST_F(ChatPrintTest, ControlCodesNeverReachViewStoreOrLog) {
    // The literals are split because a hex escape takes every hex digit after it: "\x034" would be
    // one character. Tab and line feed vanish, the colour code goes together with its "4,12", but
    // the bold code takes no digits, so the "12" after it stays as text.
    channel->print(kMessageNormal, "%s", "a\tb\nc \x03" "4,12Hello \x02" "12abc\x1f!");
    EXPECT_EQ(channel->messages()[1].text, "abc Hello 12abc!");
    EXPECT_EQ(viewOf(channel)->lines().back(), "[09:05] abc Hello 12abc!");
}

TEST_F(ChatPrintTest, FormatsOfTheThreeHelpers) {
    channel->printMessage("text", "nick");
    channel->printNotice("note", "srv");
    channel->printString(kMessageSystem, 16394, "bob", "topic");
    // The message with id 16394 is filled with the two arguments in order, the nick and the topic.
    EXPECT_EQ(stored(channel), (std::vector<std::string>{"*** начало сессии (22.12.2026 09:05:07)",
                                                         "<nick> text", "-srv- note",
                                                         "*** bob сменил топик на: 'topic'"}));
    EXPECT_EQ(channel->messages()[2].kind, kMessageNotice);
    // The last line came from printString with the system kind, so it has the system colour and
    // not the notice's.
    EXPECT_EQ(viewOf(channel)->lastRun().color, blue(2));
}

TEST_F(ChatPrintTest, TextBeyond4095BytesIsCut) {
    std::string huge(5000, 'x');
    channel->print(kMessageNormal, "%s", huge);
    EXPECT_EQ(channel->messages()[1].text.size(), 4095u);
}

// The highlight decision, with the kind and colour the line ends up with.
TEST_F(ChatPrintTest, HighlightDecision) {
    // The table shows two separate results. With validation off a channel or query line is flagged
    // but keeps its kind; with it on the text must be found, and the line is then stored as kind
    // 4. The text-only setting takes the flag from system lines but not the new kind: "important"
    // printed as kind 1 ends with flag 0 and kind 4.
    struct Case {
        const char* description;
        const char* window;
        const char* validate;
        const char* highlightText;
        const char* textOnly;
        int kind;
        const char* line;
        int flag;
        int storedKind;
    } cases[] = {
        {"no validation: every channel line", "#chan", "no", "important", "no", 1, "plain", 1, 1},
        {"no validation: every query line", "peer", "no", "important", "no", 0, "plain", 1, 0},
        {"status never", "", "no", "important", "no", 0, "important", 0, 0},
        {"list window never", "\x01List", "no", "", "no", 0, "plain", 0, 0},
        {"validation: the text found", "#chan", "yes", "important", "no", 0, "very important!", 1, 4},
        {"validation: case-sensitive", "#chan", "yes", "important", "no", 0, "Important", 0, 0},
        {"validation: not found", "#chan", "yes", "important", "no", 0, "plain", 0, 0},
        {"validation: empty text matches all", "peer", "yes", "", "no", 1, "plain", 1, 4},
        {"text only: no flag for system lines", "#chan", "no", "", "yes", 1, "plain", 0, 1},
        {"text only: chat lines still", "#chan", "no", "", "yes", 0, "plain", 1, 0},
        {"text only with a match in chat text", "#chan", "yes", "important", "yes", 0, "important", 1, 4},
        {"text only with a match in a system line", "#chan", "yes", "important", "yes", 1, "important", 0, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        set("options.highlight.validate", c.validate);
        set("options.highlight.text", c.highlightText);
        set("options.highlight.textonly", c.textOnly);
        // An empty name in the table means the status window. Rows that name "#chan" or "peer" may
        // find lines of earlier rows there, so the check below looks at the last message and not
        // at a fixed index.
        ChatWindow* w = std::string_view(c.window).empty() ? status : open(c.window);
        // Must come after open(), since a newly opened window prints its session start and that
        // would be posted first.
        forgetPosts();
        w->print(c.kind, "%s", c.line);
        ASSERT_EQ(main.posted.size(), 1u);
        EXPECT_EQ(main.posted[0], (Posted{kWindowPrinted, uintptr_t(w->id()), c.flag, {}}));
        EXPECT_EQ(w->messages()[w->messages().size() - 1].kind, c.storedKind);
        if (c.storedKind == kMessageEvent) {
            EXPECT_EQ(viewOf(w)->lastRun().color, blue(4));
        }
    }
}

// The user's own nick is a highlight beside the highlight text, as a word of what
// someone said; the words of someone else in a query want the user too (flag 2),
// the user's own lines never.
TEST_F(ChatPrintTest, TheOwnNickHighlightsAndAQueryLineIsAPrivateMessage) {
    // The nick comes through a callback, as in the program; the view it returns points to a
    // literal, so it stays valid.
    list->context().ownNick = [] { return std::string_view("Selk"); };
    set("options.highlight.validate", "yes");
    set("options.highlight.text", "important");
    set("options.highlight.textonly", "no");
    // No line here contains "important", so each flag 1 is due to the nick alone. Flag 2 marks a
    // query line from the other person, and a highlight wins over it: "<bob> hi selk" in the query
    // gives 1, not 2. A sender's nick in the leading brackets does not count as being named.
    struct Case {
        const char* description;
        const char* window;
        const char* nickSetting;
        int kind;
        const char* line;
        int flag;
        int storedKind;
    } cases[] = {
        {"the nick in a channel line", "#chan", "yes", kMessageNormal, "<bob> selk: hi", 1, kMessageEvent},
        {"in IRC case", "#chan", "yes", kMessageNormal, "<bob> hi SELK", 1, kMessageEvent},
        {"inside a longer word it is none", "#chan", "yes", kMessageNormal, "<bob> selkie", 0, kMessageNormal},
        {"joined to a nick character it is none", "#chan", "yes", kMessageNormal, "<bob> selk_", 0,
         kMessageNormal},
        {"an action", "#chan", "yes", kMessageAction, "*** bob waves at Selk", 1, kMessageEvent},
        {"a notice", "#chan", "yes", kMessageNotice, "-bob- Selk, look", 1, kMessageEvent},
        {"the user's own line names the sender only", "#chan", "yes", kMessageNormal, "<Selk> hello", 0,
         kMessageNormal},
        {"a server line with the nick is no one's words", "#chan", "yes", kMessageSystem, "Selk is away", 0,
         kMessageSystem},
        {"the setting off", "#chan", "no", kMessageNormal, "<bob> selk: hi", 0, kMessageNormal},
        {"a query line of the other", "bob", "yes", kMessageNormal, "<bob> hi", 2, kMessageNormal},
        {"a query line naming the user is a highlight", "bob", "yes", kMessageNormal, "<bob> hi selk", 1,
         kMessageEvent},
        {"the user's own query line", "bob", "yes", kMessageNormal, "<Selk> hi", 0, kMessageNormal},
        {"a query's server line", "bob", "yes", kMessageSystem, "bob is away", 0, kMessageSystem},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        set("options.highlight.nick", c.nickSetting);
        ChatWindow* w = open(c.window);
        forgetPosts();
        w->print(c.kind, "%s", c.line);
        ASSERT_EQ(main.posted.size(), 1u);
        // The flag travels in the post while the kind is kept with the message, so a query line
        // can post 2 and still be stored as normal.
        EXPECT_EQ(main.posted[0], (Posted{kWindowPrinted, uintptr_t(w->id()), c.flag, {}}));
        EXPECT_EQ(w->messages()[w->messages().size() - 1].kind, c.storedKind);
    }
}

TEST_F(ChatPrintTest, SeparatorOnlyOnceAndOnlyInTheStatusWindow) {
    set("options.timestamp", "no");
    list->redrawAll();
    // Nothing has been printed yet, so there is nothing to separate and the store stays empty.
    status->printSeparator();   // a fresh window counts as separated
    EXPECT_TRUE(status->messages().empty());
    status->print(kMessageSystem, "failure");
    status->printSeparator();
    // The line before is already a separator, so this second call adds nothing: one text and one
    // empty line are stored.
    status->printSeparator();
    EXPECT_EQ(stored(status), (std::vector<std::string>{"failure", ""}));
    EXPECT_EQ(status->messages()[1].kind, kMessageInternal);
    status->print(kMessageSystem, "again");
    status->printSeparator();
    EXPECT_EQ(status->messages().size(), 4u);
    // Lines in the view are joined by a carriage return, so the two in a row are the empty
    // separator line, and the one at the end is the second separator.
    EXPECT_EQ(viewOf(status)->text(), "failure\r\ragain\r");
    channel->printSeparator();
    // The one message is the session start; in a channel the call stores nothing.
    EXPECT_EQ(channel->messages().size(), 1u);
}

// A separator is an empty line: a time on it would read as a line of its own.
TEST_F(ChatPrintTest, SeparatorCarriesNoTimestamp) {
    status->print(kMessageSystem, "x");
    status->printSeparator();
    EXPECT_EQ(viewOf(status)->lines().back(), "");
    EXPECT_EQ(viewOf(status)->lines().front(), "[09:05] x");
}

TEST_F(ChatPrintTest, RedrawShowsStoredLinesInNewColoursAtTheirOwnTimes) {
    set("options.highlight.text", "important");
    // Stored as an event when it is printed, which is what lets the redraw below colour it without
    // deciding the highlight again.
    channel->printMessage("important news", "bob");
    clock.local.hour = 10;
    channel->print(kMessageSystem, "later");
    set("skin.message.system", "#00000A");
    set("skin.message.event", "#00000B");
    set("skin.message.timestamp", "#00000C");
    forgetPosts();
    // Neither 09:05 nor 10:05 can come from the clock now, so the redraw must take each time from
    // its stored line.
    clock.local.hour = 23;
    list->redrawAll();
    MemoryMessageView* view = viewOf(channel);
    // The session start is back although the fixture emptied the view, because a redraw fills it
    // from the store.
    EXPECT_EQ(view->lines(), (std::vector<std::string>{"[09:05] *** начало сессии (22.12.2026 09:05:07)",
                                                       "[09:05] <bob> important news",
                                                       "[10:05] later"}));
    EXPECT_EQ(view->lastRun().color, blue(0xA));
    EXPECT_EQ(view->shown[1][1].text, u("<bob> important news"));
    EXPECT_EQ(view->shown[1][1].color, blue(0xB));   // still the highlight's kind
    EXPECT_EQ(view->shown[1][0].color, blue(0xC));
    // Redrawing announces nothing and, as the count below shows, prints nothing new: three lines
    // remain the session start and the two printed here.
    EXPECT_TRUE(main.posted.empty());
    EXPECT_EQ(channel->linesPrinted(), 3);
    EXPECT_EQ(viewOf(status)->clears, 1);
}

// The view remembers where it found its settings; keys removed, made again or
// replaced with the whole tree must still be read as they are now.
TEST_F(ChatPrintTest, SettingsAreReadAfreshWhenKeysGoAndComeBack) {
    ConfigTree fresh;
    fresh.at("options.timestamp").setValue("yes");
    fresh.at("options.timestamp.format").setValue("<%M>");
    fresh.at("skin.message.system").setValue("#000005");
    // The steps build on each other and must run in this order. Removing the timestamp key takes
    // the format below it along, so "b" has no time until "c" sets both again; with the skin keys
    // gone "d" falls back to colour 0; "f" swaps the whole tree, and its format shows the minute,
    // "<05>".
    struct Step {
        std::function<void()> change;
        const char* line;
        const char* shown;
        uint32_t color;
    } steps[] = {
        {[] {}, "a", "[09:05] a", blue(2)},
        {[] { config().removeTop("options.timestamp"); }, "b", "b", blue(2)},
        {[&] { set("options.timestamp", "yes"); set("options.timestamp.format", "%H"); }, "c", "09 c", blue(2)},
        {[] { config().removeTop("skin.message"); }, "d", "09 d", 0u},
        {[&] { set("skin.message.system", "#000003"); }, "e", "09 e", blue(3)},
        {[&] { config().assign(fresh); }, "f", "<05> f", blue(5)},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.line);
        step.change();
        list->redrawAll();   // as the settings dialog and a skin change do
        status->print(kMessageSystem, "%s", step.line);
        EXPECT_EQ(viewOf(status)->lines().back(), step.shown);
        EXPECT_EQ(viewOf(status)->lastRun().color, step.color);
    }
}

TEST_F(ChatPrintTest, WindowWithoutViewStoresAndPosts) {
    // The channel list window has no message view, so a print there can only be seen in the store
    // and in the post.
    ChatWindow* lists = open(kChannelListName);
    forgetPosts();
    lists->print(kMessageSystem, "row %i", 5);
    EXPECT_EQ(stored(lists).back(), "row 5");
    EXPECT_EQ(main.postedOf(kWindowPrinted).size(), 1u);
    EXPECT_FALSE(lists->hasLog());
}

TEST_F(ChatPrintTest, TheFormatNeverReadsArgumentsItWasNotGiven) {
    channel->print(kMessageNormal, "%s|%i|%s", 42, "text");
    // Arguments are written by their own type and not by the letter in the format: %s takes 42 and
    // %i takes "text". The third place has no argument left and becomes empty.
    EXPECT_EQ(stored(channel).back(), "42|text|");
}

// options.colors: "yes" keeps what the codes mean beside the text, "no" only removes
// them; either way the text that is stored, tested for the highlight and logged is
// the same text without codes.
TEST_F(ChatPrintTest, ColourCodesBecomeStylesWhenColoursAreOn) {
    const TextStyle red{4, kNoColor, false, false, false};
    const TextStyle bold{kNoColor, kNoColor, true, false, false};
    // Style positions count characters of the cleaned text. In "red and bold" red starts at 0,
    // ends at 3, and bold starts at 8, since "red and " has eight characters. An empty style marks
    // the return to plain text.
    struct Case {
        const char* description;
        const char* colors;
        const char* line;
        const char* stored;
        std::vector<StyleChange> styles;
        int storedKind;
    } cases[] = {
        {"on: colour and bold", "yes", "\x03" "4red\x03 and \x02" "bold", "red and bold",
         {{0, red}, {3, {}}, {8, bold}}, kMessageNormal},
        {"on: the highlight is found across codes", "yes", "very imp\x02ortant", "very important",
         {{8, bold}}, kMessageEvent},
        {"on: digits after a bare colour code stay", "yes", "\x03" "4red\x03 5 items", "red 5 items",
         {{0, red}, {3, {}}}, kMessageNormal},
        {"off: removed as always", "no", "\x03" "4red\x03 and \x02" "bold", "red and bold", {}, kMessageNormal},
        {"on, without codes", "YES", "plain", "plain", {}, kMessageNormal},
    };
    set("logging.enable", "yes");
    // Opened with logging already switched on, so that its lines reach the log read below.
    ChatWindow* logged = open("#logged");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        set("options.colors", c.colors);
        logged->print(kMessageNormal, "%s", c.line);
        StoredMessage last = logged->messages()[logged->messages().size() - 1];
        EXPECT_EQ(last.text, c.stored);
        EXPECT_EQ(last.styles(), c.styles);
        EXPECT_EQ(last.kind, c.storedKind);
        const std::string& log = files.content["Log\\#logged.txt"];
        // The newest line is what follows the last line break, so the log does not end in one. It
        // holds the timestamp and the cleaned text, whether colours are on or off.
        EXPECT_EQ(log.substr(log.rfind("\r\n") + 2), std::string("[09:05] ") + c.stored);
    }
}

TEST_F(ChatPrintTest, ScrollbackKeepsTheNewestLines) {
    set("options.timestamp", "no");
    set("options.scrollback", "3");
    for (int i = 0; i < 10; ++i) channel->print(kMessageNormal, "line %i", i);
    EXPECT_EQ(stored(channel), (std::vector<std::string>{"line 7", "line 8", "line 9"}));
    EXPECT_EQ(channel->messages().firstNumber(), 8u);   // the session start came first
    // A lower limit takes effect when the windows are redrawn after a settings change.
    set("options.scrollback", "2");
    // The redraw trims the store itself and not just the view, with no new line printed.
    channel->redraw();
    EXPECT_EQ(stored(channel), (std::vector<std::string>{"line 8", "line 9"}));
    EXPECT_EQ(viewOf(channel)->lines(), (std::vector<std::string>{"line 8", "line 9"}));
}

TEST_F(ChatPrintTest, ScrollbackThatIsNoCountKeepsTheDefault) {
    for (const char* value : {"0", "-5", "lots", ""}) {
        SCOPED_TRACE(value);
        set("options.scrollback", value);
        // The limit is checked after a print, with no redraw: printing is enough to apply the
        // setting. Zero, a negative number, a word and an empty value all give the default.
        channel->print(kMessageNormal, "x");
        EXPECT_EQ(channel->messages().limit(), MessageStore::kDefaultLimit);
    }
    set("options.scrollback", " 250");
    channel->print(kMessageNormal, "x");
    // A leading space does not spoil the number.
    EXPECT_EQ(channel->messages().limit(), 250u);
}

}  // namespace
}  // namespace selk
