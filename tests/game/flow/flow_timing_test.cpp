// The frame order of a level's road: loading, making ready, starting play, the first physics step,
// the finish timer, stars, pause, restart and the stored progress.

#include "FlowFixture.h"

#include <cmath>
#include <optional>

#include "engine/Config.h"
#include "engine/SoundEngine.h"
#include "game/screens/ScreenLevels.h"
#include "gui/Panel.h"
#include "host/audio.h"

namespace flowtest {
namespace {

TEST_F(FlowTest, IconReleaseLoadsThenReadiesThenStepsOneFrameEach) {
    start();
    tick();
    Defs::main->showLevelSelection();
    tick();
    ASSERT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);

    app->tap(ScreenLevels::iconX(1), ScreenLevels::iconY(1));
    tick();  // the icon sees the release inside the controller's frame and loads the level
    EXPECT_EQ(Defs::gameState, Defs::GS_GAMEPREPARE);
    EXPECT_EQ(Defs::gameLevelCurrent, 1u);
    EXPECT_FALSE(PhysVals::worldActive);
    EXPECT_FALSE(Defs::isGamePlay);
    ActorCircle* b = ball();
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->body->IsAwake());

    tick();  // made ready and started, actors updated once, but no step yet
    EXPECT_EQ(Defs::gameState, Defs::GS_GAME);
    EXPECT_TRUE(PhysVals::worldActive);
    EXPECT_TRUE(Defs::isGamePlay);
    EXPECT_EQ(game().textLevelCompliteNumber->alpha, 1);
    EXPECT_EQ(game().textLevelCompliteNumber->text(), "1-1");
    EXPECT_TRUE(b->body->IsAwake());
    EXPECT_FLOAT_EQ(b->body->GetPosition().y * 30, 229.f);
    EXPECT_EQ(b->body->GetLinearVelocity().y, 0.f);
    EXPECT_EQ(game().levelFinishInfo->levelTime, 0);

    tick();  // the first physics step and the first play frame
    EXPECT_GT(b->body->GetLinearVelocity().y, 0.f);
    EXPECT_EQ(game().levelFinishInfo->levelTime, Defs::timeStep);
    EXPECT_DOUBLE_EQ(game().textLevelCompliteNumber->alpha, 0.99);
}

TEST_F(FlowTest, LoadBetweenTicksIsReadyInTheNextTick) {
    start();
    tick();
    Defs::main->loadMap(1);  // as a button's release does, between frames
    EXPECT_EQ(Defs::gameState, Defs::GS_GAMEPREPARE);
    EXPECT_TRUE(Defs::mapLoaded);
    tick();
    EXPECT_EQ(Defs::gameState, Defs::GS_GAME);
    EXPECT_TRUE(Defs::isGamePlay);
}

TEST_F(FlowTest, FinishTimerFillsInItsSeventyFifthFrame) {
    start();
    tick();
    loadAndStart(1);
    finishOnBall();
    for (int f = 1; f <= 74; ++f) {
        tick();
        ASSERT_EQ(Defs::gameState, Defs::GS_GAME) << "play frame " << f;
    }
    EXPECT_NEAR(game().levelProgressCounter->time, 74 / 30.0, 1e-9);
    tick();
    EXPECT_EQ(Defs::gameState, Defs::GS_LEVELFINISH);
    EXPECT_EQ(game().levelFinishInfo->levelTime, 2.500000000000001);
    EXPECT_EQ(game().levelFinishInfo->valueTotalScore, 997);
    EXPECT_EQ(game().levelFinishInfo->getStarCount(), 3);
    EXPECT_EQ(storedInt("levelScore1"), 997);
    EXPECT_EQ(storedInt("levelTime1"), 2);
    EXPECT_EQ(storedInt("levelStars1"), 3);
    EXPECT_EQ(storedInt("LevelActive"), 2);
    EXPECT_EQ(Defs::gameLevelActive, 2u);
    // The level is cleared down to the finish line, the timer reset.
    EXPECT_EQ(Defs::actorManager->actorsAll.size(), 1u);
    EXPECT_EQ(Defs::levelProgress, 0);
}

// Stars against gold 10 s and silver 20 s: a win in play frame 300 is inside the gold time, 301 is not.
TEST_F(FlowTest, StarsAtTheGoldBound) {
    struct Case {
        int winFrame;
        int stars;
        int storedTime;
    };
    for (const Case c : {Case{300, 3, 9}, Case{301, 2, 10}}) {
        SCOPED_TRACE(c.winFrame);
        TearDown();
        SetUp();
        start();
        tick();
        loadAndStart(1);
        // The contact begins in the step of play frame winFrame - 74 and the timer fills 75 frames on.
        for (int f = 1; f < c.winFrame - 74; ++f) tick();
        finishOnBall();
        EXPECT_EQ(playUntilWon(200), 75);
        EXPECT_EQ(game().levelFinishInfo->getStarCount(), c.stars);
        EXPECT_EQ(storedInt("levelStars1"), c.stars);
        EXPECT_EQ(storedInt("levelTime1"), c.storedTime);
    }
}

// The resting ball with gold 2 s and silver 4 s, so that the star indicator runs through its three phases in
// four seconds of play.
std::string shortStarTimes() {
    std::string document = flowtest::kRestingBall;
    const std::string times = "<scoreLevelGold>10</scoreLevelGold><scoreLevelSilver>20</scoreLevelSilver>";
    return document.replace(document.find(times), times.size(),
                            "<scoreLevelGold>2</scoreLevelGold><scoreLevelSilver>4</scoreLevelSilver>");
}

// During play the third star fades out over the gold time and then leaves the star panel; the second fades
// over the time from gold to silver and leaves past silver; the first stays. A restart puts them all back,
// opaque, and the indicator runs the same way again.
TEST_F(FlowTest, StarIndicatorFadesAndDropsStarsAtTheGoldAndSilverTimes) {
    struct Row {
        int playFrame;                     // play frames since the ready frame; the level time is playFrame / 30
        std::optional<double> thirdAlpha;  // unchecked once the star has left
        std::optional<double> secondAlpha;
        bool thirdInPanel;
        bool secondInPanel;
    };
    // Frames 60 and 120 sit on the bounds, where the summed level time may fall on either side; none is checked.
    const Row rows[] = {
        {0, 1, 1, true, true},                            // the ready frame: all in place
        {15, 0.75, 1, true, true},                        // t 0.5
        {45, 0.25, 1, true, true},                        // t 1.5
        {61, std::nullopt, 1 - 1 / 60.0, false, true},    // t 2 + 1/30: the third has left
        {90, std::nullopt, 0.5, false, true},             // t 3
        {119, std::nullopt, 1 / 60.0, false, true},       // t 4 - 1/30
        {121, std::nullopt, std::nullopt, false, false},  // t 4 + 1/30: the second has left too
        {150, std::nullopt, std::nullopt, false, false},
    };
    const std::string document = shortStarTimes();
    start();
    tick();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first start" : "after a restart");
        if (round == 0) {
            ASSERT_NO_FATAL_FAILURE(loadAndStart(1, document.c_str()));
        } else {
            game().levelRestart();
            Defs::main->levelClear();
            ASSERT_TRUE(Defs::main->mapManager->loadFromText(document));
            tick();
            ASSERT_TRUE(Defs::isGamePlay);
        }
        ASSERT_EQ(game().scoreLevelGold, 2);
        ASSERT_EQ(game().scoreLevelSilver, 4);
        const host::Container* panel = game().panelStars->spr.get();
        const auto& stars = game().starArr;
        int frame = 0;
        for (const Row& r : rows) {
            SCOPED_TRACE(r.playFrame);
            tick(r.playFrame - frame);
            frame = r.playFrame;
            ASSERT_EQ(Defs::gameState, Defs::GS_GAME);
            EXPECT_NEAR(game().levelFinishInfo->levelTime, r.playFrame / 30.0, 1e-9);
            EXPECT_EQ(stars[0]->alpha, 1);
            EXPECT_EQ(stars[0]->parent(), panel);
            if (r.thirdAlpha) {
                EXPECT_NEAR(stars[2]->alpha, *r.thirdAlpha, 1e-9);
            }
            if (r.secondAlpha) {
                EXPECT_NEAR(stars[1]->alpha, *r.secondAlpha, 1e-9);
            }
            EXPECT_EQ(stars[2]->parent() == panel, r.thirdInPanel);
            EXPECT_EQ(stars[1]->parent() == panel, r.secondInPanel);
        }
    }
}

TEST_F(FlowTest, TapOnTheOnlyObjectOnTheLineDrainsTheTimerInThatFrame) {
    start();
    tick();
    loadAndStart(1);
    finishOnBall();
    tick(10);
    const double before = game().levelProgressCounter->time;
    ASSERT_GT(before, 0);
    ActorCircle* b = ball();
    const b2Vec2 p = b->body->GetPosition();
    app->tap(p.x * 30, p.y * 30);
    tick();
    EXPECT_GT(ball()->currentParams->size.x, 53.4);  // it grew
    EXPECT_LT(game().levelProgressCounter->time, before);
    tick();  // the new body touches the line again in the next step
    EXPECT_NEAR(game().levelProgressCounter->time, before, 1e-9);
}

TEST_F(FlowTest, PauseFreezesTimeTapsAndTheTimer) {
    start();
    tick();
    loadAndStart(1);
    finishOnBall();
    tick(5);
    ActorCircle* b = ball();
    const double width = b->currentParams->size.x;
    const double levelTime = game().levelFinishInfo->levelTime;
    const double timer = game().levelProgressCounter->time;

    app->keyDown(80, 'p');
    app->keyUp(80, 'p');
    tick();  // this frame's step still runs; its level frame pauses at once
    ASSERT_TRUE(Defs::isPause);
    EXPECT_EQ(game().levelFinishInfo->levelTime, levelTime);
    const b2Vec2 p = b->body->GetPosition();
    EXPECT_TRUE(game().pauseText->visible);
    EXPECT_FALSE(PhysVals::worldActive);
    app->tap(p.x * 30, p.y * 30);
    tick(30);
    EXPECT_EQ(game().levelFinishInfo->levelTime, levelTime);
    EXPECT_EQ(game().levelProgressCounter->time, timer);
    EXPECT_EQ(b->currentParams->size.x, width);
    EXPECT_EQ(b->body->GetPosition().y, p.y);

    app->keyDown(19);
    app->keyUp(19);
    tick();
    EXPECT_FALSE(Defs::isPause);
    EXPECT_FALSE(game().pauseText->visible);
    tick();
    EXPECT_GT(game().levelFinishInfo->levelTime, levelTime);
    EXPECT_GT(game().levelProgressCounter->time, timer);
}

TEST_F(FlowTest, PauseKeyInTheReadyFramePausesBeforePlayStarts) {
    start();
    tick();
    Defs::main->loadMap(1);
    app->keyDown(80, 'p');
    app->keyUp(80, 'p');
    tick();
    EXPECT_TRUE(Defs::isPause);
    EXPECT_FALSE(Defs::isGamePlay);
    app->keyDown(80, 'p');
    app->keyUp(80, 'p');
    tick();
    // The pause ends first thing in the level's frame, so that frame is the first unpaused one and starts play.
    EXPECT_FALSE(Defs::isPause);
    EXPECT_TRUE(Defs::isGamePlay);
    EXPECT_EQ(game().levelFinishInfo->levelTime, 0);
}

TEST_F(FlowTest, RestartKeepsTheMusicPlaying) {
    start();
    tick();
    loadAndStart(1, nullptr);
    SoundEngine* sound = Defs::soundEngine;
    auto music = sound->chanelMusicGame;
    const int32_t theme = game().musicThemeID;
    EXPECT_EQ(theme, 1);
    tick(3);
    game().levelRestart();
    EXPECT_EQ(Defs::gameState, Defs::GS_GAMEPREPARE);
    tick();
    EXPECT_EQ(Defs::gameState, Defs::GS_GAME);
    EXPECT_EQ(game().musicThemeID, theme);
    EXPECT_EQ(sound->chanelMusicGame, music);

    // Leaving through the level selection forgets the theme: the next level starts its music afresh.
    game().showLevelSelection();
    EXPECT_EQ(game().musicThemeID, -1);
    EXPECT_EQ(Defs::gameState, Defs::GS_SELECTLEVEL);
}

TEST_F(FlowTest, NewGameRuleWritesOnlyWhileLevelOneIsTheHighest) {
    struct Case {
        int64_t levelActive;
        bool resets;
    };
    for (const Case c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.levelActive);
        TearDown();
        SetUp();
        start({{"LevelActive", c.levelActive},
               {"GameScore", int64_t{77}},
               {"levelScore1", int64_t{900}},
               {"levelTime1", int64_t{99}},
               {"levelStars1", int64_t{2}}});
        tick();
        Defs::main->loadMap(1);
        EXPECT_EQ(storedInt("LevelActive"), c.levelActive);
        EXPECT_EQ(storedInt("GameScore"), c.resets ? 0 : 77);
        EXPECT_EQ(storedInt("levelScore1"), c.resets ? 0 : 900);
        EXPECT_EQ(storedInt("levelTime1"), c.resets ? 0 : 99);
        EXPECT_EQ(storedInt("levelStars1"), c.resets ? 0 : 2);
    }
}

TEST_F(FlowTest, LevelActiveIsCappedAtThirtyOne) {
    start({{"LevelActive", int64_t{30}}});
    tick();
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        loadAndStart(30);
        finishOnBall();
        ASSERT_EQ(playUntilWon(100), 75);
        EXPECT_EQ(storedInt("LevelActive"), 31);
        EXPECT_EQ(Defs::gameLevelActive, 31u);
    }
    // After level 30 the next-level button leads back to the main menu.
    game().nextLevel();
    EXPECT_EQ(Defs::gameState, Defs::GS_MENU);
}

TEST_F(FlowTest, AWinNeverStoresLessProgressThanAnotherCopyStored) {
    start({{"LevelActive", int64_t{5}}});
    tick();
    // A second copy of the game, playing on the same folder, has unlocked up to level 12 meanwhile.
    Config::setConfig("LevelActive", int64_t{12});
    loadAndStart(1);
    finishOnBall();
    ASSERT_EQ(playUntilWon(100), 75);
    EXPECT_EQ(storedInt("LevelActive"), 12);
    EXPECT_EQ(Defs::gameLevelActive, 12u);
}

TEST_F(FlowTest, WinningLevelTwentySetsItsAchievementFlag) {
    start({{"LevelActive", int64_t{20}}});
    tick();
    loadAndStart(20);
    finishOnBall();
    ASSERT_EQ(playUntilWon(100), 75);
    EXPECT_TRUE(Defs::achievementLevel20);
    EXPECT_EQ(Defs::gameLevelActive, 21u);
}

TEST_F(FlowTest, LevelLabelsAndTheClosingScene) {
    struct Case {
        uint32_t level;
        const char* label;
        uint32_t state;
    };
    start({{"LevelActive", int64_t{31}}});
    tick();
    for (const Case c : {Case{1, "1-1", Defs::GS_GAME}, Case{15, "1-15", Defs::GS_GAME},
                         Case{16, "2-1", Defs::GS_GAME}, Case{31, "3-1", Defs::GS_GAMEFINISH}}) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(Game::levelLabel(c.level), c.label);
        loadAndStart(c.level);
        EXPECT_EQ(game().textLevelCompliteNumber->text(), c.label);
        EXPECT_EQ(Defs::gameState, c.state);
        EXPECT_EQ(game().musicThemeID, c.level <= 15 ? 1 : (c.level <= 30 ? 2 : 3));
    }
    // The closing scene cannot be finished: the timer stops once full.
    finishOnBall();
    EXPECT_EQ(playUntilWon(120), 0);
    EXPECT_EQ(Defs::gameState, Defs::GS_GAMEFINISH);
}

// Leaving the app stops the level's music and every effect at once; the level runs on. Coming back
// starts the music again from its beginning.
TEST_F(FlowTest, DeactivateStopsTheSoundButNotTheLevel) {
    start();
    tick();
    loadAndStart(1, nullptr);
    tick(3);
    SoundEngine* sound = Defs::soundEngine;
    ASSERT_TRUE(sound->chanelMusicGame && sound->chanelMusicGame->isPlaying());
    auto effect = sound->playSound(game().sndLevelEnd, 0, 1, 50);
    ASSERT_TRUE(effect && effect->isPlaying());
    const double levelTime = game().levelFinishInfo->levelTime;

    app->deactivate();
    tick();
    EXPECT_FALSE(sound->chanelMusicGame->isPlaying());
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_TRUE(sound->sounds.empty());
    EXPECT_FALSE(Defs::isPause);
    EXPECT_TRUE(PhysVals::worldActive);
    EXPECT_EQ(game().levelFinishInfo->levelTime, levelTime + Defs::timeStep);

    app->activate();
    tick();
    ASSERT_TRUE(sound->chanelMusicGame && sound->chanelMusicGame->isPlaying());
    EXPECT_LT(sound->chanelMusicGame->position(), 100);  // from its beginning
    EXPECT_LT(sound->chanelMusicGame->volume(), 1);      // fading in
    EXPECT_FALSE(effect->isPlaying());                   // effects are not resumed
}

// Once level 30 is won, the game-finish facility brings the player to the closing scene: the bar
// shows, the star panel and the next-level button do not, and the finish-animation panel shows
// from the start of play; a restart hides it while the scene prepares.
TEST_F(FlowTest, GameFinishLoadsTheClosingSceneAfterTheLastLevel) {
    start({{"LevelActive", int64_t{30}}});
    tick();
    loadAndStart(30);
    finishOnBall();
    ASSERT_EQ(playUntilWon(100), 75);
    ASSERT_EQ(Defs::gameLevelActive, 31u);

    game().gameFinish();
    EXPECT_EQ(Defs::gameState, Defs::GS_GAMEPREPARE);
    EXPECT_EQ(Defs::gameLevelCurrent, 31u);
    EXPECT_FALSE(game().panelFinishAnimation->visible);
    tick();
    EXPECT_EQ(Defs::gameState, Defs::GS_GAMEFINISH);
    EXPECT_TRUE(Defs::isGamePlay);
    EXPECT_EQ(game().textLevelCompliteNumber->text(), "3-1");
    EXPECT_TRUE(game().panelFinishAnimation->visible);
    EXPECT_TRUE(game().panelGame->visible);
    EXPECT_FALSE(game().panelStars->visible);

    game().levelRestart();
    EXPECT_FALSE(game().panelFinishAnimation->visible);
    tick();
    EXPECT_EQ(Defs::gameState, Defs::GS_GAMEFINISH);
    EXPECT_TRUE(game().panelFinishAnimation->visible);
    // Nothing is stored for the scene, and the highest unlocked level stays.
    tick(120);
    EXPECT_EQ(Defs::gameState, Defs::GS_GAMEFINISH);
    EXPECT_EQ(storedInt("LevelActive"), 31);
    EXPECT_EQ(stored("levelScore31").index(), host::Value{}.index());
}

// The stored result over several finishes of one level: the best score with its time and the most stars stay
// until a better score replaces them, and the mark shows only for a score that beats the best.
TEST_F(FlowTest, StoredResultKeepsTheBestFinishUntilAScoreBeatsIt) {
    struct Case {
        double timeBeforeContact;  // level time set just before the 75 frames on the line
        int score;
        int dialogStars;  // the stars of this finish
        int storedScore;
        int storedTime;
        int storedStars;
        bool improvedMark;
    };
    start({{"LevelActive", int64_t{5}}});
    tick();
    for (const Case c : {Case{100, 897, 1, 897, 102, 1, true}, Case{0, 997, 3, 997, 2, 3, true},
                         Case{10, 987, 2, 997, 2, 3, false}, Case{0, 997, 3, 997, 2, 3, false},
                         Case{998, 0, 1, 997, 2, 3, false}}) {
        SCOPED_TRACE(c.timeBeforeContact);
        loadAndStart(2);
        game().levelFinishInfo->levelTime = c.timeBeforeContact;
        finishOnBall();
        ASSERT_EQ(playUntilWon(100), 75);
        EXPECT_EQ(game().levelFinishInfo->valueTotalScore, c.score);
        EXPECT_EQ(game().levelFinishInfo->getStarCount(), c.dialogStars);
        EXPECT_EQ(game().levelScores[2], c.storedScore);
        EXPECT_EQ(storedInt("levelScore2"), c.storedScore);
        EXPECT_EQ(storedInt("levelTime2"), c.storedTime);
        EXPECT_EQ(storedInt("levelStars2"), c.storedStars);
        EXPECT_EQ(Defs::screenLevels->getStar(2), c.storedStars);
        EXPECT_EQ(game().levelFinishInfo->isBadgeAnimating(), c.improvedMark);
        // A level below the highest unlocked one leaves it where it was.
        EXPECT_EQ(storedInt("LevelActive"), 5);
        // The dialog counts the score up and lets its badge bounce in before the next finish.
        for (int f = 0; f < 900 && game().levelFinishInfo->isBadgeAnimating(); ++f) tick();
        ASSERT_FALSE(game().levelFinishInfo->isBadgeAnimating());
    }
}

// The best kept from an earlier run seeds the level's entry: the stored best score, or the older seed key when it
// holds more.
TEST_F(FlowTest, BestScoresStartFromTheStoredBest) {
    start({{"LevelActive", int64_t{4}},
           {"levelScore1", int64_t{990}},
           {"levelScore2", int64_t{950}},
           {"LevelScores2", std::string("960")},
           {"LevelScores3", std::string("900")},
           {"levelScore4", int64_t{980}},
           {"levelScore5", int64_t{970}}});
    EXPECT_EQ(game().levelScores[1], 990);
    EXPECT_EQ(game().levelScores[2], 960);
    EXPECT_EQ(game().levelScores[3], 900);
    EXPECT_EQ(game().levelScores[4], 980);
    EXPECT_EQ(game().levelScores[5], 0) << "a locked level starts without a best";
}

// Leaving a level for the level selection keeps its state for the continue facility.
TEST_F(FlowTest, GameContinueResumesALevelLeftForTheLevelSelection) {
    start();
    tick();
    loadAndStart(1, nullptr);
    tick(10);
    ActorCircle* b = ball();
    const b2Vec2 p = b->body->GetPosition();
    const double levelTime = game().levelFinishInfo->levelTime;
    game().showLevelSelection();
    tick(5);
    EXPECT_EQ(b->body->GetPosition(), p);  // hidden and without physics
    EXPECT_FALSE(game().isShow);

    Defs::main->gameContinue();
    EXPECT_EQ(Defs::gameState, Defs::GS_GAME);
    EXPECT_TRUE(PhysVals::worldActive);
    EXPECT_TRUE(Defs::isGamePlay);
    EXPECT_TRUE(game().isShow);
    tick();
    EXPECT_EQ(game().levelFinishInfo->levelTime, levelTime + Defs::timeStep);

    // pauseReverse toggles the pause without the dark overlay.
    Defs::main->pauseReverse();
    EXPECT_TRUE(Defs::isPause);
    EXPECT_FALSE(PhysVals::worldActive);
    EXPECT_TRUE(game().pauseText->visible);
    EXPECT_FALSE(game().isAllShadow);
    Defs::main->pauseReverse();
    EXPECT_FALSE(Defs::isPause);
    EXPECT_TRUE(PhysVals::worldActive);
}

TEST_F(FlowTest, LevelClearLeavesOnlyTheFinishLine) {
    start();
    tick();
    loadAndStart(1, nullptr);
    EXPECT_EQ(Defs::actorManager->actorsAll.size(), 3u);
    Defs::main->levelClear();
    ASSERT_EQ(Defs::actorManager->actorsAll.size(), 1u);
    EXPECT_EQ(Defs::actorManager->actorsAll[0], game().actorFinish);
    EXPECT_EQ(PhysVals::world()->GetJointCount(), 0);
}

}  // namespace
}  // namespace flowtest
