// Levels 16 to 23, the first eight caves: the relations each scene is built on, played in the real game.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "PlayRun.h"
#include "../game/flow/FlowFixture.h"

namespace {

std::string documentText(int level) {
    std::ifstream in(std::string(CORVILANE_SOURCE_DIR) + "/src/maps/level" + std::to_string(level) + ".xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of a level's document with one field of one body changed, written where --document can read it.
std::string variant(int level, int id, const std::string& field, const std::string& value) {
    std::string text = documentText(level);
    const std::string idTag = "<id>" + std::to_string(id) + "</id>";
    const size_t at = text.find(idTag);
    EXPECT_NE(at, std::string::npos) << "level " << level << " has no body " << id;
    const std::string open = "<" + field + ">";
    const size_t from = text.find(open, at);
    const size_t to = text.find("</" + field + ">", from);
    text.replace(from + open.size(), to - from - open.size(), value);
    const auto path = std::filesystem::temp_directory_path() /
                      ("corvilane_level" + std::to_string(level) + "_" + std::to_string(id) + field + ".xml");
    std::ofstream(path) << text;
    return path.string();
}

// A body's field changed in a copy of the level's document, to play the scene from another start.
struct Change {
    int id = -1;
    const char* field = "";
    const char* value = "";
};

struct Outcome {
    const char* name;
    int level;
    std::string args;  // taps, frames and anything else corvilane-play takes
    bool won;
    int deaths;
    Change change = {};
};

void PrintTo(const Outcome& c, std::ostream* os) { *os << c.name; }

class CaveOutcome : public ::testing::TestWithParam<Outcome> {};

TEST_P(CaveOutcome, PlaysOutAsTheSceneIsBuilt) {
    const Outcome& c = GetParam();
    std::string args = "--level " + std::to_string(c.level) + " " + c.args;
    if (c.change.id >= 0) args += " --document " + variant(c.level, c.change.id, c.change.field, c.change.value);
    const auto run = levels::play(args);
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.result()["won"], c.won) << run.result();
    EXPECT_EQ(run.result()["deaths"], c.deaths) << run.result();
}

// Taps are where the object is at that frame; one growth step per tap.
const Outcome kOutcomes[] = {
    // The cross's arms pass through the strip at every quarter turn; wood fills no finish timer.
    {"L16CrossSweepsTheStripInVain", 16, "--frames 600", false, 0},
    // Four quick growths swell the ball on its step into the hidden spike on the hook's post.
    {"L16BallSwellsIntoTheHookSpike", 16, "--taps \"5:156,192;7:156,192;9:156,192;11:156,192\" --frames 30",
     false, 1},
    // A ball let go just right of the step falls onto the hidden spike at the cliff's foot.
    {"L16BallFallsOntoTheFootSpike", 16, "--frames 90", false, 1, {1, "locationX", "140"}},
    // One growth carries the wide box's left end past the tip of the hidden cage spike.
    {"L17WideBoxDiesOnItsFirstGrowth", 17, "--taps \"5:75,325\" --frames 40", false, 1},
    // Grown where it stands, the pit's triangle overlaps the hidden eraser in the corner.
    {"L19TriangleDiesOnTheHiddenEraser", 19, "--taps \"10:410,385\" --frames 30", false, 1},
    // One growth under the eraser bar leaves the stack 10 units of headroom; the second one kills the upper box.
    {"L20OneGrowthUnderTheBarIsSafe", 20, "--taps \"5:173,226\" --frames 60", false, 0},
    {"L20SecondGrowthUnderTheBarKillsTheUpperBox", 20, "--taps \"5:173,226;10:173,219\" --frames 60", false, 1},
    // Grown at once, the ball is in the strip when the paddle's eraser comes down over it, before 2.5 s.
    {"L21BallGrownAtOnceMeetsTheSweepingEraser", 21, "--taps \"5:387,165;7:387,160;9:387,155\" --frames 300",
     false, 1},
    // Grown just after the eraser has passed, it holds the strip long enough.
    {"L21BallGrownAfterTheSweepHoldsTheStrip", 21, "--taps \"90:387,164;92:387,160;94:387,155\" --frames 300", true,
     0},
    // The box's first growth reaches the hidden spike beside it.
    {"L21BoxGrownDiesOnTheHiddenSpike", 21, "--taps \"5:387,205\" --frames 60", false, 1},
    // Grown where it stands, the bin box reaches within 0.14 px of the hidden eraser's tip and dies.
    {"L22BinBoxDiesUnderTheEraserTip", 22, "--taps \"5:345,172\" --frames 30", false, 1},
    // Grown where it starts, the pinned ball loses both joints and dies on the bar's eraser; the bar swings
    // down on its hinge to the cave, and its eraser catches the upper cave box.
    {"L23PinnedBallDiesAndTheBarSwingsIntoTheUpperCaveBox", 23, "--taps \"5:417,138\" --frames 30", false, 2},
    // The big base box's one growth reaches the right spike's barb; growing, it also shoves the small base
    // box the one unit between them and on onto the left spike.
    {"L23BigBaseBoxGrowsOntoTheBarb", 23, "--taps \"5:413,338\" --frames 30", false, 2},
    // The small base box's first growth overlaps the left spike by a unit.
    {"L23SmallBaseBoxGrowsOntoTheLeftSpike", 23, "--taps \"5:312,345\" --frames 30", false, 1},
    // Six growths of each stack box: wider than their compartment, squeezed between the wall and the divider
    // post, they climb over it until the upper one reaches the strip, with no help from the cave.
    {"L23StackBoxesClimbOverThePostIntoTheStrip", 23,
     "--taps \"5:67,351;8:67,348;11:67,343;14:67,338;17:67,333;20:72,330;30:67,391;33:67,391;36:65,384;39:61,375;"
     "42:67,365;45:72,357\" --frames 900",
     true, 0},
    // The lower stack box grown to 70 (it just fits by the post) and the upper one to 90 above the post keep
    // the tray's bottom at 175: without the cave ball in the tray nothing reaches the strip.
    {"L23SeventyUnderNinetyStopsShortWithoutTheCaveBall", 23,
     "--taps \"300:64,350;304:65,349;308:66,346;312:65,342;316:67,338;320:72,333;330:67,391;334:65,391;"
     "338:62,383;342:61,371\" --frames 900",
     false, 0},
    // Neither base box grown, the big wedge's tip stands 50 above the cave floor: the cave ball, let out of
    // the cave, stays at the mouth.
    {"L23CaveBallCannotPassTheRaisedWedge", 23,
     "--taps \"5:417,138;40:497,245;45:497,238;50:498,231;55:499,225;70:578,240\" --frames 300", false, 3},
    // Untouched, the rider stays wedged at the see-saw's foot and the big ball in its notch.
    {"L19NothingReachesTheStripUntouched", 19, "--frames 900", false, 0},
};

INSTANTIATE_TEST_SUITE_P(Caves, CaveOutcome, ::testing::ValuesIn(kOutcomes),
                         [](const ::testing::TestParamInfo<Outcome>& info) { return std::string(info.param.name); });

TEST(LevelSixteenScene, CrossReachesIntoTheStripAndTurnsCounterClockwise) {
    const auto run = levels::play("--level 16 --actors --frames 10");
    ASSERT_EQ(run.exitCode, 0);
    const auto cross = levels::actor(run.lines[0], 13);
    const auto strip = run.lines[0][0];
    ASSERT_EQ(strip["class"], "ActorFinish");
    // The upper arm's top, 33 units above the hinge, lies between the strip's edges.
    const double top = cross["y"].get<double>() - 33 * 4.0 / 3.0;
    EXPECT_GT(top, strip["y"].get<double>() - 5);
    EXPECT_LT(top, strip["y"].get<double>() + 5);
    EXPECT_LT(levels::actor(run.lines[1], 13)["angle"].get<double>(), 0);
}

TEST(LevelSixteenScene, BoardTipsRightOntoTheFloorStrip) {
    const auto run = levels::play("--level 16 --actors --frames 60");
    ASSERT_EQ(run.exitCode, 0);
    const double angle = levels::actor(run.lines[1], 11)["angle"].get<double>();
    EXPECT_NEAR(angle * 180 / 3.14159265, 6.8, 0.4);
}

TEST(LevelSeventeenScene, BallDropsThroughTheCageWhenTheWideBoxDies) {
    const auto run = levels::play("--level 17 --taps \"5:75,325\" --actors --frames 40");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.result()["deaths"], 1);
    // Its centre below the ledges' tops (height 60, screen y 345): through the gap, onto the slope.
    EXPECT_GT(levels::actor(run.lines[1], 15)["y"].get<double>(), 345);
}

TEST(LevelSeventeenScene, FullyGrownPitStackStopsBelowTheStrip) {
    // Six growths of the upper box, then six of the lower one, each tapped where the box then is.
    const auto run = levels::play(
        "--level 17 --actors --frames 120 --taps \"5:560,344;8:560,340;11:560,335;14:560,330;17:560,325;"
        "20:560,320;25:560,385;28:561,386;31:562,378;34:562,370;37:563,362;40:563,354\"");
    ASSERT_EQ(run.exitCode, 0);
    const auto upper = levels::actor(run.lines[1], 25);
    const auto lower = levels::actor(run.lines[1], 23);
    EXPECT_NEAR(upper["w"].get<double>(), 119.997, 1e-3);
    EXPECT_NEAR(lower["h"].get<double>(), 119.997, 1e-3);
    // 240 px on the pit's floor: the top 69 px below the strip's lower edge (y 96).
    EXPECT_NEAR(upper["y"].get<double>() - 60, 96 + 69, 1.5);
    EXPECT_EQ(run.result()["won"], false);
}

// An active object stored above the growth cap: its first tap rebuilds it at 119.997 px in place, and
// later taps change nothing.
struct AboveTheCap {
    const char* name;
    int level;
    int id;
    const char* tap;  // "X,Y" on the object where it rests
};

void PrintTo(const AboveTheCap& c, std::ostream* os) { *os << c.name; }

class RebuiltOnce : public ::testing::TestWithParam<AboveTheCap> {};

TEST_P(RebuiltOnce, FirstTapRebuildsJustUnderTheCapAndLaterTapsDoNothing) {
    const AboveTheCap& c = GetParam();
    const std::string level = "--level " + std::to_string(c.level) + " --actors --frames 20 ";
    const auto once = levels::play(level + "--taps \"5:" + c.tap + "\"");
    const auto twice = levels::play(level + "--taps \"5:" + c.tap + ";10:" + c.tap + "\"");
    ASSERT_EQ(once.exitCode, 0);
    ASSERT_EQ(twice.exitCode, 0);
    EXPECT_DOUBLE_EQ(levels::actor(once.lines[0], c.id)["w"].get<double>(), 120);
    EXPECT_NEAR(levels::actor(once.lines[1], c.id)["w"].get<double>(), 119.997, 1e-3);
    EXPECT_NEAR(levels::actor(twice.lines[1], c.id)["w"].get<double>(), 119.997, 1e-3);
    // Rebuilt where it was (settled onto its supports by a pixel or two), below the strip.
    EXPECT_NEAR(levels::actor(once.lines[1], c.id)["y"].get<double>(),
                levels::actor(once.lines[0], c.id)["y"].get<double>(), 3.0);
    EXPECT_EQ(twice.result()["won"], false);
}

const AboveTheCap kAboveTheCap[] = {
    {"L18LargeTriangleOnItsLedges", 18, 3, "547,178"},
    {"L19BigBallInItsNotch", 19, 4, "85,162"},
};

INSTANTIATE_TEST_SUITE_P(Caves, RebuiltOnce, ::testing::ValuesIn(kAboveTheCap),
                         [](const ::testing::TestParamInfo<AboveTheCap>& info) { return std::string(info.param.name); });

TEST(LevelEighteenScene, SpinnerStrikesTheBallOnlyOnceItHasGrown) {
    const auto still = levels::play("--level 18 --actors --frames 60");
    const auto grown = levels::play("--level 18 --actors --frames 60 --taps \"5:80,192\"");
    ASSERT_EQ(still.exitCode, 0);
    ASSERT_EQ(grown.exitCode, 0);
    const double start = levels::actor(still.lines[0], 1)["x"].get<double>();
    // Untouched, the ball stays on its plateau under the turning spinner.
    EXPECT_NEAR(levels::actor(still.lines[1], 1)["x"].get<double>(), start, 0.5);
    // Grown once, its top enters the spinner's circle: struck, it is on its way down the slope.
    EXPECT_GT(levels::actor(grown.lines[1], 1)["x"].get<double>(), start + 100);
}

TEST(LevelNineteenScene, GrownWheelLeavesTheCartWhichDrivesOnWithTheOther) {
    // The front wheel's exposed lower part, where it is at frame 10.
    const auto run = levels::play("--level 19 --actors --joints --frames 20 --taps \"10:146,380\"");
    ASSERT_EQ(run.exitCode, 0);
    ASSERT_EQ(run.lines.size(), 5u);
    const auto wheelHinges = [](const nlohmann::json& joints) {
        std::vector<int> wheels;
        for (const auto& j : joints) {
            if (j["kind"] == "motor" && j["torque"] == 200000) wheels.push_back(j["a"] == 14 ? j["b"] : j["a"]);
        }
        return wheels;
    };
    EXPECT_EQ(wheelHinges(run.lines[1]), (std::vector<int>{2, 3}));
    // Grown, the front wheel is rebuilt without its hinge; the rear one keeps its motor and drives the cart on.
    EXPECT_NEAR(levels::actor(run.lines[2], 3)["w"].get<double>(), 53.333, 1e-3);
    EXPECT_EQ(wheelHinges(run.lines[3]), std::vector<int>{2});
    EXPECT_GT(levels::actor(run.lines[2], 14)["x"].get<double>(), levels::actor(run.lines[0], 14)["x"].get<double>() + 15);
}

TEST(LevelTwentyScene, StackReachesTheStripOnlyWithItsSixthGrowth) {
    // The paddle has pushed the comb, and with it the eraser bar, off the cage's mouth by frame 600.
    const std::string five = "600:173,226;605:173,219;610:173,213;615:173,146;620:173,139";
    const auto run = levels::play("--level 20 --actors --frames 900 --taps \"" + five + "\"");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.result()["won"], false);
    const auto upper = levels::actor(run.lines[1], 6);
    EXPECT_GT(upper["y"].get<double>() - upper["h"].get<double>() / 2, 96);  // below the strip's lower edge
    const auto six = levels::play("--level 20 --frames 900 --taps \"" + five + ";625:173,133\"");
    EXPECT_EQ(six.result()["won"], true);
}

TEST(LevelTwentyTwoScene, TallBoxGrowsOnceOnlyAndStaysBelowTheStrip) {
    for (const char* taps : {"5:36,213", "5:36,213;10:36,208;15:36,208"}) {
        SCOPED_TRACE(taps);
        const auto run = levels::play(std::string("--level 22 --actors --frames 120 --taps \"") + taps + "\"");
        ASSERT_EQ(run.exitCode, 0);
        const auto box = levels::actor(run.lines[1], 0);
        EXPECT_NEAR(box["w"].get<double>(), 53.333, 1e-3);
        EXPECT_NEAR(box["h"].get<double>(), 119.997, 1e-3);
        // Pushed up by the wall and the post it now overlaps, its top still under the strip's lower edge (87).
        EXPECT_GT(box["y"].get<double>() - box["h"].get<double>() / 2, 87);
        EXPECT_EQ(run.result()["won"], false);
    }
}

TEST(LevelTwentyThreeScene, ShortBarSwingsFreeOnceThePinnedBallHasGone) {
    const auto still = levels::play("--level 23 --actors --frames 60");
    const auto freed = levels::play("--level 23 --actors --frames 60 --taps \"5:417,138\"");
    ASSERT_EQ(still.exitCode, 0);
    ASSERT_EQ(freed.exitCode, 0);
    EXPECT_NEAR(levels::actor(still.lines[1], 15)["angle"].get<double>(), 0, 1e-3);
    EXPECT_GT(std::abs(levels::actor(freed.lines[1], 15)["angle"].get<double>()), 1.2);
}

TEST(LevelTwentyThreeScene, CaveBallRollsOutOverTheFlapFallenIntoTheTrough) {
    // The bar's eraser takes the upper cave box, the big base box's growth takes both base boxes, four growths
    // bring the lower cave box onto the flap's eraser, and the cave ball is grown once as the flap falls.
    const auto run = levels::play("--level 23 --actors --frames 200 --taps \"5:417,138;8:413,338;40:497,245;"
                                  "45:497,238;50:498,231;55:499,225;70:578,240\"");
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.result()["deaths"], 5);
    // The flap leaned up to the left on the box; with the box gone it lies in the trough, left end down,
    // rather than standing on the cave ball or tipping over its hinge.
    EXPECT_GT(levels::actor(run.lines[0], 4)["angle"].get<double>(), 0.7);
    EXPECT_LT(levels::actor(run.lines[1], 4)["angle"].get<double>(), 0);
    // The ball has rolled over it, out of the mouth (the cave's left face is at screen x 466.7) and down the
    // wedges' ramp.
    EXPECT_LT(levels::actor(run.lines[1], 5)["x"].get<double>(), 400);
}

TEST(LevelTwentyThreeScene, PlankStoredAtMinus358StandsAsOneTurnedTwoDegrees) {
    const auto stored = levels::play("--level 23 --actors --frames 90");
    const auto turned =
        levels::play("--level 23 --actors --frames 90 --document " + variant(23, 24, "angle", "0.03490658503988659"));
    ASSERT_EQ(stored.exitCode, 0);
    ASSERT_EQ(turned.exitCode, 0);
    for (size_t line : {size_t{0}, size_t{1}}) {
        const auto a = levels::actor(stored.lines[line], 24);
        const auto b = levels::actor(turned.lines[line], 24);
        // The report rounds to thousandths; the two stored angles differ in their last float bits only.
        EXPECT_NEAR(a["x"].get<double>(), b["x"].get<double>(), 0.05);
        EXPECT_NEAR(a["y"].get<double>(), b["y"].get<double>(), 0.05);
        EXPECT_NEAR(std::cos(a["angle"].get<double>()), std::cos(b["angle"].get<double>()), 1e-3);
        EXPECT_NEAR(std::sin(a["angle"].get<double>()), std::sin(b["angle"].get<double>()), 1e-3);
    }
    // Both lean 2 degrees, right end higher: counter-clockwise on the screen.
    EXPECT_NEAR(std::sin(levels::actor(stored.lines[0], 24)["angle"].get<double>()), -std::sin(3.14159265 / 90), 1e-3);
}

}  // namespace

// Winning level 20 by its recorded solution, in the game itself, sets the level's achievement flag.
class LevelTwentyAchievement : public flowtest::FlowTest {};

TEST_F(LevelTwentyAchievement, WinningByTheRecordedSolutionSetsTheFlag) {
    start({{"LevelActive", int64_t{20}}});
    tick();
    loadAndStart(20, nullptr);
    ASSERT_FALSE(Defs::achievementLevel20);
    const struct {
        int frame, x, y;
    } taps[] = {{585, 173, 226}, {590, 173, 219}, {595, 173, 213}, {600, 173, 146}, {605, 173, 139}, {610, 173, 133}};
    size_t next = 0;
    for (int frame = 1; frame <= 900 && Defs::gameState != Defs::GS_LEVELFINISH; ++frame) {
        if (next < std::size(taps) && taps[next].frame == frame) {
            app->tap(taps[next].x, taps[next].y);
            ++next;
        }
        tick();
    }
    ASSERT_EQ(Defs::gameState, Defs::GS_LEVELFINISH);
    EXPECT_EQ(game().levelFinishInfo->getStarCount(), 3);
    EXPECT_TRUE(Defs::achievementLevel20);
}
