// A level's best across two starts of the game on one settings folder: a slower win in a later start keeps the
// stored best score, its time and the stars and shows no "new best" badge; a faster one raises them and shows it.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "RecordedPlay.h"
#include "engine/Defs.h"
#include "game/Game.h"
#include "game/screens/LevelFinishInfo.h"

namespace {

using e2e::GameRun;
namespace at = e2e::at;

// Level 1's gold and silver times are 10 s and 20 s; its recorded taps win it in a few seconds.
constexpr int kTwoStarDelay = 300;  // frames of waiting before the taps: a win after 10 s
constexpr int kOneStarDelay = 600;  // a win after 20 s

struct Stored {
    int64_t score, time, stars;
};
Stored storedLevelOne() { return {e2e::storedInt("levelScore1"), e2e::storedInt("levelTime1"), e2e::storedInt("levelStars1")}; }

// From the level selection into level 1 and through its win, waiting `delay` frames before the recorded taps.
void winLevelOne(GameRun& run, int delay) {
    ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
    run.tap(at::iconX(1), at::iconY(1));
    run.tick();
    ASSERT_EQ(Defs::gameState, Defs::GS_GAME);
    ASSERT_GT(e2e::playTaps(run, e2e::winningTaps(1), delay), 0) << "level 1 was not won";
}

TEST(BestScore, ASlowerWinAfterARestartKeepsTheBestAndAFasterOneRaisesIt) {
    e2e::SettingsFolder folder;
    Stored first{};
    {
        GameRun run(folder.path(), 21);
        run.tick();
        run.tap(at::playX, at::playY);
        winLevelOne(run, kTwoStarDelay);
        if (HasFatalFailure()) return;
        first = storedLevelOne();
        EXPECT_EQ(first.stars, 2);
        EXPECT_EQ(first.score, 999 - first.time);
        EXPECT_TRUE(Defs::game->levelFinishInfo->isBadgeAnimating()) << "a first win is a new best";
    }

    GameRun run(folder.path(), 22);
    run.tick();
    run.tap(at::playX, at::playY);
    ASSERT_EQ(e2e::starsShown(1), 2);

    // Slower: the dialog shows this win's score and star, the store and the icon keep the best.
    winLevelOne(run, kOneStarDelay);
    if (HasFatalFailure()) return;
    LevelFinishInfo& dialog = *Defs::game->levelFinishInfo;
    EXPECT_LT(dialog.valueTotalScore, first.score);
    EXPECT_EQ(dialog.getStarCount(), 1);
    EXPECT_FALSE(dialog.isBadgeAnimating());
    const Stored kept = storedLevelOne();
    EXPECT_EQ(kept.score, first.score);
    EXPECT_EQ(kept.time, first.time);
    EXPECT_EQ(kept.stars, first.stars);
    run.tick(60);
    EXPECT_FALSE(dialog.isBadgeAnimating());

    run.tap(at::barLevelsX, at::barLevelsY);
    ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
    EXPECT_EQ(e2e::starsShown(1), 2);

    // Faster: a new best, with its badge, its time and three stars.
    winLevelOne(run, 0);
    if (HasFatalFailure()) return;
    EXPECT_GT(dialog.valueTotalScore, first.score);
    EXPECT_TRUE(dialog.isBadgeAnimating());
    const Stored raised = storedLevelOne();
    EXPECT_EQ(raised.score, dialog.valueTotalScore);
    EXPECT_EQ(raised.time, 999 - raised.score);
    EXPECT_EQ(raised.stars, 3);
    run.tap(at::barLevelsX, at::barLevelsY);
    EXPECT_EQ(e2e::starsShown(1), 3);
}

}  // namespace
