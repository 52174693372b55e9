/*
 * Reads config text into a ConfigTree and writes the tree back in one canonical form, so that
 * spelling, comments, escapes, lists and size limits can be compared as strings. Many cases go
 * through readAndWrite; others ask the tree itself with find and value, where the written text
 * would hide a difference such as a node with an empty value. Reading adds to the tree it is
 * given, so a case that needs a blank start declares its own ConfigTree. The limit and garbage
 * cases rest on one property: written text, read again, writes the same text.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "config/config_node.h"
#include "config/config_store.h"
#include "config/config_text.h"
#include "platform/platform.h"

namespace selk {
namespace {

using namespace std::string_literals;

// The tree is local, so nothing from one call can reach the next.
std::string readAndWrite(std::string_view text) {
    ConfigTree tree;
    readConfigText(text, tree);
    return writeConfigText(tree);
}

// What the format promises of any text: its tree, written and read again, writes
// the same text again.
void expectStableRoundTrip(std::string_view text) {
    // The input itself is not compared, since its spelling may differ from the canonical form; the
    // first output is already canonical and has to survive a second pass unchanged.
    std::string first = readAndWrite(text);
    EXPECT_EQ(readAndWrite(first), first);
}

TEST(ConfigReader, SpellingsOfTheSameEntriesGiveTheSameTree) {
    const std::string expected = "a.b = '1';\nc = 'two words';\n";
    // The last spelling sets a.b twice and names c as C. The later value wins, while the place in
    // the output and the case of the key stay those of the node's first mention.
    const char* spellings[] = {
        "a.b = '1';\nc = 'two words';\n",
        "a.b='1';c='two words';",
        "a.b '1' c 'two words'",
        "  // heading\r\n/* block */a.b /**/=//x\n'1'/*;*/;\r\n\t c // tail\n = /* */ 'two words' ;;,,",
        "a.b,'1',c;'two words'",
        "a.b = '0'; c = 'x'; a.b = '1'; C = 'two words';",
    };
    for (const char* text : spellings) EXPECT_EQ(readAndWrite(text), expected) << text;
    // A quote inside a key token belongs to the key: a key "a.b'1'" without a value.
    EXPECT_EQ(readAndWrite("a.b'1'\tc='two words'"), "c = 'two words';\n");
}

TEST(ConfigReader, EscapesInValues) {
    // Both members are std::string because a const char* would end the nul case at its zero byte.
    struct Case { std::string text, value; } cases[] = {
        {"k = 'it\\'s';", "it's"},
        {"k = 'a\\\\b';", "a\\b"},
        {"k = 'l1\\nl2\\rl3\\tl4';", "l1\nl2\rl3\tl4"},
        {"k = '\\1ACTION\\1';", "\x01" "ACTION\x01"},
        {"k = 'a\\qb';", "a b"},         // any other escaped byte is a space
        {"k = '\\0';", " "},
        {"k = 'raw\nline\r\nend';", "raw\nline\r\nend"},   // line ends are taken literally
        {"k = 'no // comment /* here */';", "no // comment /* here */"},
        {"k = 'semi;colon, equals=';", "semi;colon, equals="},
        {"k = 'nul\0byte';"s, "nul\0byte"s},
        {"k = 'unterminated", "unterminated"},
        {"k = 'ends in a backslash\\", "ends in a backslash"},
    };
    for (const Case& c : cases) {
        ConfigTree tree;
        readConfigText(c.text, tree);
        EXPECT_EQ(tree.value("k"), c.value) << c.text;
    }
}

TEST(ConfigWriter, EscapesReadBackToTheSameBytes) {
    ConfigTree tree;
    std::string every;
    // Ascending order fixes which bytes are neighbours: 1 stands before 2, and 9 to 13 stand
    // together. The substring checks below depend on that.
    for (int b = 1; b < 256; ++b) every += static_cast<char>(b);
    every += '\0';
    tree.at("all.bytes").setValue(every);
    tree.at("quote").setValue("it's a \\ test");
    std::string text = writeConfigText(tree);
    EXPECT_NE(text.find("quote = 'it\\'s a \\\\ test';\n"), std::string::npos);
    EXPECT_NE(text.find("\\1\x02"), std::string::npos);
    // Bytes 9 to 13 in a row: tab, line feed and carriage return are written as escapes, while 11
    // and 12 between them go out raw.
    EXPECT_NE(text.find("\\t\\n\x0b\x0c\\r"), std::string::npos);
    ConfigTree back;
    readConfigText(text, back);
    EXPECT_EQ(back.value("all.bytes"), every);
    EXPECT_EQ(back.value("quote"), "it's a \\ test");
}

TEST(ConfigWriter, WritesDepthFirstParentBeforeChildrenSkippingEmptyValues) {
    ConfigTree tree;
    tree.at("options").setValue("parent");
    tree.at("options.theme").setValue("Selk.osk");
    tree.at("empty.child").setValue("c");
    tree.at("empty.none");
    // Set last but written first: the empty key names the node ahead of all others, and its line
    // begins with the space before the equals sign.
    tree.at("").setValue("head");
    EXPECT_EQ(writeConfigText(tree),
              " = 'head';\noptions = 'parent';\noptions.theme = 'Selk.osk';\nempty.child = 'c';\n");
    // Twelve bytes are the whole first line: ten of text and two for the line end passed in.
    EXPECT_EQ(writeConfigText(tree, "\r\n").substr(0, 12), " = 'head';\r\n");
}

TEST(ConfigReader, EmptyValueCreatesTheNodeButWritesNothing) {
    ConfigTree tree;
    readConfigText("irc.nick.0 = '';", tree);
    // The empty output below cannot show whether the node was made, so find has to.
    ASSERT_NE(tree.find("irc.nick.0"), nullptr);
    EXPECT_EQ(tree.value("irc.nick.0"), "");
    EXPECT_EQ(writeConfigText(tree), "");
}

TEST(ConfigReader, ValueLineEndsComeBackEscaped) {
    EXPECT_EQ(readAndWrite("k = 'a\nb';"), "k = 'a\\nb';\n");
    EXPECT_EQ(readAndWrite("k = 'a\r\nb';"), "k = 'a\\r\\nb';\n");
}

TEST(ConfigReader, CommentsStartOnlyWhereATokenStarts) {
    ConfigTree tree;
    readConfigText("a//b = '1'; //c = '2';\nd/*e = '3'; /*f = '4'; */ g = '5'; /x = '6';", tree);
    EXPECT_EQ(tree.value("a//b"), "1");
    EXPECT_EQ(tree.find("c"), nullptr);
    EXPECT_EQ(tree.value("d/*e"), "3");
    EXPECT_EQ(tree.find("f"), nullptr);
    EXPECT_EQ(tree.value("g"), "5");
    EXPECT_EQ(tree.value("/x"), "6");
    EXPECT_EQ(readAndWrite("a = '1'; // no line end"), "a = '1';\n");
    EXPECT_EQ(readAndWrite("a = '1'; /* never closed b = '2';"), "a = '1';\n");
    // The star that opens the comment cannot also close it, so the slash right after it ends
    // nothing. The comment runs on to the next star and slash and takes b with it.
    EXPECT_EQ(readAndWrite("a = '1'; /*/ b = '2'; */ c = '3';"), "a = '1';\nc = '3';\n");
}

TEST(ConfigReader, NulIsAKeyByte) {
    ConfigTree tree;
    // The s suffix keeps the length; as a plain literal the text would end at the NUL and b would
    // never be read.
    readConfigText("a = '1';\n\0\nb = '2';"s, tree);
    EXPECT_EQ(tree.value("a"), "1");
    EXPECT_EQ(tree.value("b"), "2");
    EXPECT_EQ(tree.find("\0"s), nullptr);   // a key without a value makes no node
    readConfigText("\0 = 'x'; k\0ey = 'y';"s, tree);
    EXPECT_EQ(tree.value("\0"s), "x");
    EXPECT_EQ(tree.value("k\0ey"s), "y");
    EXPECT_EQ(writeConfigText(tree), "a = '1';\nb = '2';\n\0 = 'x';\nk\0ey = 'y';\n"s);
}

TEST(ConfigReader, ValueBeforeAnyKeyBelongsToTheFirstNode) {
    ConfigTree tree;
    tree.at("other").setValue("o");
    // The key .child has an empty first part, so its node hangs under the first node and is
    // written before other, although other was made earlier.
    readConfigText("= 'head value'; .child = 'c';", tree);
    EXPECT_EQ(tree.root().children().front()->value(), "head value");
    EXPECT_EQ(writeConfigText(tree), " = 'head value';\n.child = 'c';\nother = 'o';\n");
    expectStableRoundTrip(writeConfigText(tree));
}

TEST(ConfigReader, ReadingMergesIntoWhatTheTreeHolds) {
    ConfigTree tree;
    readConfigText("a = '1'; b = '2'; b.c = '3';", tree);
    // B finds the node made as b: its value is replaced, while its spelling, its place and its
    // child c stay.
    readConfigText("B = 'new'; d = '4';", tree);
    EXPECT_EQ(writeConfigText(tree), "a = '1';\nb = 'new';\nb.c = '3';\nd = '4';\n");
}

TEST(ConfigReader, FurtherValuesBecomeNumberedChildren) {
    ConfigTree tree;
    readConfigText("list = 'first', 'second', 'third'; single = 'only';", tree);
    const ConfigNode& list = *tree.find("list");
    EXPECT_EQ(list.value(), "first");
    // Three, not two: once a second value arrives, the first is held both by the node itself and
    // as child 0, so the children alone give the whole list. A lone value makes no children, as
    // single shows.
    ASSERT_EQ(list.count(), 3u);
    EXPECT_EQ(list.item(0).value(), "first");
    EXPECT_EQ(list.item(1).value(), "second");
    EXPECT_EQ(list.item(2).value(), "third");
    EXPECT_EQ(tree.value("list.1"), "second");
    EXPECT_EQ(tree.find("single")->count(), 0u);
    EXPECT_EQ(writeConfigText(tree),
              "list = 'first';\nlist.0 = 'first';\nlist.1 = 'second';\nlist.2 = 'third';\nsingle = 'only';\n");
    expectStableRoundTrip("list = 'first', 'second', 'third';");

    // A key token restarts the count, even for the same key.
    ConfigTree again;
    readConfigText("k = 'a'; k = 'b';", again);
    EXPECT_EQ(again.value("k"), "b");
    EXPECT_EQ(again.find("k")->count(), 0u);
    // Values before any key count for the empty key.
    readConfigText("'x' 'y'", again);
    EXPECT_EQ(again.value(".1"), "y");
}

TEST(ConfigReader, LongKeysAndValuesAreCutAt1023Bytes) {
    std::string longKey(2000, 'k'), longValue(5000, 'v');
    ConfigTree tree;
    readConfigText(longKey + " = '" + longValue + "'; after = 'read';", tree);
    ConfigNode* node = tree.find(longKey.substr(0, 1023));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->value(), longValue.substr(0, 1023));
    // The surplus of a long value must still be consumed up to its closing quote; left in the
    // input, it could be taken for further keys.
    EXPECT_EQ(tree.value("after"), "read");

    // The cut counts stored bytes: an escape is one byte.
    std::string escaped;
    // 1200 bytes of text but 600 stored ones, so the value stays under the limit and is kept
    // whole.
    for (int i = 0; i < 600; ++i) escaped += "\\n";
    ConfigTree lines;
    readConfigText("k = '" + escaped + "';", lines);
    EXPECT_EQ(lines.value("k"), std::string(600, '\n'));
    expectStableRoundTrip(longKey + " = '" + longValue + "';");
}

TEST(ConfigReader, NumberedChildrenThatCouldNotBeWrittenBackAreDropped) {
    // "key.1" of a 1023-byte key would not fit a key, so it would read back elsewhere.
    std::string key(1023, 'k');
    ConfigTree tree;
    readConfigText(key + " = 'a', 'b';", tree);
    EXPECT_EQ(tree.value(key), "a");
    EXPECT_EQ(tree.find(key)->count(), 0u);
    // 1021 bytes and the two of ".1" make exactly 1023, the longest key that still reads back.
    std::string fits(1021, 'f');
    readConfigText(fits + " = 'a', 'b';", tree);
    EXPECT_EQ(tree.value(fits + ".1"), "b");
    // Eleven values reach index 10, and ".10" takes the 1021-byte key to 1024. That last child is
    // dropped while 0 to 9 stay, and the written text must still be stable.
    expectStableRoundTrip(key + " = 'a', 'b'; " + fits + " = 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k';");
}

TEST(ConfigReader, BuiltinDefaultsHoldTheCtcpDelimiterAndWriteItBack) {
    ASSERT_NE(platform().resources, nullptr);
    ConfigTree defaults;
    readBuiltinDefaults(defaults);
    // The literal is split after \x01 because a hex escape takes every hex digit that follows, and
    // the A and C of ACTION are hex digits.
    EXPECT_EQ(defaults.value("aliases.me"), "privmsg $c :\x01" "ACTION $p\x01");
    EXPECT_NE(writeConfigText(defaults).find("aliases.me = 'privmsg $c :\\1ACTION $p\\1';\n"),
              std::string::npos);
    EXPECT_EQ(defaults.value("irc.away"), "Я отошел ненадолго");
    EXPECT_EQ(defaults.value("server.0.port"), "6669");
}

TEST(ConfigReader, GarbageNeverBreaksReading) {
    std::string manyKeys;
    for (int i = 0; i < 100000; ++i) manyKeys += "key" + std::to_string(i) + " = '" + std::to_string(i) + "';\n";
    ConfigTree tree;
    readConfigText(manyKeys, tree);
    EXPECT_EQ(tree.value("KEY99999"), "99999");
    // One more than the keys read: the first node, the one for the empty key, is there without
    // being set.
    EXPECT_EQ(tree.root().children().size(), 100001u);

    std::string manyValues = "k = ''";
    for (int i = 0; i < 100000; ++i) manyValues += ",'v'";
    ConfigTree values;
    readConfigText(manyValues, values);
    // The empty first value counts too: it becomes child 0, and the 100000 values after it take
    // the indices 1 to 100000.
    EXPECT_EQ(values.find("k")->count(), 100001u);
    EXPECT_EQ(values.value("k.99999"), "v");

    const std::string inputs[] = {
        std::string(1 << 20, '\0'),
        "k = '" + std::string(10 << 20, 'x'),
        "k = '" + std::string(1 << 20, '\\'),
        "/*" + std::string(1 << 20, '*'),
        std::string(1 << 20, '\''),
        std::string(1 << 20, '.') + " = 'deep'",
        "a" + std::string(4000, '.') + "b = 'dots'",
        "",
        "'",
        "/",
        "=,;",
    };
    for (const std::string& text : inputs) expectStableRoundTrip(text);

    // A fixed seed gives the same texts on each run, so a failing round can be repeated.
    std::mt19937 random(1);
    const char alphabet[] = "ab.'\\/*=;, \n\r\t\0\x01\xd0\xff";
    for (int round = 0; round < 200; ++round) {
        std::string text;
        // The subtraction leaves out the literal's terminator; the NUL written inside the alphabet
        // is still drawn.
        for (int i = 0; i < 300; ++i) text += alphabet[random() % (sizeof alphabet - 1)];
        expectStableRoundTrip(text);
    }
}

}  // namespace
}  // namespace selk
