// !THROW and the 32-slot table of scheduled events, run on the timer ticks.
#include <gtest/gtest.h>

#include "irc/commands/interpreter.h"
#include "irc/commands/scheduled_events.h"
#include "support/cmd_fixture.h"

namespace selk::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(ScheduledEvents, ThirtyTwoSlotsLowestFirstAndTheThirtyThirdDropped) {
    ScheduledEvents table;
    // Scheduled at tick 100 with a delay of 10, these events are due at 110.
    for (int i = 0; i < 32; ++i) EXPECT_TRUE(table.schedule("e" + std::to_string(i), 10, 100));
    // A full table refuses the newcomer and leaves the 32 waiting events as they are.
    EXPECT_FALSE(table.schedule("late", 10, 100));
    EXPECT_EQ(table.busy(), 32u);
    Lines fired;
    table.runDue(109, [&](const std::string& name) { fired.push_back(name); });
    EXPECT_TRUE(fired.empty());
    // The due tick itself counts as reached. The events run in the order of their slots, and their
    // slots are free afterwards.
    table.runDue(110, [&](const std::string& name) { fired.push_back(name); });
    EXPECT_EQ(fired.size(), 32u);
    EXPECT_EQ(fired.front(), "e0");
    EXPECT_EQ(table.busy(), 0u);
    EXPECT_TRUE(table.schedule("again", 0, 5));
    EXPECT_EQ(table.name(0), "again");
    // An event without a name is refused although 31 slots are free.
    EXPECT_FALSE(table.schedule("", 5, 5));
}

TEST(ScheduledEvents, DueTimesCompareAcrossTheTickWrap) {
    ScheduledEvents table;
    // 0xFFFFFF00 + 0x200 wraps round to 0x100.
    table.schedule("wrap", 0x200, 0xFFFFFF00u);
    EXPECT_EQ(table.due(0), 0x100u);
    int runs = 0;
    // As plain numbers the present tick is far above 0x100, yet 257 ms are still to go, so the due
    // time has to be judged by the difference.
    table.runDue(0xFFFFFFFFu, [&](const std::string&) { ++runs; });
    EXPECT_EQ(runs, 0);
    table.runDue(0x100u, [&](const std::string&) { ++runs; });
    EXPECT_EQ(runs, 1);
    // A due time that comes out as 0 stays busy, one millisecond later.
    table.schedule("zero", 0x100, 0xFFFFFF00u);
    // The sum wraps to exactly 0, the value that would leave the slot looking free; storing 1
    // keeps the event at the cost of a millisecond.
    EXPECT_EQ(table.due(0), 1u);
    EXPECT_EQ(table.busy(), 1u);
    // Names are kept to 127 bytes.
    table.schedule(std::string(200, 'n'), 0, 0);
    // The event before still holds slot 0, so this one is in slot 1.
    EXPECT_EQ(table.name(1).size(), 127u);
}

class Throw : public CommandFixture {};

TEST_F(Throw, TheEventRunsInTheStatusWindowWhenDue) {
    tree.at("event.onFoo").setValue("/!log fired $c");
    ChatWindow& channel = joined("#c");
    irc.clock.ticks = 1000;
    run(channel, "/!throw onFoo 5000");
    irc.clock.ticks = 5999;
    runScheduledEvents(context);
    EXPECT_TRUE(shown(irc.status()).empty());
    irc.clock.ticks = 6000;
    runScheduledEvents(context);
    // The command was given in #c, but the event runs in the status window, where $c is empty,
    // hence the blank at the end.
    EXPECT_EQ(shown(irc.status()), Lines{"LOG: fired "});
    EXPECT_EQ(events.busy(), 0u);
}

TEST_F(Throw, MissingDelayIsZeroAndNoParametersScheduleNothing) {
    run("/!THROW onBar");
    EXPECT_EQ(events.busy(), 1u);
    // The due time equals the clock as long as the clock is not 0, which would be stored as 1.
    EXPECT_EQ(events.due(0), irc.clock.ticks);
    run("/!throw");
    EXPECT_EQ(events.busy(), 1u);
}

TEST_F(Throw, AnEventThatThrowsItselfRunsOncePerTick) {
    // The event schedules itself again with no delay and is due at once. A pass must not pick up
    // what was added during it, or it would run without end; the clock stands still here, so two
    // passes give exactly two lines.
    tree.at("event.onLoop").setValue("/!throw onLoop 0");
    tree.at("event.onLoop.0").setValue("/!log tick");
    run("/!throw onLoop 0");
    runScheduledEvents(context);
    runScheduledEvents(context);
    EXPECT_EQ(shown(irc.status()), (Lines{"LOG: tick", "LOG: tick"}));
    EXPECT_EQ(events.busy(), 1u);
}

TEST_F(Throw, AThirtyThirdPendingThrowIsIgnored) {
    tree.at("event.onEach").setValue("/!log each");
    // Events of the same name are not merged: each throw takes a slot of its own, and the last of
    // the 33 finds none.
    for (int i = 0; i < 33; ++i) run("/!throw onEach 10");
    EXPECT_EQ(events.busy(), 32u);
    irc.clock.ticks += 10;
    runScheduledEvents(context);
    EXPECT_EQ(shown(irc.status()).size(), 32u);
}

}  // namespace
}  // namespace selk::testing
