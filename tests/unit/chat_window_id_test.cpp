// The first window of the process has the id the main window relies on.
#include <gtest/gtest.h>

#include "support/chat_fixture.h"

namespace selk {
namespace {

class FirstWindowTest : public testing::ChatFixture {};

TEST_F(FirstWindowTest, StatusWindowCreatedFirstHasId5000) {
    EXPECT_EQ(status->id(), 5000);
    EXPECT_EQ(open("#chan")->id(), 5001);
    EXPECT_EQ(nextWindowId(), 5002);
}

}  // namespace
}  // namespace selk
