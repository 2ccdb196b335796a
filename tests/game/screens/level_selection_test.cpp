// The level selection: icon placement, the icons' pointer handling and the stored results.
#include <algorithm>

#include "ScreensFixture.h"
#include "host/render.h"
#include "host/stage.h"

namespace screens_test {
namespace {

// Drives the level selection through a headless game and checks where its thirty icons sit, how
// they answer the pointer, and how results travel between the store and the icons. A test calls
// startGame(), with stored values if it needs them, and then enterLevelSelection() when the icons'
// pictures must be on the top layer. Pointer calls on app prepare the input and tick() runs the
// frame in which the icons react, so the checks come after a tick. The pointer flags and the game
// state in Defs are static, so cases that share one test put them back or restart the game between
// rounds.
class LevelSelection : public ScreensGame {};

// Compares with the top layer itself, so a picture that is detached or lies in another container
// counts as not shown.
bool onLayer(const std::shared_ptr<host::Clip>& picture) { return picture->parent() == Defs::GUI.get(); }

// Counts the star pictures present on the layer rather than the stored number, so it tells what is
// on screen.
int starsOnLayer(LevelIcon& icon) {
    return static_cast<int>(std::count_if(icon.spr.begin(), icon.spr.end(), onLayer));
}

// Each block holds fifteen levels in five rows of three. Level 10 has index 9 in the left block,
// so row 3 and column 0, which gives 135, 310. Level 20 has index 4 in the right block, so row 1
// and column 1: x is 367 + 64 = 431 and y is 149 + 54 = 203.
TEST_F(LevelSelection, IconCentresFollowTheTwoBlocks) {
    struct Case {
        std::uint32_t level;
        int x, y;
    };
    // The two blocks need separate arithmetic: columns are 62 apart on the left and 64 on the
    // right, and the first row lies at 150 on the left but 149 on the right. The cases include the
    // first and last level of both blocks.
    for (const Case& c : {Case{1, 135, 150}, Case{3, 259, 150}, Case{4, 135, 203}, Case{10, 135, 310},
                          Case{15, 259, 364}, Case{16, 367, 149}, Case{20, 431, 203}, Case{27, 495, 311},
                          Case{30, 495, 365}}) {
        EXPECT_EQ(ScreenLevels::iconX(c.level), c.x) << "level " << c.level;
        EXPECT_EQ(ScreenLevels::iconY(c.level), c.y) << "level " << c.level;
    }
    startGame();
    ASSERT_EQ(levels().sprites.size(), 30u);
    EXPECT_EQ(icon(7).getStartPosX(), 135);
    EXPECT_EQ(icon(7).getStartPosY(), 257);
    // The third star sits 14 right of and 15 below the centre, which ties the pictures to the
    // centre computed for the icon.
    EXPECT_EQ(icon(7).spr[2]->x, 135 + 14);
    EXPECT_EQ(icon(7).spr[2]->y, 257 + 15);
}

// With nothing stored, level 1 alone is open. Leaving the screen must also take the icons'
// pictures out again.
TEST_F(LevelSelection, FirstRunOpensLevelOneAndLocksTheRest) {
    startGame();
    enterLevelSelection();
    EXPECT_TRUE(levels().visible);
    EXPECT_TRUE(icon(1).getActive());
    EXPECT_FALSE(onLayer(icon(1).lockPicture()));
    for (std::uint32_t level = 2; level <= 30; ++level) {
        EXPECT_FALSE(icon(level).getActive()) << level;
        EXPECT_TRUE(onLayer(icon(level).lockPicture())) << level;
        EXPECT_EQ(starsOnLayer(icon(level)), 0) << level;
    }
    // The icons' pictures lie above the widgets of the top layer.
    const int backIndex = Defs::GUI->getChildIndex(levels().btnBack->spr.get());
    // A higher child index is drawn later, so the icons have to be added after the widgets have
    // been put on the layer.
    EXPECT_GT(Defs::GUI->getChildIndex(icon(1).glowPicture().get()), backIndex);

    Defs::main->showMenu();
    for (std::uint32_t level = 1; level <= 30; ++level) {
        // A null parent is a stricter check than onLayer(): the picture must have left the display
        // tree, not merely moved to another container.
        EXPECT_EQ(icon(level).glowPicture()->parent(), nullptr);
        EXPECT_EQ(icon(level).lockPicture()->parent(), nullptr);
    }
}

// The largest difference of one colour channel between the pictures on screen around two icons' centres.
int largestDifferenceAround(host::Stage& stage, const LevelIcon& a, const LevelIcon& b) {
    auto renderer = host::Renderer::createSoftware(stage.viewWidth(), stage.viewHeight());
    renderer->renderStage(stage);
    std::vector<uint32_t> px;
    int w = 0, h = 0;
    if (!renderer->readPixels(px, w, h)) return -1;
    int largest = 0;
    // The window reaches 25 pixels each way. Columns are at least 62 apart, so it stays nearer to
    // its own icon than to the next one.
    for (int dy = -25; dy <= 25; ++dy)
        for (int dx = -25; dx <= 25; ++dx) {
            // The pixels form one row after another, w to a row, and stage coordinates serve
            // directly as pixel coordinates because the renderer was created at the stage's view
            // size.
            const uint32_t p = px[(a.getStartPosY() + dy) * w + a.getStartPosX() + dx];
            const uint32_t q = px[(b.getStartPosY() + dy) * w + b.getStartPosX() + dx];
            // Compares the three low bytes of a pixel separately and leaves the top byte out.
            for (int shift : {0, 8, 16}) largest = std::max(largest, std::abs(int((p >> shift) & 0xFF) - int((q >> shift) & 0xFF)));
        }
    return largest;
}

// A locked tile shows nothing of its level: two locked tiles of a row look alike, whatever their numbers.
TEST_F(LevelSelection, ALockHidesItsTilesNumber) {
    startGame();
    enterLevelSelection();
    // Both pairs are neighbours in the second row of their block, one pair per block, and all four
    // levels are locked on a first run.
    for (auto [a, b] : {std::pair{5u, 6u}, std::pair{20u, 21u}}) {
        ASSERT_TRUE(onLayer(icon(a).lockPicture()) && onLayer(icon(b).lockPicture()));
        EXPECT_LE(largestDifferenceAround(app->stage(), icon(a), icon(b)), 8) << "levels " << a << " and " << b;
    }
}

TEST_F(LevelSelection, TheSquareIncludesItsEdgesOnly) {
    startGame();
    enterLevelSelection();
    const LevelIcon& seven = icon(7);  // locked on a first run: the pointer handling is the same
    const double x = seven.getStartPosX(), y = seven.getStartPosY();
    struct Case {
        double dx, dy;
        bool over;
    };
    // The square reaches 13 to each side of the centre, edges included: an offset of 13 is over,
    // while 13.5 is already outside. The mixed signs reach two opposite corners.
    for (const Case& c : {Case{13, -13, true}, Case{-13, 13, true}, Case{0, 0, true}, Case{13.5, 0, false},
                          Case{0, -13.5, false}, Case{-14, 0, false}, Case{0, 14, false}}) {
        app->pointerMove(x + c.dx, y + c.dy);
        app->tick();
        EXPECT_EQ(seven.getState() == LevelIcon::STATE_OVER, c.over) << c.dx << ", " << c.dy;
        EXPECT_EQ(seven.glowPicture()->visible, c.over) << c.dx << ", " << c.dy;
        // Moves away and runs a frame, so that the next case arrives from outside instead of
        // inheriting the hover state.
        app->pointerMove(10, 10);
        app->tick();
    }
}

// Where the press began does not matter; the place of the release alone decides whether the level
// starts.
TEST_F(LevelSelection, ALevelStartsOnTheReleaseOverItsIcon) {
    struct Case {
        const char* what;
        bool pressOver, releaseOver, starts;
    };
    for (const Case& c : {Case{"press outside, release over", false, true, true},
                          Case{"press over, release outside", true, false, false},
                          Case{"press and release over", true, true, true}}) {
        startGame();
        enterLevelSelection();
        const double x = icon(1).getStartPosX(), y = icon(1).getStartPosY();
        // The point 60, 60 lies clear of the icons: the leftmost square begins at 135 - 13 = 122.
        app->pointerMove(c.pressOver ? x : 60, c.pressOver ? y : 60);
        app->pointerDown();
        app->tick();
        // An offset of 5 is well within the 13 of the square, so the release counts as over
        // without being at the exact centre.
        app->pointerMove(c.releaseOver ? x + 5 : 60, c.releaseOver ? y - 5 : 60);
        app->tick();
        EXPECT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL) << c.what << ": holding the pointer starts nothing";
        app->pointerUp();
        app->tick();
        if (c.starts) {
            // Masking must leave the state unchanged, so no flag outside these two may be set.
            // Either one is accepted, as the level may still be preparing or already be running.
            EXPECT_EQ(Defs::gameState & (Defs::GS_GAMEPREPARE | Defs::GS_GAME), Defs::gameState) << c.what;
            EXPECT_EQ(Defs::gameLevelCurrent, 1u) << c.what;
            EXPECT_FALSE(levels().visible) << c.what;
        } else {
            EXPECT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL) << c.what;
        }
        // The game has to be shut down here because each case starts a fresh one.
        stopGame();
    }
}

TEST_F(LevelSelection, ALockedIconClicksThenPlaysItsLockedSoundAFrameLater) {
    startGame();
    enterLevelSelection();
    const LevelIcon& two = icon(2);
    app->tap(two.getStartPosX(), two.getStartPosY());
    // The mark is taken after the tap, so the channels counted are those started by the frame that
    // handles the release.
    auto mark = channelMark();
    app->tick();
    auto played = channelsSince(mark);
    ASSERT_EQ(played.size(), 1u) << "the click, and no hover sound in the frame of the release";
    // The start position tells the sounds apart: the click begins at 0.2, the locked-level sound
    // at 0.
    EXPECT_DOUBLE_EQ(played[0]->position(), 0.2);
    EXPECT_EQ(two.getState(), LevelIcon::STATE_RELEASED);
    EXPECT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);

    // A new mark separates this frame from the last, which proves that the locked sound comes one
    // frame after the click and that the icon then falls back to its hover state.
    mark = channelMark();
    app->tick();
    played = channelsSince(mark);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_DOUBLE_EQ(played[0]->position(), 0) << "the locked-level sound starts at its beginning";
    EXPECT_EQ(two.getState(), LevelIcon::STATE_OVER);

    mark = channelMark();
    app->tick(3);
    EXPECT_TRUE(channelsSince(mark).empty()) << "staying over the icon plays nothing more";
    EXPECT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
    // Still 0, so the locked icon has not chosen a level either.
    EXPECT_EQ(Defs::gameLevelCurrent, 0u);
}

TEST_F(LevelSelection, HoverSoundsOnlyWhenThePointerArrivesUnheld) {
    startGame();
    enterLevelSelection();
    const double x = icon(1).getStartPosX(), y = icon(1).getStartPosY();

    auto mark = channelMark();
    app->pointerMove(x, y);
    app->tick();
    auto played = channelsSince(mark);
    ASSERT_EQ(played.size(), 1u);
    EXPECT_DOUBLE_EQ(played[0]->position(), 0.2) << "the open-level hover sound";

    app->pointerMove(60, 60);
    // Pressing outside and running a frame first makes the pointer arrive already held. The mark
    // is set after that frame, so only sounds caused by the arrival are counted.
    app->pointerDown();
    app->tick();
    mark = channelMark();
    app->pointerMove(x, y);
    app->tick(3);
    EXPECT_TRUE(channelsSince(mark).empty()) << "arriving held is silent";
    EXPECT_EQ(icon(1).getState(), LevelIcon::STATE_HELD);
}

TEST_F(LevelSelection, AnIconUnderThePointerConsumesTheFramesEdges) {
    startGame();
    enterLevelSelection();
    struct Case {
        double x, y;
        bool consumed;
    };
    for (const Case& c : {Case{135, 150, true}, Case{60, 60, false}}) {
        CInputMouse::x = c.x;
        CInputMouse::y = c.y;
        // The flags are written directly and update() is called without a tick, so that what the
        // icons leave behind can be read before a frame's own handling changes it.
        CInputMouse::leftDown = CInputMouse::isMove = CInputMouse::dClick = true;
        CInputMouse::left = true;
        levels().update();
        EXPECT_EQ(CInputMouse::leftDown, !c.consumed);
        EXPECT_EQ(CInputMouse::isMove, !c.consumed);
        EXPECT_EQ(CInputMouse::dClick, !c.consumed);
        EXPECT_TRUE(CInputMouse::left) << "the held flag stays";
        CInputMouse::clear();
        CInputMouse::left = false;
    }
}

TEST_F(LevelSelection, AWinIsStoredAndShownOnItsIcon) {
    startGame({{"LevelActive", int64_t{8}}});
    // The arguments are level, score, time and stars. The call has to reach both the store and the
    // icon's own values, which is why both are read back.
    levels().saveLevelInfo(7, 958, 41, 2);
    EXPECT_EQ(stored("levelScore7"), 958);
    EXPECT_EQ(stored("levelTime7"), 41);
    EXPECT_EQ(stored("levelStars7"), 2);
    EXPECT_EQ(levels().getStar(7), 2);
    EXPECT_EQ(levels().getTime(7), 41);

    enterLevelSelection();
    ASSERT_EQ(starsOnLayer(icon(7)), 2);
    EXPECT_TRUE(onLayer(icon(7).spr[0]));
    EXPECT_TRUE(onLayer(icon(7).spr[1]));
    // Stars fill from the left and are 13 apart: 135 - 12 = 123, then 136, with the third at 149.
    EXPECT_EQ(icon(7).spr[0]->x, 123);
    EXPECT_EQ(icon(7).spr[1]->x, 136);
    EXPECT_EQ(icon(7).spr[0]->y, 272);
    EXPECT_FALSE(onLayer(icon(7).lockPicture()));
    // LevelActive is the highest open level, so 8 leaves level 9 as the first locked one.
    EXPECT_TRUE(onLayer(icon(9).lockPicture()));
}

TEST_F(LevelSelection, StoredResultsAreReadForTheOpenLevelsOnly) {
    startGame({{"LevelActive", int64_t{3}},
               {"levelStars1", int64_t{3}},
               {"levelTime1", int64_t{12}},
               {"levelStars2", std::string("2")},
               {"levelStars4", int64_t{1}},
               {"levelTime4", int64_t{50}}});
    EXPECT_EQ(levels().getStar(1), 3);
    EXPECT_EQ(levels().getTime(1), 12);
    EXPECT_EQ(levels().getStar(2), 2) << "a stored text reads as its number";
    EXPECT_EQ(levels().getTime(2), 0) << "a missing key reads as 0";
    EXPECT_EQ(levels().getStar(4), 0) << "a locked level keeps no stars";
    EXPECT_EQ(levels().getTime(4), LevelIcon::NO_TIME);
    // Counts levels that have stars, not the stars themselves: levels 1 and 2 give 2, although
    // they hold five stars together.
    EXPECT_EQ(levels().getStarCount(), 2);
    // The limit is inclusive: level 1 with exactly 12 counts, as do levels 2 and 3 with 0. Level 4
    // holds NO_TIME and stays out.
    EXPECT_EQ(levels().getTimeCount(12), 3) << "level 3 is open and never won: time 0";
}

TEST_F(LevelSelection, LevelsAboveThirtyAreNeverTouched) {
    // A LevelActive of 31 means that the last level has been won, so it must open thirty icons
    // without reaching for a thirty-first.
    StoredValues store{{"LevelActive", int64_t{31}},
                       {"levelScore31", int64_t{5}},
                       {"levelTime31", int64_t{6}},
                       {"levelStars31", int64_t{3}}};
    for (int level = 1; level <= 30; ++level) store.push_back({Config::levelKey("levelStars", level), int64_t{1}});
    startGame(store);
    EXPECT_EQ(levels().getStarCount(), 30);
    // No times are stored for levels 1 to 30, so they read as 0 and meet a limit of 0.
    EXPECT_EQ(levels().getTimeCount(0), 30);

    // Saving beyond the last icon must leave the store as it was, so the three old values are
    // expected below.
    levels().saveLevelInfo(31, 900, 99, 1);
    EXPECT_EQ(stored("levelScore31"), 5);
    EXPECT_EQ(stored("levelTime31"), 6);
    EXPECT_EQ(stored("levelStars31"), 3);

    levels().clear();
    for (int level = 1; level <= 30; ++level) {
        EXPECT_EQ(levels().getStar(level), 0) << level;
        EXPECT_EQ(stored(Config::levelKey("levelStars", level)), 0) << level;
        EXPECT_EQ(stored(Config::levelKey("levelScore", level)), 0) << level;
    }
    EXPECT_EQ(stored("levelStars31"), 3);
    EXPECT_EQ(levels().getStarCount(), 0);
}

TEST_F(LevelSelection, ANewGameClearsLevelOneButKeepsTheIconsTimes) {
    startGame({{"levelScore1", int64_t{900}}, {"levelTime1", int64_t{99}}, {"levelStars1", int64_t{2}}});
    EXPECT_EQ(levels().getStar(1), 2);
    levels().clear();
    EXPECT_EQ(levels().getStar(1), 0);
    // clear() resets the stored time but not the one held by the icon, so getTime() keeps
    // returning 99 while the store already says 0.
    EXPECT_EQ(levels().getTime(1), 99);
    EXPECT_EQ(stored("levelScore1"), 0);
    EXPECT_EQ(stored("levelTime1"), 0);
    EXPECT_EQ(stored("levelStars1"), 0);
}

TEST_F(LevelSelection, TheFirstReleaseOnLevelOneStartsANewGame) {
    // Results for level 1 are stored without a LevelActive value, so level 1 is the only open
    // level when it is tapped.
    startGame({{"levelScore1", int64_t{900}}, {"levelTime1", int64_t{99}}, {"levelStars1", int64_t{2}}});
    enterLevelSelection();
    app->tap(icon(1).getStartPosX(), icon(1).getStartPosY());
    app->tick();
    EXPECT_EQ(stored("levelScore1"), 0);
    EXPECT_EQ(stored("levelTime1"), 0);
    EXPECT_EQ(stored("levelStars1"), 0);
    EXPECT_EQ(Defs::gameLevelCurrent, 1u);
}

TEST_F(LevelSelection, TheBackButtonReturnsToTheMenu) {
    startGame();
    enterLevelSelection();
    host::Event release;
    release.type = host::EventType::MouseUp;
    // Calls the handler directly with a release event, so neither the pointer's position nor a
    // frame plays a part.
    levels().btnBack->click(release);
    EXPECT_EQ(Defs::gameState, Defs::GS_MENU);
    EXPECT_FALSE(levels().visible);
}

}  // namespace
}  // namespace screens_test
