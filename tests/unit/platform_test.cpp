#include <gtest/gtest.h>

#include "platform/clock.h"

namespace selk {
namespace {

TEST(Clock, TickComparisonSurvivesTheWrap) {
    EXPECT_TRUE(tickReached(10, 10));
    EXPECT_TRUE(tickReached(5, 0xFFFFFFF0u));     // now wrapped past the deadline
    EXPECT_FALSE(tickReached(0xFFFFFFF0u, 5));    // deadline is after the wrap
    EXPECT_FALSE(tickReached(9, 10));
}

}  // namespace
}  // namespace selk
