// corvilane-play as a tool: level 1 won by growing the ball, the argument checks.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace {

struct PlayRun {
    int exitCode = -1;
    std::string out;
};

PlayRun runPlay(const std::string& args) {
    PlayRun run;
    const std::string command = std::string(CORVILANE_PLAY) + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buf{};
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), pipe)) > 0) run.out.append(buf.data(), n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::vector<nlohmann::json> lines(const std::string& out) {
    std::vector<nlohmann::json> result;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos) end = out.size();
        if (end > start) result.push_back(nlohmann::json::parse(out.substr(start, end - start)));
        start = end + 1;
    }
    return result;
}

TEST(PlayHarnessTest, GrowingTheBallWinsLevelOne) {
    PlayRun run = runPlay("--level 1 --taps \"30:327,245;45:327,240\" --actors");
    ASSERT_EQ(run.exitCode, 0) << run.out;
    auto json = lines(run.out);
    ASSERT_EQ(json.size(), 3u) << run.out;
    // After the load: the finish line, the hill and the ball, in registration order.
    const auto& loaded = json[0];
    ASSERT_EQ(loaded.size(), 3u);
    EXPECT_EQ(loaded[1]["class"], "ActorGround");
    EXPECT_EQ(loaded[1]["body"], "static");
    EXPECT_EQ(loaded[2]["id"], 5);
    EXPECT_EQ(loaded[2]["class"], "ActorCircle");
    EXPECT_EQ(loaded[2]["figure"], 2);
    EXPECT_DOUBLE_EQ(loaded[2]["x"].get<double>(), 326.667);
    EXPECT_DOUBLE_EQ(loaded[2]["y"].get<double>(), 229);
    EXPECT_DOUBLE_EQ(loaded[2]["w"].get<double>(), 53.333);
    EXPECT_EQ(loaded[2]["asleep"], true);
    // The win clears the level down to the finish line.
    EXPECT_EQ(json[1].size(), 1u);
    const auto& result = json[2];
    EXPECT_EQ(result["level"], 1);
    EXPECT_EQ(result["won"], true);
    EXPECT_GT(result["frame"].get<int>(), 45 + 74);
    EXPECT_EQ(result["score"], 999 - static_cast<int>(result["time"].get<double>()));
    EXPECT_EQ(result["stars"], 3);
    EXPECT_EQ(result["deaths"], 0);
}

TEST(PlayHarnessTest, WithoutTapsLevelOneIsNotWon) {
    PlayRun run = runPlay("--level 1 --frames 120");
    ASSERT_EQ(run.exitCode, 0);
    auto json = lines(run.out);
    ASSERT_EQ(json.size(), 1u);
    EXPECT_EQ(json[0]["won"], false);
    EXPECT_TRUE(json[0]["frame"].is_null());
    EXPECT_TRUE(json[0]["score"].is_null());
}

TEST(PlayHarnessTest, BadArgumentsExitWithTwo) {
    for (const char* args : {"", "--level", "--level 0", "--level 32", "--level 1x", "--level 1 --frames 0",
                             "--level 1 --taps \"0:1,2\"", "--level 1 --taps \"3:1\"", "--level 1 --taps \"3:a,2\"",
                             "--level 1 --png-at 3", "--level 1 --seed -1", "--level 1 --bogus"}) {
        SCOPED_TRACE(args);
        EXPECT_EQ(runPlay(args).exitCode, 2);
    }
}

}  // namespace
