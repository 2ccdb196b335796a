// Levels 9 to 15: the relations each scene is built on, played in the real game (corvilane-play), and the
// locked eraser of level 12 leaving the finish line's body with the level, played in process.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "../game/flow/FlowFixture.h"
#include "PlayRun.h"

namespace {

constexpr double kPx = 4.0 / 3.0;  // screen pixels per design unit

double px(double units) { return units * kPx; }
double screenY(double height) { return 425 - height * kPx; }

// The --actors report at the end of the run (the first is the one after the load).
const nlohmann::json& endReport(const levels::PlayRun& run) { return run.lines[1]; }

levels::PlayRun played(int level, const std::string& taps, int frames) {
    std::string args = "--level " + std::to_string(level) + " --actors --frames " + std::to_string(frames);
    if (!taps.empty()) args += " --taps \"" + taps + "\"";
    return levels::play(args);
}

double num(const nlohmann::json& actor, const char* key) { return actor[key].get<double>(); }

TEST(LateIslandScenes, FinishLineLiesAtItsWholeScreenPixel) {
    // The band's centre is the finish height's screen y cut to a whole pixel: 247 becomes 95 (247.5 high) and
    // 245 becomes 98 (245.25 high).
    const struct { int level; double y; } cases[] = {
        {9, 119}, {10, 135}, {11, 113}, {12, 134}, {13, 153}, {14, 95}, {15, 98},
    };
    for (const auto& c : cases) {
        const auto run = played(c.level, "", 1);
        ASSERT_EQ(run.exitCode, 0) << "level " << c.level;
        const auto& finish = run.lines[0][0];
        ASSERT_EQ(finish["class"], "ActorFinish");
        EXPECT_DOUBLE_EQ(num(finish, "y"), c.y) << "level " << c.level;
    }
}

TEST(LateIslandScenes, GrowthStopsAtTheCap) {
    // Taps well past each object's limit; a box grows only while both its sides can.
    const struct { const char* what; int level; const char* taps; int frames; int id; double w, h; } cases[] = {
        {"level 10: box 56 grows once, to 40 x 90", 10, "5:146,351;12:147,352;19:147,352", 40, 56, px(40), 119.997},
        {"level 14: the big box grows once, to 90 x 50", 14, "5:161,381;10:160,384;15:160,396", 40, 3, 119.997,
         px(50)},
        {"level 15: the tall box grows once, to 50 x 90", 15, "5:54,216;10:54,215;15:54,215", 40, 24, px(50),
         119.997},
        {"level 9: a box in the pit grows to the cap", 9,
         "5:573,398;10:573,392;15:573,385;20:574,378;25:574,371;30:574,365;35:574,360", 60, 16, 119.997, 119.997},
    };
    for (const auto& c : cases) {
        const auto run = played(c.level, c.taps, c.frames);
        ASSERT_EQ(run.exitCode, 0) << c.what;
        const auto box = levels::actor(endReport(run), c.id);
        ASSERT_FALSE(box.is_null()) << c.what;
        EXPECT_NEAR(num(box, "w"), c.w, 0.01) << c.what;
        EXPECT_NEAR(num(box, "h"), c.h, 0.01) << c.what;
    }
}

TEST(LateIslandScenes, HiddenErasersKillWhatTouchesThem) {
    // Each hidden eraser is drawn only by the background, and still kills the active object that reaches it.
    const struct { const char* what; int level; const char* taps; int frames; int victim; } cases[] = {
        {"level 10: ball 55, grown, rises into the spike above the cart", 10, "5:78,338", 40, 55},
        {"level 11: the stack's bottom box, grown twice, meets the blade", 11, "20:595,378;30:595,371", 60, 14},
        {"level 12: box 1, grown once, reaches the spike in the cage", 12, "5:503,218", 30, 1},
        {"level 13: the box, grown once where it stands, reaches the caged spike", 13, "5:98,231", 30, 13},
        {"level 14: the left-trough box, 10 wider, reaches the spike's sliver", 14, "5:429,391", 30, 14},
        {"level 15: the top box, grown, reaches the cut-cornered block on its right", 15, "5:52,127", 10, 28},
    };
    for (const auto& c : cases) {
        const auto run = played(c.level, c.taps, c.frames);
        ASSERT_EQ(run.exitCode, 0) << c.what;
        EXPECT_GE(run.result()["deaths"].get<int>(), 1) << c.what;
        EXPECT_EQ(levels::actor(endReport(run), c.victim)["body"], "none") << c.what;
    }
}

TEST(LateIslandScenes, LevelNineTwoCappedBoxesStackInThePit) {
    // Capped, box 16 fills the 90-wide pit between its walls; box 9, capped too, can only stand on it.
    const auto run = played(9, "5:573,398;10:573,392;15:573,385;20:574,378;25:574,371;30:574,365;40:574,276;"
                               "45:575,266;50:575,260;55:575,253;60:575,248;65:575,241", 150);
    ASSERT_EQ(run.exitCode, 0);
    const auto lower = levels::actor(endReport(run), 16);
    const auto upper = levels::actor(endReport(run), 9);
    EXPECT_GE(num(lower, "x") - num(lower, "w") / 2, px(385) - 0.5);
    EXPECT_LE(num(lower, "x") + num(lower, "w") / 2, px(475) + 0.5);
    EXPECT_NEAR(num(upper, "w"), 119.997, 0.01);
    EXPECT_LE(num(upper, "y") + num(upper, "h") / 2, num(lower, "y") - num(lower, "h") / 2 + 1.5);
}

TEST(LateIslandScenes, LevelTenPoleTipsOntoTheBoxAndCartRunsIntoTheTallBox) {
    const auto run = played(10, "", 90);
    ASSERT_EQ(run.exitCode, 0);
    const auto& start = run.lines[0];
    const auto& end = endReport(run);
    // The pole, nearly upright and leaning left, tips about 19 degrees until it rests on box 5's corner.
    const double tipped = num(levels::actor(start, 4), "angle") - num(levels::actor(end, 4), "angle");
    EXPECT_GT(tipped, 15 * M_PI / 180);
    EXPECT_LT(tipped, 25 * M_PI / 180);
    const auto bridge = levels::actor(end, 5);
    EXPECT_NEAR(num(bridge, "x"), px(205), 2);
    EXPECT_NEAR(num(bridge, "angle"), 0, 0.02);
    // The cart has driven right until its front wheel presses on box 56, which stays upright.
    const auto wheel = levels::actor(end, 8);
    const auto tall = levels::actor(end, 56);
    EXPECT_NEAR(num(wheel, "x") + px(15), num(tall, "x") - px(15), 1.5);
    EXPECT_NEAR(num(tall, "angle"), 0, 0.02);
}

TEST(LateIslandScenes, LevelTenCartNeedsBallNineToDrive) {
    // With box 56 gone (grown into the hidden spike), the cart drives on, unless ball 9 came off it first.
    const struct { const char* what; const char* taps; bool drives; } cases[] = {
        {"ball 9 on its hinge", "5:146,351", true},
        {"ball 9 grown and loose", "5:146,351;8:43,398", false},
    };
    for (const auto& c : cases) {
        const auto run = played(10, c.taps, 120);
        ASSERT_EQ(run.exitCode, 0) << c.what;
        const double moved = num(levels::actor(endReport(run), 84), "x") - px(21);
        if (c.drives) {
            EXPECT_GT(moved, px(60)) << c.what;
        } else {
            EXPECT_LT(moved, px(20)) << c.what;
        }
    }
}

TEST(LateIslandScenes, LevelElevenBoxesAboveTheBottomOneClearTheBlade) {
    const auto run = played(11, "", 30);
    ASSERT_EQ(run.exitCode, 0);
    // The blade's top (34) lies below the second box's bottom.
    const auto second = levels::actor(endReport(run), 13);
    EXPECT_LT(num(second, "y") + num(second, "h") / 2, screenY(34));
}

TEST(LateIslandScenes, LevelTwelveBallRollsAgainstTheBoxUntouched) {
    const auto run = played(12, "", 150);
    ASSERT_EQ(run.exitCode, 0);
    const auto ball = levels::actor(endReport(run), 3);
    const auto box = levels::actor(endReport(run), 1);
    EXPECT_NEAR(num(ball, "x") - px(15), num(box, "x") + px(15), 1.5);
    // The locked spike above the box, held through id 0, stays where the background draws it.
    const auto spike = levels::actor(endReport(run), 19);
    EXPECT_NEAR(num(spike, "x"), num(levels::actor(run.lines[0], 19), "x"), 0.1);
    EXPECT_NEAR(num(spike, "y"), num(levels::actor(run.lines[0], 19), "y"), 0.1);
}

TEST(LateIslandScenes, LevelThirteenCartGoesOnWithItsOtherWheel) {
    // The box gone, a tap on the left wheel grows it off the cart; the right wheel drives the cart on.
    const auto run = played(13, "5:98,231;10:28,298", 60);
    ASSERT_EQ(run.exitCode, 0);
    const auto cart = levels::actor(endReport(run), 6);
    const auto wheel = levels::actor(endReport(run), 8);
    EXPECT_GT(num(cart, "x"), px(120));
    EXPECT_NEAR(num(wheel, "w"), px(40), 0.01);
    EXPECT_LT(num(wheel, "x"), num(cart, "x"));
}

TEST(LateIslandScenes, LevelFourteenBigBoxFallsAwayAndTheLeverStays) {
    const auto run = played(14, "5:161,381;10:160,384;15:160,396", 60);
    ASSERT_EQ(run.exitCode, 0);
    const auto& end = endReport(run);
    EXPECT_GT(num(levels::actor(end, 3), "y"), 445);                 // out of play below the screen
    EXPECT_NEAR(num(levels::actor(end, 10), "angle"), 0, 0.05);      // still on its hinge and the post
    // The link hangs from the lever's left end by its upper end, 73.7 from its lower corner.
    const auto link = levels::actor(end, 5);
    EXPECT_NEAR(std::hypot(num(link, "x") - px(228), num(link, "y") - screenY(41)), px(73.7), 3);
}

TEST(LateIslandScenes, LevelFourteenTrayDropsOntoTheRims) {
    const auto run = played(14, "", 60);
    ASSERT_EQ(run.exitCode, 0);
    const auto& end = endReport(run);
    const auto tray = levels::actor(end, 29);                         // its origin is the underside's left end
    EXPECT_NEAR(num(tray, "y"), screenY(100), 1.5);
    EXPECT_NEAR(num(tray, "angle"), 0, 0.02);
    EXPECT_NEAR(num(levels::actor(end, 20), "y"), screenY(25), 1.5);  // both boxes down on the trough floor
    EXPECT_NEAR(num(levels::actor(end, 22), "y"), screenY(55), 1.5);
}

TEST(LateIslandScenes, LevelFifteenErasersStayWhereTheBackgroundDrawsThem) {
    const auto run = played(15, "", 60);
    ASSERT_EQ(run.exitCode, 0);
    // The left cut-cornered block carries the right one's outline about (9, 230), turned half a turn.
    const auto left = levels::actor(run.lines[0], 34);
    EXPECT_NEAR(std::fabs(num(left, "angle")), M_PI, 0.01);
    EXPECT_NEAR(num(left, "x"), px(9), 0.01);
    EXPECT_NEAR(num(left, "y"), screenY(230), 0.01);
    // The small piece under the ceiling, whose corner reaches into it, neither turns nor moves.
    for (int id : {30, 32, 34, 36, 44}) {
        const auto before = levels::actor(run.lines[0], id);
        const auto after = levels::actor(endReport(run), id);
        EXPECT_NEAR(num(after, "x"), num(before, "x"), 0.05) << "eraser " << id;
        EXPECT_NEAR(num(after, "y"), num(before, "y"), 0.05) << "eraser " << id;
        EXPECT_NEAR(num(after, "angle"), num(before, "angle"), 0.005) << "eraser " << id;
    }
}

TEST(LateIslandScenes, LevelFifteenPedestalBoxLiftsTheStackIntoTheBand) {
    // Grown once, the pedestal's box clears both blocks at the posts' feet and lifts everything above it by
    // 10: the top box, 4.5 below the band, rises into it.
    const auto run = played(15, "5:53,296", 40);
    ASSERT_EQ(run.exitCode, 0);
    const auto pedestal = levels::actor(endReport(run), 22);
    EXPECT_EQ(pedestal["body"], "dynamic");
    EXPECT_NEAR(num(pedestal, "w"), px(40), 0.01);
    const auto top = levels::actor(endReport(run), 28);
    EXPECT_LT(num(top, "y") - num(top, "h") / 2, screenY(241.5));
    EXPECT_EQ(run.result()["deaths"], 0);
}

class LevelTwelveLockTest : public flowtest::FlowTest {};

TEST_F(LevelTwelveLockTest, LockOnTheFinishLineEndsWithTheLevel) {
    start({{"LevelActive", host::Value(int64_t{13})}});
    loadAndStart(12, nullptr);
    b2Body* finish = game().actorFinish->body;
    ASSERT_NE(finish, nullptr);
    // Id 0 finds the finish line's body, which carries the spike's lock while level 12 is played.
    int held = 0;
    for (b2JointEdge* e = finish->GetJointList(); e; e = e->next) ++held;
    EXPECT_EQ(held, 1);
    tick(30);
    loadAndStart(13, nullptr);
    EXPECT_EQ(game().actorFinish->body->GetJointList(), nullptr);
}

}  // namespace
