// Every level's recorded solution wins it with three stars in the real game, and no level is won
// without a tap. The solutions live in tests/levels/solutions.txt.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

#include "../support/RecordedTaps.h"
#include "PlayRun.h"

namespace {

// A non-zero exit gives a null value, and a last line that does not parse gives a discarded one;
// neither is an object, so the is_object checks below stop the test before a field is read.
nlohmann::json play(const std::string& args) {
    levels::PlayRun run = levels::play(args);
    return run.exitCode == 0 ? run.result() : nlohmann::json();
}

class LevelTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelTest, RecordedSolutionWinsWithThreeStars) {
    const int level = GetParam();
    const std::string taps =
        testsupport::recordedTapsText(std::string(CORVILANE_SOURCE_DIR) + "/tests/levels/solutions.txt", level);
    ASSERT_FALSE(taps.empty()) << "level " << level << " has no recorded solution";
    // The quotes keep the shell from ending the command at a semicolon between two taps.
    const auto result = play("--level " + std::to_string(level) + " --taps \"" + taps + "\"");
    ASSERT_TRUE(result.is_object()) << "corvilane-play failed on level " << level;
    EXPECT_EQ(result["won"], true) << result;
    EXPECT_EQ(result["stars"], 3) << result;
}

TEST_P(LevelTest, IsNotWonWithoutATap) {
    const int level = GetParam();
    const auto result = play("--level " + std::to_string(level) + " --frames 1800");
    ASSERT_TRUE(result.is_object()) << "corvilane-play failed on level " << level;
    EXPECT_EQ(result["won"], false) << result;
}

// Range leaves out its end, so levels 1 to 30 run, with 7 named Level7; a level 31 needs the end
// raised to 32 and a recorded solution.
INSTANTIATE_TEST_SUITE_P(Levels, LevelTest, ::testing::Range(1, 31),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
