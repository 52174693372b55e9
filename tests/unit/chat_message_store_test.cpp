// Stored lines: every text kept whole and in order across the store's blocks, with
// its time and kind.
#include <gtest/gtest.h>

#include <string>

#include "chat/message_store.h"

namespace selk {
namespace {

TEST(MessageStore, KeepsEveryLineAcrossBlocks) {
    MessageStore store;
    std::vector<std::u16string> texts;
    for (int i = 0; i < 3000; ++i) {
        // Lengths from 0 to 4095 units, so that lines meet every block boundary.
        std::u16string text(static_cast<size_t>(i * 37 % 4096), static_cast<char16_t>(u'а' + i % 32));
        texts.push_back(text);
        CalendarTime t{2026, 12, 22, 2, i % 24, i % 60, (i / 60) % 60, i % 1000};
        store.append(text, t, i % 8);
    }
    ASSERT_EQ(store.size(), texts.size());
    for (size_t i = 0; i < texts.size(); ++i) {
        ASSERT_EQ(store[i].view(), texts[i]) << i;
        EXPECT_EQ(store[i].kind, i % 8);
        CalendarTime t = store[i].time.calendar();
        EXPECT_EQ(t.hour, static_cast<int>(i % 24));
        EXPECT_EQ(t.second, static_cast<int>((i / 60) % 60));
        EXPECT_EQ(t.milliseconds, static_cast<int>(i % 1000));
        EXPECT_EQ(t.year, 2026);
    }
}

TEST(MessageStore, LongerTextIsCutTo4095Units) {
    MessageStore store;
    store.append(std::u16string(5000, u'x'), {}, 0);
    EXPECT_EQ(store[0].length, 4095);
}

}  // namespace
}  // namespace selk
