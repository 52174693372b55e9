// The keys of an open menu: moving, opening and closing popups, running entries,
// and the letter of each label that runs it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "portable_ui/menu/menu_keys.h"

namespace selk {
namespace {

TEST(MenuKeysTest, KeysAnswerAsTheSystemsMenusDo) {
    // The values are the number of entries, the selected index or -1, whether the selected entry
    // opens a popup, whether this popup is nested in another, and whether there is a bar to move
    // along.
    MenuKeyPlace plain{3, 1, false, false, false};
    MenuKeyPlace none{3, -1, false, false, true};
    MenuKeyPlace onPopupEntry{3, 2, true, false, true};
    // Has a bar as well, so the left key shows that closing a nested popup comes before moving
    // along the bar.
    MenuKeyPlace nested{2, 0, false, true, true};
    // With no entries there is no index to wrap to, so the answer must be no move at all.
    MenuKeyPlace empty{0, -1, false, true, true};
    struct Case {
        const char* name;
        MenuKey key;
        MenuKeyPlace place;
        // An empty answer means the key does nothing. Moves that concern no entry, such as
        // nextInBar, leave the index at its default.
        MenuKeyAnswer answer;
    } cases[] = {
        {"down moves on", MenuKey::down, plain, {MenuMove::select, 2}},
        {"down from nothing takes the first", MenuKey::down, none, {MenuMove::select, 0}},
        {"up from nothing takes the last", MenuKey::up, none, {MenuMove::select, 2}},
        {"down from the last comes round", MenuKey::down, onPopupEntry, {MenuMove::select, 0}},
        {"up from the first comes round", MenuKey::up, {3, 0, false, false, false}, {MenuMove::select, 2}},
        {"home and end", MenuKey::end, plain, {MenuMove::select, 2}},
        {"home", MenuKey::home, plain, {MenuMove::select, 0}},
        {"an empty popup has nothing to select", MenuKey::down, empty, {}},
        {"enter runs the selected", MenuKey::enter, plain, {MenuMove::choose, 1}},
        {"enter with nothing selected", MenuKey::enter, none, {}},
        {"enter on a popup entry opens it", MenuKey::enter, onPopupEntry, {MenuMove::openSubmenu, 2}},
        {"right opens a popup entry", MenuKey::right, onPopupEntry, {MenuMove::openSubmenu, 2}},
        {"right elsewhere goes along the bar", MenuKey::right, none, {MenuMove::nextInBar}},
        {"right without a bar does nothing", MenuKey::right, plain, {}},
        {"left along the bar", MenuKey::left, none, {MenuMove::previousInBar}},
        {"left closes a nested popup", MenuKey::left, nested, {MenuMove::closeSubmenu}},
        {"left without a bar does nothing", MenuKey::left, plain, {}},
        {"escape closes a nested popup only", MenuKey::escape, nested, {MenuMove::closeSubmenu}},
        {"escape closes the outermost", MenuKey::escape, none, {MenuMove::close}},
        {"other keys mean nothing", MenuKey::other, plain, {}},
    };
    // Moving up from -1 needs care: plain wrapping would give (-1 - 1 + 3) % 3 = 1, but the last
    // entry, 2, is wanted. Down from -1 fits the same sum as any other step and gives 0.
    for (const Case& c : cases) EXPECT_EQ(answerMenuKey(c.key, c.place), c.answer) << c.name;
}

// The results are positions in each label, not letters. In the last command С is taken, and so is
// п, both at the start of the second word and at position 1, which leaves и at position 2.
TEST(MenuKeysTest, EachEntryGetsALetterOfItsOwn) {
    // The commands menu: two entries begin with the same letter.
    const std::vector<std::u16string> commands{u"Отсутствую...", u"Войти на канал...", u"Поменять ник...",
                                               u"Список каналов", u"Список пользователей"};
    // О, В, П, С; then "пользователей" begins with a taken П, so the first letter free.
    EXPECT_EQ(menuMnemonics(commands), (std::vector<int>{0, 0, 0, 0, 2}));
    // A later word's first letter before any other letter.
    const std::vector<std::u16string> entries{u"Entry 0", u"Entry 1", u"entry two", u"#selk", u"...", u""};
    // Digits count as letters here, so "Entry 1" gets its 1 at position 6. Case is ignored: the e
    // of "entry two" is taken by "Entry 0", and the t at 6 is used. Labels with no letter or digit
    // get -1.
    EXPECT_EQ(menuMnemonics(entries), (std::vector<int>{0, 6, 6, 1, -1, -1}));
}

TEST(MenuKeysTest, ALetterRunsItsEntryOrSelectsAmongThoseThatShareIt) {
    const std::vector<std::u16string> labels{u"Файл", u"Выход", u"Вид"};
    const std::vector<int> letters{0, 0, 0};   // two entries share В (more entries than letters)
    MenuKeyPlace place{3, -1, false, false, true};
    // Only one entry has this letter, so it runs at once, in either case of the letter.
    EXPECT_EQ(answerMenuLetter(u'ф', labels, letters, place), (MenuKeyAnswer{MenuMove::choose, 0}));
    EXPECT_EQ(answerMenuLetter(u'Ф', labels, letters, place), (MenuKeyAnswer{MenuMove::choose, 0}));
    // A shared letter must not run anything, since the choice would be ambiguous; it only moves
    // the selection to the next entry that has it.
    EXPECT_EQ(answerMenuLetter(u'в', labels, letters, place), (MenuKeyAnswer{MenuMove::select, 1}));
    place.selected = 1;
    EXPECT_EQ(answerMenuLetter(u'в', labels, letters, place), (MenuKeyAnswer{MenuMove::select, 2}));
    place.selected = 2;
    // From the last entry the search comes round and passes over entry 0, which has another
    // letter, to reach 1.
    EXPECT_EQ(answerMenuLetter(u'В', labels, letters, place), (MenuKeyAnswer{MenuMove::select, 1}));
    EXPECT_EQ(answerMenuLetter(u'z', labels, letters, place), MenuKeyAnswer{});
    EXPECT_EQ(answerMenuLetter(u' ', labels, letters, place), MenuKeyAnswer{});
    // The letter of the selected popup entry opens it.
    place = {3, 0, true, false, true};
    // Here the matching entry is also the selected one, so the place's popup flag applies to it
    // and turns choose into openSubmenu.
    EXPECT_EQ(answerMenuLetter(u'ф', labels, letters, place), (MenuKeyAnswer{MenuMove::openSubmenu, 0}));
}

// In Windows menu text a single & underlines the character after it and && draws one &. An & that
// belongs to the label must be doubled, or it would be taken for a mark.
TEST(MenuKeysTest, TheLetterIsMarkedForDrawingAndAmpersandsStayText) {
    EXPECT_EQ(labelWithMnemonic(u"Выход", 0), u"&Выход");
    EXPECT_EQ(labelWithMnemonic(u"Entry 1", 6), u"Entry &1");
    // Position 1 counts in the label as given, before anything is inserted: the mark goes in front
    // of a, and the label's own & at position 2 is doubled.
    EXPECT_EQ(labelWithMnemonic(u"#a&b", 1), u"#&a&&b");
    // With -1 no mark is added, but the doubling still takes place.
    EXPECT_EQ(labelWithMnemonic(u"&", -1), u"&&");
}

}  // namespace
}  // namespace selk
