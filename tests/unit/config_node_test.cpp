/*
 * Pins down the tree that holds the configuration: dotted paths lead to nodes, each with a name, a
 * text value and ordered children. The tests build small trees through at(), which creates what is
 * missing, and look at them through find(), item() or the text from writeConfigText, which shows
 * structure and order at once. Together they fix the rules callers lean on: names compare without
 * case, order is creation order, copies are deep, and lookups leave the tree as it was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "config/config_node.h"
#include "config/config_text.h"

namespace selk {
namespace {

std::vector<std::string> childNames(const ConfigNode& node) {
    std::vector<std::string> names;
    for (const auto& child : node.children()) names.push_back(child->name());
    return names;
}

std::vector<std::string> topNames(const ConfigTree& tree) { return childNames(tree.root()); }

TEST(ConfigTree, FreshTreeHoldsOneEmptyNode) {
    ConfigTree tree;
    EXPECT_EQ(topNames(tree), std::vector<std::string>{""});
    tree.at("options.theme");
    tree.at("aliases");
    EXPECT_EQ(topNames(tree), (std::vector<std::string>{"", "options", "aliases"}));
    // The empty path names the first top-level node, not the invisible root above it.
    EXPECT_EQ(&tree.at(""), tree.root().children().front().get());
}

TEST(ConfigTree, NamesCompareWithoutCaseAndKeepTheirFirstSpelling) {
    ConfigTree tree;
    tree.at("options.theme").setValue("Selk.osk");
    ConfigNode* found = tree.find("Options.THEME");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->value(), "Selk.osk");
    // The first call to at() fixes the spelling; later lookups in another case reach the same node
    // and do not rename it.
    EXPECT_EQ(found->name(), "theme");
    EXPECT_EQ(&tree.at("OPTIONS"), tree.find("options"));
    EXPECT_EQ(tree.at("OPTIONS").name(), "options");
    EXPECT_TRUE(tree.isYes("nothing.here") == false);
    tree.at("a.flag").setValue("YeS");
    EXPECT_TRUE(tree.isYes("A.Flag"));
}

TEST(ConfigTree, AtCreatesTheWholeChainAndFindCreatesNothing) {
    ConfigTree tree;
    EXPECT_EQ(tree.find("one.two.three"), nullptr);
    EXPECT_EQ(topNames(tree), std::vector<std::string>{""});
    ConfigNode& last = tree.at("one.two.three");
    EXPECT_EQ(tree.find("one.two.three"), &last);
    EXPECT_EQ(last.parent()->name(), "two");
    EXPECT_EQ(tree.find("one.two.four"), nullptr);
    EXPECT_EQ(tree.find("one")->count(), 1u);
    // Reading a missing path gives empty text and must not create the node, which the unchanged
    // count of "one.two" confirms.
    EXPECT_EQ(tree.value("one.two.missing"), "");
    EXPECT_EQ(tree.find("one.two")->count(), 1u);
}

TEST(ConfigNode, LeadingDotDescendsWhileAPlainPathNamesASibling) {
    ConfigTree tree;
    ConfigNode& entry = tree.at("server.0");
    tree.at("server.1");
    entry.at(".port").setValue("6667");
    EXPECT_EQ(tree.value("server.0.port"), "6667");
    // Without the dot the path is resolved beside server.0, among its siblings.
    EXPECT_EQ(entry.find("1"), tree.find("server.1"));
    entry.at("2").setValue("x");
    EXPECT_EQ(tree.value("server.2"), "x");
    EXPECT_EQ(entry.find(".missing"), nullptr);
    // A path that goes on below a node without children ends in null, not in the last node it
    // reached.
    EXPECT_EQ(entry.find(".port.deeper"), nullptr);
}

// With a leading dot the walk starts at the empty first node, so ".x" becomes a child of it and no
// top-level "x" appears. The written key keeps the dot, so that it leads back to the same place.
TEST(ConfigTree, LeadingDotOnATreeDescendsIntoItsFirstNode) {
    ConfigTree tree;
    tree.at(".x").setValue("1");
    EXPECT_EQ(childNames(tree.at("")), std::vector<std::string>{"x"});
    EXPECT_EQ(tree.find("x"), nullptr);
    EXPECT_EQ(writeConfigText(tree), ".x = '1';\n");
}

TEST(ConfigNode, EmptyComponentAfterTheFirstNamesAnEmptyChild) {
    ConfigTree tree;
    tree.at("a..b").setValue("1");
    tree.at("a.").setValue("2");
    // Both paths go through one and the same child: "a." stops at the empty name below "a", and
    // "a..b" passes through it to "b".
    EXPECT_EQ(childNames(*tree.find("a")), std::vector<std::string>{""});
    EXPECT_EQ(writeConfigText(tree), "a. = '2';\na..b = '1';\n");
}

TEST(ConfigNode, PositionsFollowCreationOrderNotNames) {
    ConfigTree tree;
    ConfigNode& inOrder = tree.at("nick");
    inOrder.at(".0").setValue("first");
    inOrder.at(".1").setValue("second");
    EXPECT_EQ(inOrder.item(1).name(), "1");
    EXPECT_EQ(inOrder.item(1).value(), "second");

    ConfigNode& reversed = tree.at("channel");
    reversed.at(".1").setValue("made first");
    // Position 0 still belongs to "1", because that child was made first; a numeric name has no
    // say in the order.
    reversed.at(".0").setValue("made second");
    EXPECT_EQ(reversed.item(0).name(), "1");
    EXPECT_EQ(reversed.item(0).value(), "made first");
}

TEST(ConfigNode, PositionPastTheEndIsEmptyAndWritesNothing) {
    ConfigTree tree;
    ConfigNode& list = tree.at("list");
    list.at(".a").setValue("1");
    list.at(".b").setValue("2");
    std::string before = writeConfigText(tree);
    // Past the end, item() still returns something that reads as an empty node, while itemAt()
    // returns null. Neither may lengthen the list, or a mere read would change what is saved.
    EXPECT_EQ(list.item(5).value(), "");
    EXPECT_EQ(list.item(5).count(), 0u);
    EXPECT_EQ(list.itemAt(5), nullptr);
    EXPECT_EQ(list.count(), 2u);
    EXPECT_EQ(writeConfigText(tree), before);
}

TEST(ConfigNode, MergeCopyOverlaysAndAppendsInSourceOrder) {
    ConfigTree source, target;
    source.at("n").setValue("from source");
    source.at("n.a").setValue("A");
    source.at("n.b").setValue("B new");
    source.at("n.b.deep").setValue("D");
    target.at("n.b").setValue("B old");
    target.at("n.c").setValue("C");
    target.at("n.b.kept").setValue("K");

    ConfigNode& n = target.at("n");
    n.copyFrom(*source.find("n"));
    EXPECT_EQ(n.value(), "from source");
    // "b" keeps its place and takes the new value, "c" is unknown to the source and stays, and "a"
    // is missing in the target and goes to the end.
    EXPECT_EQ(childNames(n), (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(target.value("n.b"), "B new");
    EXPECT_EQ(target.value("n.c"), "C");
    EXPECT_EQ(target.value("n.a"), "A");
    EXPECT_EQ(childNames(*target.find("n.b")), (std::vector<std::string>{"kept", "deep"}));
    // The copy is deep: changing the source later leaves the target alone.
    source.at("n.a").setValue("changed");
    EXPECT_EQ(target.value("n.a"), "A");
}

TEST(ConfigNode, MergeCopyIntoItsOwnSubtreeEnds) {
    ConfigTree tree;
    tree.at("a.b").setValue("1");
    tree.at("a.c").setValue("2");
    ConfigNode& inner = tree.at("a.b");
    // The source contains the target, so a naive walk would keep finding the children it has just
    // added. The result goes exactly one level deeper: a.b.b holds the "1" that a.b had before the
    // copy, and a.b itself takes the empty value of "a" and so gets no line.
    inner.copyFrom(*tree.find("a"));
    EXPECT_EQ(writeConfigText(tree), "a.b.b = '1';\na.b.c = '2';\na.c = '2';\n");
    ConfigNode& self = tree.at("a.c");
    // Copying a node onto itself must not lose its value.
    self.copyFrom(self);
    EXPECT_EQ(self.value(), "2");
}

TEST(ConfigNode, SetValueOfNothingStoresTheEmptyText) {
    ConfigTree tree;
    ConfigNode& node = tree.at("x");
    node.setValue("something");
    // The cast picks the const char* overload; a null pointer there counts as empty text.
    node.setValue(static_cast<const char*>(nullptr));
    EXPECT_EQ(node.value(), "");
    node.setValue(std::string("abc"));
    EXPECT_EQ(node.value(), "abc");
}

TEST(ConfigNode, IntValueReadsLeadingDecimal) {
    // The number is always read as decimal: "010" is 10 and "0x10" stops after the 0. Leading
    // white space and a sign are accepted, trailing text is ignored, and a value out of range is
    // held at the nearest int limit.
    struct Case { const char* text; int expected; } cases[] = {
        {"42", 42}, {"  \t42abc", 42}, {"-7", -7}, {"+3", 3}, {"", 0}, {"abc", 0},
        {"0x10", 0}, {"010", 10}, {"- 5", 0}, {"99999999999999", INT_MAX}, {"-99999999999999", INT_MIN},
    };
    ConfigTree tree;
    for (const Case& c : cases) {
        tree.at("n").setValue(c.text);
        EXPECT_EQ(tree.at("n").intValue(), c.expected) << '"' << c.text << '"';
    }
}

TEST(ConfigNode, AddReadsTheValueAsPercentIAndStoresDecimal) {
    // Unlike intValue(), add() lets the prefix choose the base: "0x10" is 16 and gives 17 with 1
    // added, "010" is octal 8 and gives 9, and "08" stops at the 8 and reads as 0. A sum above
    // INT_MAX stays at INT_MAX instead of wrapping round.
    struct Case { const char* text; int delta; int expected; } cases[] = {
        {"0", 1, 1}, {"", 1, 1}, {"abc", 1, 1}, {"41", 1, 42}, {"0x10", 1, 17}, {"0X1f", 0, 31},
        {"010", 1, 9}, {"08", 0, 0}, {"-5", 2, -3}, {" 7", -7, 0}, {"0x", 1, 1},
        {"2147483647", 1, INT_MAX},
    };
    ConfigTree tree;
    for (const Case& c : cases) {
        ConfigNode& node = tree.at("n");
        node.setValue(c.text);
        EXPECT_EQ(node.add(c.delta), c.expected) << '"' << c.text << '"';
        // The result goes back as decimal, so a hexadecimal or octal value loses its notation
        // after one add, even with a delta of 0.
        EXPECT_EQ(node.value(), std::to_string(c.expected));
    }
}

TEST(ConfigNode, SetIntStoresDecimalText) {
    ConfigTree tree;
    ConfigNode& node = tree.at("n");
    EXPECT_EQ(node.setInt(-12), -12);
    EXPECT_EQ(node.value(), "-12");
    EXPECT_EQ(node.setInt(INT_MIN), INT_MIN);
}

TEST(ConfigNode, RemovingTheFirstChildKeepsTheOthersInOrder) {
    ConfigTree tree;
    for (const char* name : {"a", "b", "c"}) tree.at(std::string("list.") + name).setValue(name);
    ConfigNode& list = tree.at("list");
    list.removeChild("A");
    EXPECT_EQ(childNames(list), (std::vector<std::string>{"b", "c"}));
    EXPECT_EQ(list.item(0).value(), "b");
    // Removing a name that does not exist is no error and leaves the list as it is.
    list.removeChild("missing");
    list.removeChild("c");
    list.removeChild("b");
    EXPECT_EQ(list.count(), 0u);
    EXPECT_EQ(tree.find("list.b"), nullptr);
}

TEST(ConfigNode, RemoveChildFollowsAPathBelowTheNode) {
    ConfigTree tree;
    tree.at("server.0.addr").setValue("a");
    tree.at("server.0.port").setValue("1");
    // The path starts below "server" without a leading dot, unlike the paths that at() and find()
    // take on a node.
    tree.at("server").removeChild("0.addr");
    EXPECT_EQ(tree.find("server.0.addr"), nullptr);
    EXPECT_EQ(tree.value("server.0.port"), "1");
}

TEST(ConfigTree, RemoveTopOfTheFirstNodeMovesTheHead) {
    ConfigTree tree;
    tree.at("").setValue("head");
    tree.at("second.x").setValue("1");
    tree.removeTop("");
    EXPECT_EQ(topNames(tree), std::vector<std::string>{"second"});
    // Once the empty head is gone, "second" is the first node, and a path with a leading dot now
    // leads into it.
    EXPECT_EQ(tree.find(".x"), tree.find("second.x"));
    tree.removeTop("second");
    EXPECT_TRUE(tree.root().children().empty());
    EXPECT_EQ(tree.find(".x"), nullptr);
    tree.at(".y").setValue("2");   // a tree that lost every node gets a new first node
    EXPECT_EQ(writeConfigText(tree), ".y = '2';\n");
}

TEST(ConfigTree, AssignReplacesWithADeepCopy) {
    ConfigTree a, b;
    a.at("").setValue("first");
    a.at("x.y").setValue("1");
    b.at("old").setValue("gone");
    b.assign(a);
    EXPECT_EQ(writeConfigText(b), writeConfigText(a));
    EXPECT_EQ(b.find("old"), nullptr);
    a.at("x.y").setValue("2");
    EXPECT_EQ(b.value("x.y"), "1");
    // Assigning a tree to itself must not clear the source before it has been copied.
    b.assign(b);
    EXPECT_EQ(b.value("x.y"), "1");
}

TEST(ConfigNode, LongListsStayCaseInsensitiveAndOrderedThroughRemovals) {
    ConfigTree tree;
    ConfigNode& list = tree.at("list");
    for (int i = 0; i < 1000; ++i) list.at(".Key" + std::to_string(i)).setInt(i);
    EXPECT_EQ(list.count(), 1000u);
    EXPECT_EQ(tree.find("list.KEY500")->intValue(), 500);
    EXPECT_EQ(list.item(999).name(), "Key999");
    list.removeChild("key500");
    EXPECT_EQ(tree.find("list.key500"), nullptr);
    // Removal closes the gap: Key501 moves from position 501 to 500, which leaves 999 children.
    EXPECT_EQ(list.item(500).name(), "Key501");
    list.at(".KEY500").setInt(-1);
    // A name that was removed and made again is a new node: it goes to the end, position 999, and
    // takes the new spelling.
    EXPECT_EQ(list.item(999).name(), "KEY500");
    EXPECT_EQ(tree.find("list.key500")->intValue(), -1);

    // appendChild may make a second node of a name; it takes over when the first goes.
    ConfigNode& twin = list.appendChild("key1");
    twin.setValue("twin");
    EXPECT_EQ(list.findChild("KEY1")->intValue(), 1);
    list.removeChild("key1");
    // Addresses are compared, since after the first "Key1" is removed the lookup has to find the
    // second node itself and not merely one with an equal name.
    EXPECT_EQ(list.findChild("KEY1"), &twin);
}

}  // namespace
}  // namespace selk
