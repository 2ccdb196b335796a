// Levels 2 to 8: the relations each scene is built on, played in the real game. Most cases run
// corvilane-play; the ones that need the level flow itself (a restart, the next-level button, the
// joints left after a growth) run the game in-process.
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <string>
#include <vector>

#include "../game/flow/FlowFixture.h"
#include "PlayRun.h"
#include "engine/SoundEngine.h"
#include "host/audio.h"

namespace {

// Screen y of a design height.
double screenY(double height) { return 425 - height * 4 / 3; }

// --- played in corvilane-play ----------------------------------------------------------------------------

// Level 2's flat box starts wider than the cap: its first tap trims its width to the cap and makes it just
// under 10 taller; a box grows only while both sides can, so later taps change nothing.
TEST(LevelTwoScene, FlatBoxGrowsOnceToTheCap) {
    struct Case {
        const char* taps;
    };
    for (const Case c : {Case{"5:72,240"}, Case{"5:72,240;15:80,233;25:80,233"}}) {
        SCOPED_TRACE(c.taps);
        const auto run = levels::play(std::string("--level 2 --actors --frames 40 --taps \"") + c.taps + "\"");
        ASSERT_EQ(run.exitCode, 0);
        const auto box = levels::actor(run.lines[1], 5);
        EXPECT_NEAR(box["w"].get<double>(), 119.997, 1e-3);
        EXPECT_NEAR(box["h"].get<double>(), 53.333, 1e-3);
        EXPECT_EQ(run.result()["deaths"], 0);
    }
}

// Untouched, the truck carries both boxes up the bend: with its wheels on the plateau (centres at 165) the bed
// lies at about 189 and both boxes are still on it.
TEST(LevelTwoScene, TruckCarriesBothBoxesToThePlateau) {
    const auto run = levels::play("--level 2 --actors --frames 300");
    ASSERT_EQ(run.exitCode, 0);
    const auto& at = run.lines[1];
    EXPECT_NEAR(levels::actor(at, 3)["y"].get<double>(), screenY(165), 1.5);
    const double bed = levels::actor(at, 2)["x"].get<double>();  // the tailgate's outer side, screen px
    for (int id : {5, 6}) {
        SCOPED_TRACE(id);
        const auto box = levels::actor(at, id);
        EXPECT_GT(box["x"].get<double>(), bed + 5 * 4.0 / 3);
        EXPECT_LT(box["x"].get<double>(), bed + 100 * 4.0 / 3);
    }
    const auto flat = levels::actor(at, 5);
    EXPECT_NEAR(flat["y"].get<double>() + flat["h"].get<double>() / 2, screenY(189), 3.0);  // its underside
}

// The upper box stands 2 from the cab's back wall: grown in the frame of the tap, its right side reaches
// the wall (100 along the truck); untapped it has fallen behind by then as the truck pulls away.
TEST(LevelTwoScene, GrownUpperBoxPressesOnTheCabWall) {
    struct Case {
        const char* taps;
        double lowest, highest;  // the gap between the box's right side and the wall, screen px
    };
    for (const Case c : {Case{"5:104,189", -1.0, 1.0}, Case{"", -8.0, -4.0}}) {
        SCOPED_TRACE(c.taps);
        const auto run = levels::play(std::string("--level 2 --actors --frames 5 --taps \"") + c.taps + "\"");
        ASSERT_EQ(run.exitCode, 0);
        const auto truck = levels::actor(run.lines[1], 2);
        const auto box = levels::actor(run.lines[1], 6);
        const double gap = box["x"].get<double>() + box["w"].get<double>() / 2 - (truck["x"].get<double>() + 100 * 4.0 / 3);
        EXPECT_GT(gap, c.lowest);
        EXPECT_LT(gap, c.highest);
    }
}

// Level 3: the ball reaches the band only lifted by a box heavy enough to hold it there: neither the ball
// nor the box grown alone wins, a ball grown on a box only 70 wide turns the seesaw back, and a ball grown
// first is too heavy to lift.
TEST(LevelThreeScene, OnlyAHeavyCounterweightLiftsTheBallIntoTheBand) {
    const std::string box4 = "5:200,265;10:200,265;15:200,265;20:200,265";
    const std::string box6 = box4 + ";25:200,265;30:200,265";
    const std::string ball3 = "70:456,218;76:456,218;82:456,218";
    struct Case {
        std::string taps;
        bool won;
    };
    const Case cases[] = {
        {"5:480,258;10:480,250;15:480,245;20:480,240;25:480,235", false},  // the ball alone, to the cap
        {box6, false},                                                      // the box alone, to the cap
        {box4 + ";" + ball3, false},                                        // box 70, ball 70
        {"5:480,258;10:480,250;15:480,245;60:200,265;65:200,265;70:200,265;75:200,265;80:200,265;85:200,265",
         false},  // ball 70 first: too heavy for the box at the cap
        {box6 + ";" + ball3, true},                                         // box 90, ball 70
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        const auto run = levels::play("--level 3 --frames 450 --taps \"" + c.taps + "\"");
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.result()["won"], c.won);
    }
}

// Hidden erasers never move: level 4's pair (one locked to the world, one to id 0, which finds the finish
// line's body) and level 5's strips, over a whole level's worth of frames.
TEST(HiddenErasers, StayWhereTheDocumentPutsThem) {
    struct Case {
        int level;
        std::vector<int> erasers;
    };
    for (const Case& c : {Case{4, {1, 2}}, Case{5, {2, 3}}}) {
        SCOPED_TRACE(c.level);
        const auto run = levels::play("--level " + std::to_string(c.level) + " --actors --frames 1800");
        ASSERT_EQ(run.exitCode, 0);
        for (int id : c.erasers) {
            SCOPED_TRACE(id);
            const auto before = levels::actor(run.lines[0], id);
            const auto after = levels::actor(run.lines[1], id);
            ASSERT_FALSE(after.is_null());
            EXPECT_EQ(after["body"], "dynamic");
            // The first step settles the eraser against the ground it dips into by a fraction of a pixel.
            EXPECT_NEAR(after["x"].get<double>(), before["x"].get<double>(), 1.0);
            EXPECT_NEAR(after["y"].get<double>(), before["y"].get<double>(), 1.0);
            EXPECT_NEAR(after["angle"].get<double>(), 0, 0.05);
        }
    }
}

// Level 4 reads as 7 bodies and 2 locked hinges; the right eraser's hinge names id 0, which is the
// finish line's body at play.
TEST(LevelFourScene, LocksTheRightEraserToTheFinishLinesBody) {
    const auto run = levels::play("--level 4 --actors --joints --frames 1");
    ASSERT_EQ(run.exitCode, 0);
    int bodies = 0;
    for (const auto& a : run.lines[0]) bodies += a["class"] != "ActorFinish";
    EXPECT_EQ(bodies, 7);
    ASSERT_EQ(run.lines[1].size(), 2u);
    bool onFinish = false;
    for (const auto& j : run.lines[1]) {
        EXPECT_EQ(j["kind"], "locked");
        if (j["a"] == 0 && j["b"] == 2) onFinish = true;
    }
    EXPECT_TRUE(onFinish);
}

// Level 5: a box centred 1 right of the shaft's middle touches the right-hand strip when it is 68 wide.
// The lower boxes reach 70 in three taps and the top box in four, and die there; a tap fewer leaves them alive.
TEST(LevelFiveScene, ABoxGrownTo70WideDiesOnAStrip) {
    struct Case {
        int id;
        const char* taps;
        bool dies;
    };
    const Case cases[] = {
        {4, "5:335,298;10:335,298", false},
        {4, "5:335,298;10:335,298;15:335,298", true},
        {5, "5:335,245;10:335,238;15:335,231", true},
        {6, "5:335,192;10:335,185;15:335,178", false},
        {6, "5:335,192;10:335,185;15:335,178;20:335,171", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        const auto run = levels::play(std::string("--level 5 --actors --frames 60 --taps \"") + c.taps + "\"");
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.result()["deaths"], c.dies ? 1 : 0);
        EXPECT_EQ(levels::actor(run.lines[1], c.id)["body"], c.dies ? "none" : "dynamic");
    }
}

// Level 6: only a ball grown once is thrown onto the shelf alive; grown more before the paddle comes, it is
// thrown into the lava under the slab, and left alone it never moves.
TEST(LevelSixScene, PaddleThrowsABallGrownOnceOntoTheShelf) {
    struct Case {
        const char* taps;
        int deaths;
        double x, height;  // where the ball rests, when it lives
    };
    const Case cases[] = {
        {"", 0, 159, 100},
        {"10:212,292", 0, 30, 122},
        {"10:212,292;14:212,286", 1, 0, 0},
        {"10:212,292;14:212,286;18:212,280", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taps);
        const auto run = levels::play(std::string("--level 6 --actors --frames 300 --taps \"") + c.taps + "\"");
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.result()["won"], false);
        EXPECT_EQ(run.result()["deaths"], c.deaths);
        const auto ball = levels::actor(run.lines[1], 6);
        if (c.deaths == 0) {
            EXPECT_NEAR(ball["x"].get<double>(), c.x * 4 / 3, 2.0);
            EXPECT_NEAR(ball["y"].get<double>(), screenY(c.height), 2.0);
        }
    }
}

// Level 7: the boxes placed in the air stay put (asleep) until play starts, then drop and settle on the
// shaft's floor one on the other (heights 10 to 70).
TEST(LevelSevenScene, BoxesFallWhenPlayStarts) {
    const auto run = levels::play("--level 7 --actors --frames 60");
    ASSERT_EQ(run.exitCode, 0);
    struct Case {
        int id;
        double placed, settled;  // centre heights
    };
    for (const Case c : {Case{5, 55, 25}, Case{6, 145, 55}}) {
        SCOPED_TRACE(c.id);
        const auto before = levels::actor(run.lines[0], c.id);
        const auto after = levels::actor(run.lines[1], c.id);
        EXPECT_EQ(before["asleep"], true);
        EXPECT_NEAR(before["y"].get<double>(), screenY(c.placed), 1e-3);
        EXPECT_NEAR(after["y"].get<double>(), screenY(c.settled), 1.0);
        EXPECT_NEAR(after["x"].get<double>(), 68 * 4.0 / 3, 1.5);
    }
}

// Level 7: the paddle just clears the resting ball; grown by one tap it is inside the sweep, and the
// paddle knocks it off the plateau into the shaft.
TEST(LevelSevenScene, PaddleClearsTheBallUntilItGrows) {
    struct Case {
        const char* taps;
        bool knocked;
    };
    for (const Case c : {Case{"", false}, Case{"2:255,285", true}}) {
        SCOPED_TRACE(c.taps);
        const auto run = levels::play(std::string("--level 7 --actors --frames 90 --taps \"") + c.taps + "\"");
        ASSERT_EQ(run.exitCode, 0);
        const auto ball = levels::actor(run.lines[1], 7);
        EXPECT_EQ(run.result()["deaths"], 0);
        if (c.knocked) {
            EXPECT_LT(ball["x"].get<double>(), 115 * 4.0 / 3);  // over the shaft
        } else {
            EXPECT_NEAR(ball["x"].get<double>(), 191 * 4.0 / 3, 1.0);
            EXPECT_NEAR(ball["y"].get<double>(), screenY(105), 1.0);
        }
    }
}

// Level 8: one tap makes the box in the left pit as wide as the pit and level with the floor, and a
// tapped hanging ball comes off its hinge and drops into the right pit, filling it to the floor.
TEST(LevelEightScene, GrownBoxAndBallFillThePits) {
    const auto run = levels::play("--level 8 --actors --frames 120 --taps \"5:220,398;10:381,266\"");
    ASSERT_EQ(run.exitCode, 0);
    struct Case {
        int id;
        double x;  // the pit's middle
    };
    for (const Case c : {Case{7, 165}, Case{8, 287.5}}) {
        SCOPED_TRACE(c.id);
        const auto a = levels::actor(run.lines[1], c.id);
        EXPECT_NEAR(a["w"].get<double>(), 53.333, 1e-3);
        EXPECT_NEAR(a["x"].get<double>(), c.x * 4 / 3, 4.0);
        // Heights 5 to 45; the box wedged between the pit's walls may stand up to 2 higher.
        EXPECT_NEAR(a["y"].get<double>(), screenY(26), 2.0);
    }
}

// --- played in-process ------------------------------------------------------------------------------------

class LevelFlowTest : public flowtest::FlowTest {
protected:
    Actor* byId(int id) {
        for (Actor* a : Defs::actorManager->actorsAll)
            if (a && a->id == id && !dynamic_cast<ActorFinish*>(a)) return a;
        return nullptr;
    }
    b2Vec2 pixels(int id) {
        Actor* a = byId(id);
        return a && a->body ? PhysVals::ratioValue * a->body->GetPosition() : b2Vec2(-1, -1);
    }
};

// Level 2: the truck stands still while the level is prepared, drives right from the first play frame (its
// wheels turning clockwise), and a restart puts it back at the left end.
TEST_F(LevelFlowTest, TruckDrivesFromTheFirstPlayFrameAndARestartPutsItBack) {
    start();
    tick();
    Defs::main->loadMap(2);
    const b2Vec2 placed = pixels(2);
    EXPECT_NEAR(placed.x, 0, 1e-3);
    EXPECT_NEAR(placed.y, screenY(114), 1e-3);
    tick();  // made ready: no step yet
    ASSERT_TRUE(Defs::isGamePlay);
    EXPECT_EQ(pixels(2).x, placed.x);
    EXPECT_EQ(byId(3)->body->GetAngularVelocity(), 0.f);
    tick();  // the first play frame
    EXPECT_GT(byId(3)->body->GetAngularVelocity(), 0.f);
    EXPECT_GT(byId(4)->body->GetAngularVelocity(), 0.f);
    tick(59);
    EXPECT_GT(pixels(2).x, placed.x + 20);

    game().levelRestart();
    EXPECT_NEAR(pixels(2).x, placed.x, 1e-3);
    EXPECT_NEAR(pixels(2).y, placed.y, 1e-3);
    tick();
    EXPECT_EQ(pixels(2).x, placed.x);
}

// Level 8: a tap on a wheel of the lower cart rebuilds it without its hinge, so it comes loose from the
// cart and stays loose; the other wheel keeps its motor (speed 3 where the cart is the first body, -3 where
// the ball is).
TEST_F(LevelFlowTest, TappedWheelOfTheLowerCartComesLoose) {
    struct Case {
        int tapped, other;
        float otherSpeed;
    };
    for (const Case c : {Case{4, 5, 3.f}, Case{5, 4, -3.f}}) {
        SCOPED_TRACE(c.tapped);
        TearDown();
        SetUp();
        start();
        tick();
        loadAndStart(8, nullptr);
        tick(4);
        const b2Vec2 wheel = pixels(c.tapped);
        app->tap(wheel.x, wheel.y + 12);  // the wheel's lower part, below the cart
        tick();
        ASSERT_NE(byId(c.tapped)->body, nullptr);
        EXPECT_GT(byId(c.tapped)->currentParams->size.x, 50.);
        for (int f = 0; f < 60; ++f) {
            Actor* tapped = byId(c.tapped);
            Actor* other = byId(c.other);
            ASSERT_NE(tapped->body, nullptr) << "frame " << f;
            ASSERT_EQ(tapped->body->GetJointList(), nullptr) << "frame " << f;
            ASSERT_NE(other->body, nullptr);
            ASSERT_NE(other->body->GetJointList(), nullptr);
            auto* motor = static_cast<b2RevoluteJoint*>(other->body->GetJointList()->joint);
            ASSERT_TRUE(motor->IsMotorEnabled());
            EXPECT_EQ(motor->GetMotorSpeed(), c.otherSpeed);
            EXPECT_EQ(motor->GetMaxMotorTorque(), 200000.f);
            tick();
        }
    }
}

// Going on from level 4 to level 5 by the next-level button keeps the island music playing: the same
// channel, never stopped.
TEST_F(LevelFlowTest, NextLevelFromFourToFiveKeepsTheIslandMusic) {
    start({{"LevelActive", int64_t{4}}});
    tick();
    loadAndStart(4, nullptr);
    SoundEngine* sound = Defs::soundEngine;
    const auto music = sound->chanelMusicGame;
    ASSERT_NE(music, nullptr);
    // Level 4 won as its recorded solution wins it: both boxes to the cap, then three taps on the ball.
    const std::vector<std::pair<int, b2Vec2>> taps = {
        {5, {179, 375}},  {10, {451, 375}}, {15, {179, 375}}, {20, {451, 375}}, {25, {179, 375}},
        {30, {451, 375}}, {35, {179, 375}}, {40, {451, 375}}, {45, {179, 375}}, {50, {451, 375}},
        {60, {325, 231}}, {66, {326, 228}}, {72, {327, 225}}};
    std::size_t next = 0;
    int frame = 0;
    while (Defs::gameState != Defs::GS_LEVELFINISH && frame < 600) {
        ++frame;
        if (next < taps.size() && taps[next].first == frame) {
            app->tap(taps[next].second.x, taps[next].second.y);
            ++next;
        }
        tick();
        ASSERT_TRUE(music->isPlaying()) << "play frame " << frame;
    }
    ASSERT_EQ(Defs::gameState, Defs::GS_LEVELFINISH);
    tick(60);
    app->tap(320, 395);  // the dialog's next-level button
    tick();
    EXPECT_EQ(Defs::gameLevelCurrent, 5u);
    ASSERT_EQ(Defs::gameState, Defs::GS_GAME);
    EXPECT_EQ(game().textLevelCompliteNumber->text(), "1-5");
    tick(30);
    EXPECT_EQ(sound->chanelMusicGame, music);
    EXPECT_TRUE(music->isPlaying());
}

}  // namespace
