// The main window's arithmetic: the stacking of the layout string, docking at 8
// pixels, the address under a double click and the nick of a list row.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "portable_ui/frame/docking.h"
#include "portable_ui/frame/main_layout.h"
#include "portable_ui/frame/pane_row_nick.h"
#include "portable_ui/message_view/address_word.h"

namespace selk {
namespace {

using E = LayoutElement;

struct Placed {
    E element;
    int top, height;
    friend bool operator==(const Placed&, const Placed&) = default;
};

// Stacks with fixed heights (menu 20, input 16, tabs 24) in a 400-pixel client.
std::vector<Placed> stack(std::string_view layout, PaneArea* area, std::map<E, int> taken = {}) {
    std::map<E, int> heights{{E::menuBar, 20}, {E::inputLine, 16}, {E::tabStrip, 24}};
    std::vector<Placed> placed;
    *area = stackLayout(
        parseLayout(layout), 400, [&](E e) { return heights[e]; },
        [&](E e, int top, int height) {
            placed.push_back({e, top, height});
            return taken.count(e) ? taken[e] : height;
        });
    return placed;
}

TEST(MainLayout, BuiltInLayoutPutsBarsOnTopAndTheInputLineAtTheBottom) {
    PaneArea area;
    EXPECT_EQ(stack("menu:tab:channel:input", &area),
              (std::vector<Placed>{{E::menuBar, 0, 20}, {E::tabStrip, 20, 24}, {E::inputLine, 384, 16}}));
    EXPECT_EQ(area.top, 44);
    EXPECT_EQ(area.height, 340);
}

TEST(MainLayout, InputFirstAndTabsAtTheBottom) {
    PaneArea area;
    EXPECT_EQ(stack("input:channel:tab", &area),
              (std::vector<Placed>{{E::inputLine, 0, 16}, {E::tabStrip, 376, 24}}));
    EXPECT_EQ(area.top, 16);
    EXPECT_EQ(area.height, 360);
}

TEST(MainLayout, ElementTakingAnotherHeightPushesThePanes) {
    PaneArea area;
    // The tab bar wrapped into two rows after it was moved.
    auto placed = stack("MENU:Tabs:channel:input", &area, {{E::tabStrip, 48}});
    EXPECT_EQ(placed[1], (Placed{E::tabStrip, 20, 24}));
    EXPECT_EQ(area.top, 68);
    EXPECT_EQ(area.height, 316);
}

TEST(MainLayout, UnknownTokensAndTheLimitOfNineEntries) {
    LayoutTable table = parseLayout("menu:bogus::tab:menu:menu:menu:menu:menu:menu:menu:input");
    EXPECT_EQ(table.count, 9u);
    EXPECT_EQ(table.entries[1].element, E::tabStrip);
    EXPECT_EQ(parseLayout("").count, 0u);
    EXPECT_FALSE(parseLayout("channel:input").entries[0].fromTop);
}

TEST(MainLayout, MissingElementTakesNoRoom) {
    PaneArea area = stackLayout(
        parseLayout("menu:tab:channel:input"), 300, [](E e) { return e == E::inputLine ? 16 : -1; },
        [](E, int, int h) { return h; });
    EXPECT_EQ(area.top, 0);
    EXPECT_EQ(area.height, 284);
}

TEST(Docking, MoveSnapsWithinEightPixelsOfTheWorkArea) {
    const DockRect start{300, 300, 940, 780};
    const DockRect work{0, 0, 1024, 738};
    struct Case {
        int cursorX;
        int expectLeft;
    } cases[] = {{8, 0}, {9, 9}, {-8, 0}, {-9, -9}, {305, 300}, {309, 309}};
    for (const Case& c : cases) {
        DockRect r = dockMove(start, work, {c.cursorX, 100}, {0, 0});
        EXPECT_EQ(r.left, c.expectLeft) << c.cursorX;
        EXPECT_EQ(r.right - r.left, 640) << c.cursorX;
    }
    // The bottom edge snaps too, and the size stays.
    DockRect r = dockMove({0, 0, 640, 480}, work, {100, 255}, {0, 0});
    EXPECT_EQ(r, (DockRect{100, 258, 740, 738}));
}

TEST(Docking, SizingHoldsTheMinimumAndSnapsOnlyDraggedEdges) {
    const DockRect start{100, 100, 740, 580};
    const DockRect work{0, 0, 1024, 738};
    // WMSZ_LEFT dragged far right: the left edge stops 200 left of the right one.
    EXPECT_EQ(dockSize(start, work, 1, {900, 0}), (DockRect{540, 100, 740, 580}));
    // WMSZ_BOTTOMRIGHT: both edges come within 8 of the work area and snap.
    EXPECT_EQ(dockSize(start, work, 8, {280, 150}), (DockRect{100, 100, 1024, 738}));
    EXPECT_EQ(dockSize(start, work, 8, {275, 149}), (DockRect{100, 100, 1015, 729}));
    // WMSZ_TOP near the start: back to the start; the other edges are untouched
    // even when they are near the work area.
    EXPECT_EQ(dockSize({4, 100, 1020, 580}, work, 3, {0, 5}), (DockRect{4, 100, 1020, 580}));
    EXPECT_EQ(dockSize(start, work, 3, {0, -95}), (DockRect{100, 0, 740, 580}));
}

TEST(AddressWord, WordUnderThePointer) {
    const std::string text = "\r[12:00] <bob> see www.example.org\tnow";
    struct Case {
        std::string_view at;
        std::optional<std::string> word;
    } cases[] = {{"example", "www.example.org"}, {"www", "www.example.org"}, {"now", "now"},
                 {" see", std::nullopt}, {"\tnow", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(wordAt(text, text.find(c.at)), c.word) << c.at;
    // A word running back to the start of the fetched text may be cut: nothing.
    EXPECT_EQ(wordAt("example.org more", 3), std::nullopt);
    EXPECT_EQ(wordAt("x", 5), std::nullopt);
}

TEST(AddressWord, OnlyWebAndMailAddressesComeOut) {
    struct Case {
        std::string_view word;
        std::optional<std::string> address;
    } cases[] = {
        {"www.example.org", "http://www.example.org"},
        {"example.de", "http://example.de"},
        {"example.d", std::nullopt},
        {"nodot", std::nullopt},
        {"bob@example.org", "mailto:bob@example.org"},
        {"MAILTO:bob@example.org", "MAILTO:bob@example.org"},
        {"HTTPS://example.org/x", "HTTPS://example.org/x"},
        {"http://x", "http://x"},
        // Another scheme is neither a web nor a mail address, whatever follows.
        {"file://c:/windows/x.exe", std::nullopt},
        {"javascript:alert@x", std::nullopt},
        {"javascript:alert(1)//example.org", std::nullopt},
        {"C:\\windows\\notepad.exe", std::nullopt},
        {"mailto:nobody", std::nullopt},
        // A web address with an '@' in its path or user part stays a web address.
        {"https://example.org/@dave/1", "https://example.org/@dave/1"},
        {"http://user@example.org", "http://user@example.org"},
        // A port is not a scheme.
        {"www.example.org:8080/x", "http://www.example.org:8080/x"},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(addressOfWord(c.word), c.address) << c.word;
}

TEST(PaneRowNick, ChannelAndUserListRows) {
    EXPECT_EQ(nickOfChannelRow("@bob"), "bob");
    EXPECT_EQ(nickOfChannelRow("+@bob"), "@bob");
    EXPECT_EQ(nickOfChannelRow("alice"), "alice");
    EXPECT_EQ(nickOfUserRow("#selk ~u host irc.example bob H :0 Bob"), "bob");
    EXPECT_EQ(nickOfUserRow("#selk ~u host irc.example bob"), std::nullopt);
    EXPECT_EQ(nickOfUserRow("too few fields"), std::nullopt);
}

}  // namespace
}  // namespace selk
