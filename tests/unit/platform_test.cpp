#include <gtest/gtest.h>

#include "platform/clock.h"
#include "doubles/memory_platform.h"

namespace selk {
namespace {

TEST(Clock, TickComparisonSurvivesTheWrap) {
    EXPECT_TRUE(tickReached(10, 10));
    EXPECT_TRUE(tickReached(5, 0xFFFFFFF0u));     // now wrapped past the deadline
    EXPECT_FALSE(tickReached(0xFFFFFFF0u, 5));    // deadline is after the wrap
    EXPECT_FALSE(tickReached(9, 10));
}

TEST(MemoryFiles, UpdateFailsOnReadOnlyFileAndReplaceKeepsIt) {
    MemoryFiles files;
    files.content["Data.dat"] = "x = 'y';";
    files.readOnly.insert("Data.dat");
    EXPECT_EQ(files.open("Data.dat", FileMode::update), nullptr);
    EXPECT_EQ(*readWholeFile(files, "Data.dat", FileMode::read), "x = 'y';");
    files.content["tmp"] = "new";
    EXPECT_FALSE(files.replace("tmp", "Data.dat"));
    EXPECT_EQ(files.content["Data.dat"], "x = 'y';");
}

}  // namespace
}  // namespace selk
