// Every level's recorded solution wins it with three stars in the real game, and no level is won
// without a tap. The solutions live in tests/levels/solutions.txt.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "PlayRun.h"

namespace {

// The taps of each level, read from the solutions file.
std::map<int, std::string> solutions() {
    std::map<int, std::string> found;
    std::ifstream in(std::string(CORVILANE_SOURCE_DIR) + "/tests/levels/solutions.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        int level = 0;
        std::string taps;
        if (fields >> level >> taps) found[level] = taps;
    }
    return found;
}

bool hasOwnDocument(int level) {
    return std::filesystem::exists(std::string(CORVILANE_SOURCE_DIR) + "/src/maps/level" + std::to_string(level) +
                                   ".xml");
}

nlohmann::json play(const std::string& args) {
    levels::PlayRun run = levels::play(args);
    return run.exitCode == 0 ? run.result() : nlohmann::json();
}

class LevelTest : public ::testing::TestWithParam<int> {};

TEST_P(LevelTest, RecordedSolutionWinsWithThreeStars) {
    const int level = GetParam();
    const auto all = solutions();
    const auto it = all.find(level);
    if (it == all.end()) {
        ASSERT_FALSE(hasOwnDocument(level)) << "level " << level << " has a document but no recorded solution";
        GTEST_SKIP() << "level " << level << " has no document of its own yet";
    }
    const auto result = play("--level " + std::to_string(level) + " --taps \"" + it->second + "\"");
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

INSTANTIATE_TEST_SUITE_P(Levels, LevelTest, ::testing::Range(1, 31),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
