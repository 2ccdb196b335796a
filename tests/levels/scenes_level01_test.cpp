// Level 1: the ball stands asleep above the hill until play starts, then drops onto the hilltop.
#include <gtest/gtest.h>

#include "PlayRun.h"

TEST(LevelOneScene, BallDropsOntoTheHilltop) {
    const auto run = levels::play("--level 1 --actors --frames 60");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 3u);
    const auto before = levels::actor(run.lines[0], 5);
    const auto after = levels::actor(run.lines[1], 5);
    EXPECT_EQ(before["asleep"], true);
    EXPECT_DOUBLE_EQ(before["y"].get<double>(), 229);
    // Resting on the flat top at height 115: centre 20 above it, screen y 425 - 135 * 4/3.
    EXPECT_NEAR(after["y"].get<double>(), 245, 1.0);
    EXPECT_NEAR(after["x"].get<double>(), 326.667, 1.0);
}
