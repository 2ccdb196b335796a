// Levels 24 to 31: the relations each scene depends on, played in the real game (corvilane-play).
// Screen pixels throughout: x right, y down; a finish strip spans its line's y - 5 to y + 5.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayRun.h"

namespace {

// What one case expects of one actor at the last frame played.
enum class Expect {
    Dead,         // its body is gone
    Alive,        // it still has its body
    TopInStrip,   // alive, its top (y - h/2) at or above the strip's lower edge
    TopBelowStrip // alive, its top below the strip's lower edge
};

struct SceneCase {
    const char* name;
    int level;
    const char* taps;
    int frames;
    int id;
    Expect expect;
    double stripLower;  // the finish strip's lower edge, screen y
    double w = 0, h = 0; // the size it must have, when not 0
};

class SceneTest : public ::testing::TestWithParam<SceneCase> {};

TEST_P(SceneTest, ActorEndsAsExpected) {
    const SceneCase& c = GetParam();
    std::string args = "--level " + std::to_string(c.level) + " --actors --frames " + std::to_string(c.frames);
    if (*c.taps) args += std::string(" --taps \"") + c.taps + "\"";
    const auto run = levels::play(args);
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GE(run.lines.size(), 3u);
    const auto a = levels::actor(run.lines[run.lines.size() - 2], c.id);
    ASSERT_FALSE(a.is_null()) << "no actor " << c.id;
    const bool alive = a["body"] != "none";
    const double top = a["y"].get<double>() - a["h"].get<double>() / 2;
    switch (c.expect) {
        case Expect::Dead: EXPECT_FALSE(alive) << a; break;
        case Expect::Alive: EXPECT_TRUE(alive) << a; break;
        case Expect::TopInStrip:
            EXPECT_TRUE(alive) << a;
            EXPECT_LE(top, c.stripLower) << a;
            break;
        case Expect::TopBelowStrip:
            EXPECT_TRUE(alive) << a;
            EXPECT_GT(top, c.stripLower) << a;
            break;
    }
    if (c.w > 0) {
        EXPECT_NEAR(a["w"].get<double>(), c.w, 0.01) << a;
    }
    if (c.h > 0) {
        EXPECT_NEAR(a["h"].get<double>(), c.h, 0.01) << a;
    }
}

const std::vector<SceneCase> kCases = {
    // Level 24, strip 126 to 136.
    {"L24TopLeftBallReachesTheStripAfterOneGrowth", 24, "1:29,158", 1, 11, Expect::TopInStrip, 136, 53.333},
    {"L24TopLeftBallStartsJustBelowTheStrip", 24, "", 1, 11, Expect::TopBelowStrip, 136},
    {"L24LandingBoxDiesOnTheEraserTip", 24, "1:366,211", 5, 8, Expect::Dead, 136},
    {"L24LandingBoxUntouchedStays", 24, "", 120, 8, Expect::Alive, 136},
    {"L24PitBoxGrowsOnceAndStays", 24, "10:457,385;20:457,380", 120, 0, Expect::Alive, 136, 119.997, 66.666},
    // Level 26, strip 106 to 116.
    {"L26WideBoxIsCappedByItsFirstTapAndReachesTheStrip", 26, "15:216,145;30:216,138", 60, 0, Expect::TopInStrip, 116,
     119.997, 53.333},
    {"L26TallBoxGrowsOnce", 26, "15:107,271;30:107,266;45:107,266", 60, 3, Expect::Alive, 116, 53.333, 119.997},
    {"L26TallerBoxGrowsOnce", 26, "15:320,278;30:320,278", 60, 14, Expect::Alive, 116, 53.333, 119.997},
};

INSTANTIATE_TEST_SUITE_P(Levels24To31, SceneTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

}  // namespace
