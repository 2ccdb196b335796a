// The way to the closing scene, by taps only: on a store with level 30 unlocked, level 30 is won with its
// recorded taps, the next-level button returns to the main menu, and the level selection then offers the closing
// scene, which is left again through the in-level bar.

#include <gtest/gtest.h>

#include "RecordedPlay.h"
#include "engine/Defs.h"
#include "game/Game.h"
#include "game/screens/ScreenLevels.h"
#include "gui/Button.h"
#include "gui/Panel.h"
#include "host/store.h"

namespace {

using e2e::GameRun;
namespace at = e2e::at;

// The level selection's closing-scene button.
constexpr double kGameFinishX = 320, kGameFinishY = 419;

bool gameFinishButtonShown() {
    const Button* b = Defs::screenLevels->btnGameFinish;
    return b && b->spr && b->spr->parent() != nullptr;
}

TEST(ClosingScene, ReachedByTapsOnceLevelThirtyIsWonAndLeftThroughTheBar) {
    e2e::SettingsFolder folder;
    host::KeyValueStore::setFolder(folder.path());
    host::KeyValueStore& store = host::KeyValueStore::getLocal("config");
    store.set("LevelActive", int64_t{30});
    ASSERT_TRUE(store.flush());

    GameRun run(folder.path(), 30);
    run.tick();
    run.tap(at::playX, at::playY);
    ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
    EXPECT_FALSE(gameFinishButtonShown()) << "the closing scene waits for the last level";
    // A tap where the button will be does nothing yet.
    run.tap(kGameFinishX, kGameFinishY);
    EXPECT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);

    run.tap(at::iconX(30), at::iconY(30));
    ASSERT_EQ(Defs::gameState, Defs::GS_GAMEPREPARE);
    run.tick();
    ASSERT_EQ(Defs::gameState, Defs::GS_GAME);
    ASSERT_EQ(Defs::gameLevelCurrent, 30u);
    ASSERT_GT(e2e::playTaps(run, e2e::winningTaps(30)), 0) << "level 30 was not won";
    EXPECT_EQ(e2e::storedInt("LevelActive"), 31);

    // After the last level the next-level button leads back to the main menu, as ever.
    run.tap(at::nextLevelX, at::nextLevelY);
    ASSERT_EQ(Defs::gameState, Defs::GS_MENU);
    run.tap(at::playX, at::playY);
    ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
    ASSERT_TRUE(gameFinishButtonShown());

    // The closing scene: made ready and started in the frame of the tap.
    run.tap(kGameFinishX, kGameFinishY);
    ASSERT_EQ(Defs::gameState, Defs::GS_GAMEFINISH);
    EXPECT_EQ(Defs::gameLevelCurrent, 31u);
    Game& game = *Defs::game;
    EXPECT_TRUE(Defs::isGamePlay);
    EXPECT_EQ(game.textLevelCompliteNumber->text(), "3-1");
    EXPECT_TRUE(game.panelFinishAnimation->visible);
    EXPECT_TRUE(game.panelGame->visible);
    EXPECT_FALSE(game.panelStars->visible);
    EXPECT_FALSE(gameFinishButtonShown());
    run.tick(90);
    EXPECT_EQ(Defs::gameState, Defs::GS_GAMEFINISH);
    EXPECT_EQ(e2e::storedInt("LevelActive"), 31);
    EXPECT_EQ(e2e::storedInt("levelScore31"), -1) << "nothing is stored for the scene";

    // Out through the bar's level-selection button; the way back stays open.
    run.tap(at::barLevelsX, at::barLevelsY);
    ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
    EXPECT_FALSE(game.panelFinishAnimation->visible);
    EXPECT_TRUE(gameFinishButtonShown());
}

}  // namespace
