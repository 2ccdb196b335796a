// Levels 24 to 31: the relations each scene depends on, played in the real game (corvilane-play).
// Screen pixels throughout: x right, y down; a finish strip spans its line's y - 5 to y + 5.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "PlayRun.h"

#include <box2d/box2d.h>
#include <stdlib.h>

#include <filesystem>
#include <map>

#include "../support/GameStart.h"
#include "engine/Actor.h"
#include "engine/CActorManager.h"
#include "game/CMain.h"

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
    double x = 0, y = 0; // where its centre must be (within 2 px), when not 0
};

void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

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
    if (c.x > 0) {
        EXPECT_NEAR(a["x"].get<double>(), c.x, 2.0) << a;
        EXPECT_NEAR(a["y"].get<double>(), c.y, 2.0) << a;
    }
}

const std::vector<SceneCase> kCases = {
    // Level 24, strip 126 to 136.
    {"L24TopLeftBallReachesTheStripAfterOneGrowth", 24, "1:29,158", 1, 11, Expect::TopInStrip, 136, 53.333},
    {"L24TopLeftBallStartsJustBelowTheStrip", 24, "", 1, 11, Expect::TopBelowStrip, 136},
    {"L24LandingBoxDiesOnTheEraserTip", 24, "1:366,211", 5, 8, Expect::Dead, 136},
    {"L24LandingBoxUntouchedStays", 24, "", 120, 8, Expect::Alive, 136},
    {"L24PitBoxGrowsOnceAndStays", 24, "10:457,385;20:457,380", 120, 0, Expect::Alive, 136, 119.997, 66.666},
    // Level 25, strip 185 to 195: the box tips the lever at its third growth, not its second, and dies on
    // its spike at the fourth; the ball dies on the cup spike at its second growth.
    {"L25TwoGrowthsOfTheBoxLeaveTheBallDown", 25, "10:460,261;20:460,254", 150, 7, Expect::TopBelowStrip, 195},
    {"L25ThreeGrowthsOfTheBoxLiftTheBallIntoTheStrip", 25, "10:460,261;20:460,254;30:460,247", 120, 7,
     Expect::TopInStrip, 195},
    {"L25FourthGrowthOfTheBoxMeetsItsSpike", 25, "10:460,261;20:460,254;30:460,247;35:460,240", 60, 9,
     Expect::Dead, 195},
    {"L25BallDiesOnTheCupSpikeAtItsSecondGrowth", 25, "5:229,261;10:229,254", 30, 7, Expect::Dead, 195},
    {"L25GrownBallOutweighsThreeGrowthsOfTheBox", 25, "5:229,261;10:460,261;20:460,254;30:460,247", 150, 7,
     Expect::TopBelowStrip, 195},
    // Level 26, strip 106 to 116.
    {"L26WideBoxIsCappedByItsFirstTapAndReachesTheStrip", 26, "15:216,145;30:216,138", 60, 0, Expect::TopInStrip, 116,
     119.997, 53.333},
    // The ball in the corner shelf reaches the strip from its third growth, not its second.
    {"L26CornerBallShortOfTheStripAfterTwoGrowths", 26, "5:607,166;8:600,160", 12, 11, Expect::TopBelowStrip, 116,
     66.666},
    {"L26CornerBallReachesTheStripAtItsThirdGrowth", 26, "5:607,166;8:600,160;11:593,153", 14, 11,
     Expect::TopInStrip, 116, 79.999},
    {"L26TallBoxGrowsOnce", 26, "15:107,271;30:107,266;45:107,266", 60, 3, Expect::Alive, 116, 53.333, 119.997},
    {"L26TallerBoxGrowsOnce", 26, "15:320,278;30:320,278", 60, 14, Expect::Alive, 116, 53.333, 119.997},
    // Level 27, strip 86 to 96: each trap kills its object at the first growth where it starts.
    {"L27TallBoxDiesOnTheCrossWhenItsLockGoes", 27, "5:213,256", 15, 9, Expect::Dead, 96},
    {"L27LedgeBoxDiesOnTheSpike", 27, "5:581,203", 15, 38, Expect::Dead, 96},
    {"L27TrayBoxDiesOnTheUndersideEraser", 27, "5:347,174", 15, 18, Expect::Dead, 96},
    {"L27ElbowBallDiesOnTheTipEraser", 27, "5:403,114", 15, 24, Expect::Dead, 96},
    {"L27TallBoxHeldUntilTapped", 27, "", 150, 9, Expect::Alive, 96},
    // A tap on the elbow ball where the forked bar covers it, at a point where the query finds the bar first,
    // grows nothing.
    {"L27TapOnTheElbowBallInsideABarGrowsNothing", 27, "5:408,130", 15, 24, Expect::Alive, 96, 40, 40},
    // Level 28, strip 86 to 96. The upper ball stays in its slot, which is narrower than the ball.
    {"L28UpperBallCannotDropThroughItsSlot", 28, "", 300, 3, Expect::Alive, 96, 40, 40, 561, 178.3},
    // Lifted out of the slot by the lower ball grown beneath it and swept onto the shelf by the cross, the
    // upper ball rolls left ungrown under the hidden eraser; on the shelf three growths fall short of the
    // strip and the fourth reaches it.
    {"L28BallOnTheShelfShortOfTheStripAfterThreeGrowths", 28,
     "5:80,365;110:537,275;113:549,271;116:563,265;119:578,258;124:586,244;250:380,155;256:367,149;262:352,143",
     285, 3, Expect::TopBelowStrip, 96, 80},
    {"L28BallOnTheShelfReachesTheStripAfterFourGrowths", 28,
     "5:80,365;110:537,275;113:549,271;116:563,265;119:578,258;124:586,244;250:380,155;256:367,149;262:352,143;"
     "268:336,136",
     285, 3, Expect::TopInStrip, 96, 93.333},
    // Grown once in the slot, the upper ball is swept out by the cross and dies on the hidden eraser.
    {"L28GrownUpperBallDiesOnTheHiddenEraser", 28, "5:561,178", 120, 3, Expect::Dead, 96},
    // Level 29, strip 206 to 216. Capped on the ledge, a ball stops 42.3 px short of the strip.
    {"L29BallCappedOnTheLedgeStaysShortOfTheStrip", 29, "5:149,358;7:149,351;9:149,345;11:149,338;13:149,331;15:149,325",
     20, 9, Expect::TopBelowStrip, 216, 119.997, 119.997, 149.3, 318.2},
    // Rammed up the plank by the left ball and knocked onto the plateau by the right paddle, the right ball
    // grown there reaches the strip.
    {"L29BallOnThePlateauReachesTheStrip", 29,
     "32:77,358;35:77,351;41:149,358;150:361,292;155:367,289;160:375,286;165:382,280;170:388,272", 200, 9,
     Expect::TopInStrip, 216, 119.997},
    // Level 30, strip 97 to 107. A bottom box lifts its plank and loose spike into the tall box above it at
    // its second growth, not its first.
    {"L30LeftTallBoxSurvivesOneGrowthBelow", 30, "5:153,390", 60, 17, Expect::Alive, 107},
    {"L30LeftTallBoxDiesAfterTwoGrowthsBelow", 30, "5:153,390;10:153,383", 40, 17, Expect::Dead, 107},
    {"L30RightTallBoxDiesAfterTwoGrowthsBelow", 30, "5:467,390;10:467,383", 40, 16, Expect::Dead, 107},
    {"L30TallBoxGrowsOnce", 30, "5:153,258;15:153,258", 30, 17, Expect::Alive, 107, 53.333, 119.997},
    // Under the arms, the top box clears the spike tips after one growth and runs into them at the second.
    {"L30TopBoxSurvivesOneGrowthUnderTheSpikes", 30, "5:309,197", 60, 3, Expect::Alive, 107, 53.333, 53.333},
    {"L30TopBoxDiesOnTheSpikesAtItsSecondGrowth", 30, "5:309,197;10:309,193", 40, 3, Expect::Dead, 107},
};

INSTANTIATE_TEST_SUITE_P(Levels24To31, SceneTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SceneCase>& info) { return std::string(info.param.name); });

// The two bodies of these levels whose stored places carry fractions keep them: level 24's platform box
// stands 1.267 px from the right wall (626.667) and 6.733 px from the platform ball's right side (578.667),
// where whole units would give 1.333 and 6.667 px; level 26's fulcrum sits a quarter unit off the grid.
TEST(FractionalPlaces, AreUsedAsStored) {
    struct Case {
        int level, id;
        double x, y;
    };
    for (const Case& c : {Case{24, 2, 605.4, 305}, Case{26, 7, 546.667, 402.667}}) {
        SCOPED_TRACE(c.level);
        const auto run = levels::play("--level " + std::to_string(c.level) + " --actors --frames 1");
        ASSERT_EQ(run.exitCode, 0);
        const auto a = levels::actor(run.lines[0], c.id);
        EXPECT_NEAR(a["x"].get<double>(), c.x, 0.001);
        EXPECT_NEAR(a["y"].get<double>(), c.y, 0.001);
    }
}

// Level 27: a grown wheel loses its motorised hinge and no longer keeps its place in the beast's foot.
TEST(LevelTwentySevenScene, GrownWheelComesOffTheBeast) {
    const auto run = levels::play("--level 27 --actors --frames 150 --taps \"5:53,352;10:213,256\"");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_GE(run.lines.size(), 3u);
    const auto& atLoad = run.lines[0];
    const auto& atEnd = run.lines[run.lines.size() - 2];
    auto gap = [](const nlohmann::json& report) {
        return levels::actor(report, 5)["x"].get<double>() - levels::actor(report, 4)["x"].get<double>();
    };
    EXPECT_NEAR(gap(atLoad), 86.667, 0.01);
    EXPECT_GT(std::abs(gap(atEnd) - 86.667), 10.0);
    EXPECT_NE(levels::actor(atEnd, 4)["body"], "none");
}

// The closing scene: each letter hangs from its pivot with its centre of mass where the scene's table puts
// it (distance in screen pixels, and the turn to its hanging pose in degrees, clockwise positive).
TEST(ClosingScene, LettersHangAsDesignedNeverWinAndStoreNothing) {
    std::string dir = (std::filesystem::temp_directory_path() / "corvilane-closing-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    testsupport::resetRegistry();
    host::KeyValueStore::setFolder(dir);
    host::KeyValueStore& store = host::KeyValueStore::getLocal("config");
    store.clear();
    store.set("LevelActive", int64_t{30});
    store.flush();
    host::HeadlessOptions options;
    options.settingsDir = dir;
    options.seed = 7;
    auto app = testsupport::startGame(options);
    app->tick();
    Defs::main->loadMap(31);
    app->tick();
    EXPECT_EQ(Defs::gameState, Defs::GS_GAMEFINISH);

    struct Pose {
        double distancePx, hangingDeg;
    };
    const std::map<long, Pose> table = {{1, {15, 18}}, {2, {8, 39}}, {3, {30, -2}},
                                        {4, {28, -9}}, {5, {5, 119}}, {7, {39, -4}}};
    std::map<long, Pose> found;
    for (b2Joint* j = PhysVals::world()->GetJointList(); j; j = j->GetNext()) {
        EXPECT_EQ(j->GetBodyA()->GetType(), b2_staticBody);
        b2Body* letter = j->GetBodyB();
        long id = -1;
        for (const Actor* a : Defs::actorManager->actorsAll) {
            if (a && a->body == letter) id = static_cast<long>(a->id);
        }
        const b2Vec2 pivot = j->GetAnchorA();
        const b2Vec2 centre = letter->GetWorldCenter();
        const double dx = (centre.x - pivot.x) * 30, dy = (centre.y - pivot.y) * 30;  // screen px, y down
        found[id] = {std::hypot(dx, dy), std::atan2(dx, dy) * 180 / M_PI};
    }
    ASSERT_EQ(found.size(), table.size());
    for (const auto& [id, want] : table) {
        SCOPED_TRACE(id);
        ASSERT_EQ(found.count(id), 1u);
        EXPECT_NEAR(found[id].distancePx, want.distancePx, 2.5);
        EXPECT_NEAR(found[id].hangingDeg, want.hangingDeg, 5.0);
    }

    // A few seconds of swinging, with a press on the N: nothing finishes, nothing is stored.
    app->tick(5);
    app->tap(477, 368);
    app->tick(150);
    EXPECT_EQ(Defs::gameState, Defs::GS_GAMEFINISH);
    EXPECT_EQ(Defs::gameLevelActive, 30u);
    EXPECT_EQ(testsupport::storedInt("LevelActive"), 30);
    EXPECT_EQ(testsupport::storedInt("levelScore31"), -1);
    EXPECT_EQ(testsupport::storedInt("levelStars31"), -1);
    EXPECT_EQ(testsupport::storedInt("levelTime31"), -1);
    testsupport::stopGame(app);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

// In play: the letters' first turns, the wooden E (which meets no neighbour) swinging out to about twice its
// hanging angle, and presses on letters changing nothing.
TEST(ClosingScene, LettersSwingAndAPressDoesNothing) {
    const auto early = levels::play("--level 31 --actors --frames 10");
    ASSERT_EQ(early.exitCode, 0);
    const auto& at10 = early.lines[early.lines.size() - 2];
    for (int id : {1, 2, 5}) EXPECT_GT(levels::actor(at10, id)["angle"].get<double>(), 0) << id;  // clockwise
    for (int id : {3, 4, 7}) EXPECT_LT(levels::actor(at10, id)["angle"].get<double>(), 0) << id;

    const auto swing = levels::play("--level 31 --actors --frames 45");
    const auto pressed = levels::play("--level 31 --actors --frames 45 --taps \"5:477,368;8:160,380;12:590,360\"");
    ASSERT_EQ(swing.exitCode, 0);
    ASSERT_EQ(pressed.exitCode, 0);
    const auto& at45 = swing.lines[swing.lines.size() - 2];
    const double woodE = levels::actor(at45, 3)["angle"].get<double>() * 180 / M_PI;
    EXPECT_LT(woodE, -3.0);
    EXPECT_GT(woodE, -6.0);
    EXPECT_EQ(pressed.lines[pressed.lines.size() - 2], at45);
    EXPECT_EQ(pressed.result()["won"], false);
    EXPECT_EQ(pressed.result()["deaths"], 0);
}

}  // namespace
