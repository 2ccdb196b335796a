// The road of one level as a player walks it, with taps at design coordinates only: main menu, level
// selection, level 1, growing the ball onto the finish line, the finish dialog, the next level, back to the
// level selection, and a second start of the game on the same settings folder.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameRun.h"
#include "engine/Actor.h"
#include "engine/CActorManager.h"
#include "engine/CInputMouse.h"
#include "engine/Defs.h"
#include "engine/physics/PhysVals.h"
#include "game/CMain.h"
#include "game/Game.h"
#include "game/actors/ActorCircle.h"
#include "game/screens/LevelFinishInfo.h"
#include "game/screens/LevelIcon.h"
#include "game/screens/Menu.h"
#include "game/screens/ScreenLevels.h"
#include "gui/Button.h"
#include "host/display.h"
#include "host/input.h"
#include "host/render.h"

namespace {

using e2e::GameRun;
namespace at = e2e::at;

// Where level 1's ball rests on the hilltop, whatever its size: the hill's flat top lies at screen y 271.67 and
// the ball stands at x 326.67, so a point a little above the top is inside the ball at every size.
constexpr double kBallTapX = 327, kBallTapY = 262;

using e2e::icon;
using e2e::lockShown;
using e2e::starsShown;

// Width of level 1's ball, 0 when there is none.
double ballSize() {
    for (const Actor* a : Defs::actorManager->actorsAll)
        if (dynamic_cast<const ActorCircle*>(a) && a->currentParams) return a->currentParams->size.x;
    return 0;
}


// From the main menu to level 1 in play, by taps only.
void enterLevelOne(GameRun& run) {
    ASSERT_EQ(Defs::gameState, Defs::GS_MENU);
    run.tap(at::playX, at::playY);
    ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
    run.tap(at::iconX(1), at::iconY(1));
    ASSERT_EQ(Defs::gameState, Defs::GS_GAMEPREPARE);
    run.tick();
    ASSERT_EQ(Defs::gameState, Defs::GS_GAME);
    ASSERT_EQ(Defs::gameLevelCurrent, 1u);
}

// Lets the ball land, then taps it until it touches the finish line; returns the number of taps.
int growBallOntoFinish(GameRun& run) {
    run.tick(30);
    for (int taps = 1; taps <= 8; ++taps) {
        run.tap(kBallTapX, kBallTapY);
        for (int f = 0; f < 20; ++f) {
            if (Defs::game->isFinishCollide > 0) return taps;
            run.tick();
        }
    }
    return 0;
}

TEST(RoadOfOneLevel, FromTheMenuThroughTheFinishToTheNextLevelAndBack) {
    e2e::SettingsFolder folder;
    ASSERT_FALSE(folder.path().empty());
    {
        GameRun run(folder.path(), 11);
        run.tick();
        // The menu is up and the play button is what lies under its point.
        ASSERT_EQ(Defs::gameState, Defs::GS_MENU);
        ASSERT_TRUE(Defs::menu->getIsShow());
        ASSERT_NE(Defs::menu->btnPlay, nullptr);

        run.tap(at::playX, at::playY);
        ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
        EXPECT_FALSE(Defs::menu->getIsShow());
        // First run: level 1 open without stars, level 2 locked.
        EXPECT_FALSE(lockShown(1));
        EXPECT_TRUE(lockShown(2));
        EXPECT_EQ(starsShown(1), 0);

        run.tap(at::iconX(1), at::iconY(1));
        ASSERT_EQ(Defs::gameState, Defs::GS_GAMEPREPARE);
        // The new game that the first level load starts has stored its fresh values.
        EXPECT_EQ(e2e::storedInt("LevelActive"), 1);
        EXPECT_EQ(e2e::storedInt("levelStars1"), 0);
        run.tick();
        ASSERT_EQ(Defs::gameState, Defs::GS_GAME);
        ASSERT_TRUE(Defs::isGamePlay);

        const int taps = growBallOntoFinish(run);
        ASSERT_GT(taps, 0) << "the ball never reached the finish line";

        // Held on the line, the finish timer fills in 75 play frames.
        int frames = 0;
        while (Defs::gameState == Defs::GS_GAME && frames < 200) {
            run.tick();
            ++frames;
        }
        ASSERT_EQ(Defs::gameState, Defs::GS_LEVELFINISH) << "no finish after " << frames << " frames on the line";
        EXPECT_LE(frames, 76);

        LevelFinishInfo& dialog = *Defs::game->levelFinishInfo;
        ASSERT_TRUE(dialog.isVisible());
        const double time = dialog.levelTime;
        ASSERT_LT(time, 10.0) << "level 1's gold time is 10 s";
        const int score = 999 - static_cast<int>(time);
        EXPECT_EQ(dialog.valueTotalScore, score);
        EXPECT_EQ(dialog.getStarCount(), 3);
        EXPECT_EQ(dialog.levelLabel()->text(), "1-1");
        // Stored at the finish: the result and the next level unlocked.
        EXPECT_EQ(e2e::storedInt("levelScore1"), score);
        EXPECT_EQ(e2e::storedInt("levelTime1"), static_cast<int>(time));
        EXPECT_EQ(e2e::storedInt("levelStars1"), 3);
        EXPECT_EQ(e2e::storedInt("LevelActive"), 2);
        // After the finish only the finish line is left in the world.
        EXPECT_EQ(Defs::actorManager->actorsAll.size(), 1u);

        // The count climbs to the score and ends; then the three stars pop in, five updates each.
        int updates = 0;
        int lastShown = -1;
        bool climbing = true;
        while (dialog.isCounting() && updates < 100) {
            run.tick();
            ++updates;
            if (dialog.shownScore() < lastShown) climbing = false;
            lastShown = dialog.shownScore();
        }
        EXPECT_TRUE(climbing);
        ASSERT_FALSE(dialog.isCounting());
        EXPECT_LE(updates, 39);
        EXPECT_EQ(dialog.shownScore(), score);
        run.tick(15);
        EXPECT_EQ(dialog.starsState(), -1);
        for (int k = 0; k < 3; ++k) {
            ASSERT_NE(dialog.star(k), nullptr);
            EXPECT_EQ(dialog.star(k)->parent(), dialog.picture().get()) << "star " << k;
            EXPECT_DOUBLE_EQ(dialog.star(k)->scaleX, 1.0) << "star " << k;
        }

        // The next-level button: its release loads level 2 before the frame, which makes it ready.
        run.tap(at::nextLevelX, at::nextLevelY);
        EXPECT_EQ(Defs::gameLevelCurrent, 2u);
        ASSERT_EQ(Defs::gameState, Defs::GS_GAME);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(Defs::game->textLevelCompliteNumber->text(), "1-2");
        run.tick(10);

        // The bar's level-selection button: icon 1 shows its three stars, level 2 is open.
        run.tap(at::barLevelsX, at::barLevelsY);
        ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
        EXPECT_FALSE(PhysVals::worldActive);
        EXPECT_EQ(starsShown(1), 3);
        EXPECT_EQ(icon(1).getStar(), 3);
        EXPECT_FALSE(lockShown(2));
        EXPECT_TRUE(lockShown(3));
    }

    // A second start of the game on the same settings folder.
    {
        GameRun run(folder.path(), 12);
        run.tick();
        ASSERT_EQ(Defs::gameState, Defs::GS_MENU);
        EXPECT_EQ(Defs::gameLevelActive, 2u);
        run.tap(at::playX, at::playY);
        ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
        EXPECT_EQ(starsShown(1), 3);
        EXPECT_FALSE(lockShown(2));
        EXPECT_TRUE(lockShown(3));

        // Level 2 opens from its icon; no new game starts, so level 1 keeps its stars.
        run.tap(at::iconX(2), at::iconY(2));
        ASSERT_EQ(Defs::gameState, Defs::GS_GAMEPREPARE);
        EXPECT_EQ(Defs::gameLevelCurrent, 2u);
        run.tick();
        EXPECT_EQ(Defs::gameState, Defs::GS_GAME);
        EXPECT_EQ(e2e::storedInt("levelStars1"), 3);
        EXPECT_EQ(e2e::storedInt("LevelActive"), 2);
    }
}

// A locked icon starts nothing; the back button returns to the main menu.
TEST(RoadOfOneLevel, LockedIconStartsNothingAndBackReturnsToTheMenu) {
    e2e::SettingsFolder folder;
    GameRun run(folder.path(), 3);
    run.tick();
    run.tap(at::playX, at::playY);
    ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
    for (uint32_t level : {2u, 15u, 16u, 30u}) {
        run.tap(at::iconX(level), at::iconY(level));
        EXPECT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL) << "level " << level;
    }
    run.tap(at::levelsBackX, at::levelsBackY);
    EXPECT_EQ(Defs::gameState, Defs::GS_MENU);
    EXPECT_TRUE(Defs::menu->getIsShow());
}

// Pause with either pause key: the level stands still and resumes where it was.
class PauseKey : public ::testing::TestWithParam<int> {};

TEST_P(PauseKey, StopsTheLevelAndResumesIt) {
    e2e::SettingsFolder folder;
    GameRun run(folder.path(), 5);
    run.tick();
    enterLevelOne(run);
    run.tick(5);
    const double before = Defs::game->levelFinishInfo->levelTime;
    ASSERT_GT(before, 0);

    run.press(GetParam());
    ASSERT_TRUE(Defs::isPause);
    EXPECT_FALSE(PhysVals::worldActive);
    EXPECT_TRUE(Defs::game->pauseText->visible);
    const double paused = Defs::game->levelFinishInfo->levelTime;
    run.tick(20);
    EXPECT_EQ(Defs::game->levelFinishInfo->levelTime, paused);
    // A tap on the ball while paused grows nothing.
    const double size = ballSize();
    ASSERT_GT(size, 0);
    run.tap(kBallTapX, kBallTapY);
    EXPECT_EQ(Defs::game->levelFinishInfo->levelTime, paused);
    EXPECT_EQ(ballSize(), size);

    run.press(GetParam());
    EXPECT_FALSE(Defs::isPause);
    EXPECT_TRUE(PhysVals::worldActive);
    EXPECT_FALSE(Defs::game->pauseText->visible);
    run.tick(3);
    EXPECT_GT(Defs::game->levelFinishInfo->levelTime, paused);
}

INSTANTIATE_TEST_SUITE_P(PAndPauseBreak, PauseKey, ::testing::Values(host::keys::P, host::keys::Pause));

// Pixels of the frame on screen that nothing covers: drawn over a clear colour no picture of the game uses.
int uncoveredPixels(GameRun& run) {
    constexpr uint32_t kClear = 0xFFFF00FF;
    host::Stage& stage = run.app->stage();
    auto renderer = host::Renderer::createSoftware(stage.viewWidth(), stage.viewHeight());
    renderer->renderStage(stage, kClear);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    if (!renderer->readPixels(pixels, w, h)) return -1;
    int n = 0;
    for (uint32_t p : pixels)
        if (p == kClear) ++n;
    return n;
}

// Every frame on the way into a level and through its start shows a background: the frame that shows the loaded
// level before it is made ready has the level's background already, from an icon as after a restart.
TEST(RoadOfOneLevel, NoFrameOnTheWayIntoALevelLacksABackground) {
    e2e::SettingsFolder folder;
    GameRun run(folder.path(), 4);
    run.tick();
    EXPECT_EQ(uncoveredPixels(run), 0) << "menu";
    run.tap(at::playX, at::playY);
    EXPECT_EQ(uncoveredPixels(run), 0) << "level selection";
    run.tap(at::iconX(1), at::iconY(1));
    ASSERT_EQ(Defs::gameState, Defs::GS_GAMEPREPARE);
    EXPECT_EQ(uncoveredPixels(run), 0) << "the loaded level before it is made ready";
    run.tick();
    ASSERT_EQ(Defs::gameState, Defs::GS_GAME);
    EXPECT_EQ(uncoveredPixels(run), 0) << "the first frame of play";
    run.tap(at::barRestartX, at::barRestartY);
    EXPECT_EQ(uncoveredPixels(run), 0) << "restart";
    run.tap(at::barLevelsX, at::barLevelsY);
    run.tap(at::iconX(1), at::iconY(1));
    ASSERT_EQ(Defs::gameState, Defs::GS_GAMEPREPARE);
    EXPECT_EQ(uncoveredPixels(run), 0) << "the same level again from the level selection";
    run.tick();
    EXPECT_EQ(uncoveredPixels(run), 0) << "its first frame of play";
}

// A start that ends with the pointer held leaves nothing held for the next start, whose first tap, on the ball of
// a level loaded without a tap, grows it.
TEST(RoadOfOneLevel, APointerHeldWhenAStartEndsDoesNotEatTheNextStartsFirstTap) {
    e2e::SettingsFolder folder;
    {
        GameRun run(folder.path(), 7);
        run.tick();
        run.app->pointerMove(200, 200);
        run.app->pointerDown();
        run.tick();
        ASSERT_TRUE(CInputMouse::left);
    }
    GameRun run(folder.path(), 8);
    run.tick();
    Defs::main->loadMap(1);
    run.tick(31);
    ASSERT_EQ(Defs::gameState, Defs::GS_GAME);
    const double size = ballSize();
    ASSERT_GT(size, 0);
    run.tap(kBallTapX, kBallTapY);
    EXPECT_GT(ballSize(), size);
}

TEST(PauseKeyOutsidePlay, DoesNothingOnTheMenuAndTheLevelSelection) {
    e2e::SettingsFolder folder;
    GameRun run(folder.path(), 5);
    run.tick();
    run.press(host::keys::P);
    EXPECT_FALSE(Defs::isPause);
    run.tap(at::playX, at::playY);
    run.press(host::keys::Pause);
    EXPECT_FALSE(Defs::isPause);
    EXPECT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
}

}  // namespace
