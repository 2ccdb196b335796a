/*
 * Runs a level from the loaded map to the stored result. levelReady prepares the screen and sets
 * the game state, the next unpaused update calls levelStart, later updates feed the finish timer,
 * and a full timer leads to levelFinish. Contact events only change a counter, which update reads
 * on its own pass, so physics callbacks never end a level directly. State is shared with the rest
 * of the program through Defs and PhysVals, so the order in which their flags change matters
 * throughout. During play the main object and the sound, actor and widget managers are used
 * without null checks and must already exist.
 */
#include "game/Game.h"

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/Actor.h"
#include "engine/CActorManager.h"
#include "engine/CInputKeyboard.h"
#include "engine/CInputMouse.h"
#include "engine/Config.h"
#include "engine/Defs.h"
#include "engine/SoundEngine.h"
#include "engine/Utils.h"
#include "engine/physics/PhysVals.h"
#include "game/CMain.h"
#include "game/GameSettings.h"
#include "game/LevelProgressCounter.h"
#include "game/Numbers.h"
#include "game/RainbowSparks.h"
#include "game/actors/ActorActiveObject.h"
#include "game/actors/ActorEraser.h"
#include "game/actors/ActorFinish.h"
#include "game/actors/ActorWood.h"
#include "game/screens/LevelFinishInfo.h"
#include "game/screens/ScreenLevels.h"
#include "gui/GUIInterface.h"
#include "host/assets.h"
#include "host/display.h"
#include "host/particles.h"
#include "host/stage.h"

namespace {

// The in-level bar shows while a level is prepared, played or finished, and in the closing scene.
constexpr uint32_t kBarGroup = Defs::GS_GAMEPREPARE | Defs::GS_GAME | Defs::GS_GAMEFINISH | Defs::GS_GAMEOVER |
                               Defs::GS_LEVELFINISH | Defs::GS_LEVELFINISH_SPONSOR;
// One growth step of a tap: 10 design units on each axis.
constexpr double kGrowStep = 13.333;
// Highest value of the highest unlocked level.
constexpr uint32_t kLevelActiveMax = 31;

std::shared_ptr<host::Sound> sound(const char* name) { return host::assets().sound(name); }
std::shared_ptr<host::Clip> picture(const std::string& name) { return host::assets().picture(name); }

}  // namespace

// Defs::gui and Defs::GUI are used here without a check and must exist beforehand, while the stage
// link and the main object may still be null. The renderer from step 2 must be there before step
// 13 adds the sparks' emitter to it.
Game::Game() {
    // 1. Registry entry and the finish sound.
    Defs::game = this;
    sndLevelFinish = sound("sfx_levelFinish");

    // 2. The sparks' renderer lies directly on the stage, above every layer of the game.
    renderer = host::ParticleRenderer::create(host::Rect{0, 0, Defs::scrWidth, 445});
    if (Defs::stageLink) Defs::stageLink->addChild(renderer);

    // 3.
    sndLevelEnd = sound("snd_levelEnd");

    // 4. The level label.
    textLevelCompliteNumber = std::make_shared<host::TextField>();
    textLevelCompliteNumber->selectable = false;
    if (Defs::main && Defs::main->format32) textLevelCompliteNumber->defaultTextFormat = *Defs::main->format32;
    textLevelCompliteNumber->embedFonts = true;
    textLevelCompliteNumber->setAutoSize("center");
    textLevelCompliteNumber->setTextColor(0x331100);
    textLevelCompliteNumber->x = Defs::scrHalfWidth;
    textLevelCompliteNumber->y = Defs::screenDiffY * 2 + 60;

    // 5. The in-level bar.
    GUIInterface* gui = Defs::gui;
    PanelDef panelDef;
    panelDef.spr = picture("gfx_menuPanel");
    panelDef.parentFrame = Defs::OBJECTS;
    panelDef.group = kBarGroup;
    panelGame = gui->addPanel(panelDef, {0, 445});

    // One definition serves all the buttons, so a field keeps its value until it is overwritten.
    // The next-level button in step 7 still relies on the three flags switched off here.
    ButtonDef buttonDef;
    buttonDef.vtorika = false;
    buttonDef.scaling = false;
    buttonDef.shake = false;
    buttonDef.parentFrame = Defs::SKY;
    buttonDef.group = kBarGroup;
    buttonDef.spr = picture("gfx_btnRestart");
    // The callback captures this, so the button must not fire once the Game object is gone.
    buttonDef.func = [this] { levelRestart(); };
    gui->addButton(buttonDef, {Defs::screenDiffX + 55.0, 435});
    buttonDef.spr = picture("gfx_btnLevels");
    buttonDef.func = [this] { showLevelSelection(); };
    gui->addButton(buttonDef, {Defs::screenDiffX + 95.0, 435});
    buttonDef.spr = picture("gfx_btnWalktrough");
    buttonDef.func = [this] { goWalktrough(); };
    gui->addButton(buttonDef, {Defs::screenDiffX + 502.0, 435});

    CheckBoxDef checkDef;
    checkDef.vtorika = false;
    checkDef.scaling = false;
    checkDef.shake = false;
    checkDef.parentFrame = Defs::SKY;
    checkDef.group = kBarGroup;
    checkDef.spr = picture("gfx_btnGameSound");
    // A checked box means muted: the mark is set when the stored volume is 0.
    checkDef.checked = Defs::soundsVolume == 0;
    checkDef.func = [] {
        if (Defs::soundEngine) Defs::soundEngine->soundsVolumeReverse();
    };
    btnGameSound = gui->addCheckBox(checkDef, {Defs::screenDiffX + 542.0, 435});
    checkDef.spr = picture("gfx_btnGameMusic");
    checkDef.checked = Defs::musicVolume == 0;
    checkDef.func = [] {
        if (Defs::soundEngine) Defs::soundEngine->musicVolumeReverse();
    };
    btnGameMusic = gui->addCheckBox(checkDef, {Defs::screenDiffX + 582.0, 435});

    // 6. The pause text, centred on the screen, hidden.
    pauseText = std::make_shared<host::TextField>();
    pauseText->selectable = false;
    if (Defs::main && Defs::main->format50) pauseText->defaultTextFormat = *Defs::main->format50;
    pauseText->embedFonts = true;
    pauseText->setTextColor(0xFFFFFF);
    pauseText->setAutoSize("left");
    pauseText->setText("pause");
    // Width and height are read only after the format and the text are set, because both decide
    // the size that is being centred.
    pauseText->x = Defs::scrHalfWidth - pauseText->width() / 2;
    pauseText->y = Defs::scrHalfHeight - pauseText->height() / 2;
    pauseText->visible = false;
    Defs::GUI->addChild(pauseText);

    // 7. The next-level button.
    buttonDef.spr = picture("gfx_levelFinishBtnNextLevel");
    buttonDef.parentFrame = Defs::SKY;
    buttonDef.group = Defs::GS_LEVELFINISH;
    buttonDef.func = [this] { nextLevel(); };
    gui->addButton(buttonDef, {320, 395});

    // 8. The finish timer.
    levelProgressCounter = std::make_unique<LevelProgressCounter>(Defs::GUI.get());

    // 9. Best scores. Each open level's table entry starts at its stored best score, so that a replay in a later
    // run never passes a lower score for the best; the older seed key, which the game never writes, still counts
    // when it holds more.
    levelScores.assign(kLevelActiveMax + 1, 0);
    // The second bound keeps n inside the table, which has 32 entries with index 31 as the last,
    // even if the unlocked level were set higher.
    for (uint32_t n = 1; n <= Defs::gameLevelActive && n <= kLevelActiveMax; ++n) {
        const int32_t seed =
            numbers::wholeFromValue(Config::getConfig(Config::levelKey(ConfigKeys::LevelScores, n), std::string("0")));
        const int64_t stored = Config::getInt(Config::levelKey(ConfigKeys::levelScore, n), int64_t{0});
        // The clamp comes before the narrowing to 32 bits, so a huge stored number cannot wrap. A
        // stored 1200 with a seed of 300 gives 999, and a stored 0 with the same seed gives 300.
        levelScores[n] = std::max<int32_t>(seed, static_cast<int32_t>(std::clamp<int64_t>(stored, 0, 999)));
    }
    (void)Config::getConfig("GameScore", std::string("0"));

    // 10. The level-finish dialog.
    levelFinishInfo = std::make_unique<LevelFinishInfo>();
    levelFinishInfo->setPos(320, 165);

    // 11. The finish line, the first actor of the run.
    actorFinish = Actor::create<ActorFinish>(Defs::SKY, PhysVals::FT_RECTANGLE, host::Point{-100, -100},
                                             host::Point{480, 10}, 0.0);

    // 12. The star indicator and the closing-scene panel.
    panelDef.spr = picture("gfx_gameStarsPanel");
    panelDef.parentFrame = Defs::GUI;
    panelDef.group = Defs::GS_GAME;
    panelStars = gui->addPanel(panelDef, {Defs::scrHalfWidth - 50, Defs::screenDiffY * 2 + 3.0});
    panelDef.spr = picture("gfx_finishAnimation");
    panelDef.parentFrame = Defs::GUI;
    // This panel belongs to no playing state; levelStart shows it explicitly when level 31 begins.
    panelDef.group = Defs::GS_NONE;
    panelFinishAnimation = gui->addPanel(panelDef, {0, 0});
    for (int i = 0; i < 3; ++i) {
        starArr[i] = picture("gfx_gameStar");
        // The stars sit at x = 20, 52 and 84. They get no parent here, because levelStart attaches
        // them to the panel at the start of each play.
        starArr[i]->x = 20 + 32 * i;
        starArr[i]->y = 16;
    }

    // 13. The finish-line sparks.
    emitterRainbowSparks = std::make_shared<RainbowSparks>();
    renderer->addEmitter(emitterRainbowSparks->emitter);

    // 14.
    musicThemeID = -1;

    // The shared helpers darken the screen through the level play.
    Utils::drawDarkBackground = [this](bool on) { drawDarkBackground(on); };
}

// Takes back what the constructor published outside the object. The darkening callback holds this
// and must not outlive it. Defs::game is cleared only if it still points here, so another instance
// that has registered itself meanwhile stays registered.
Game::~Game() {
    if (renderer && renderer->parent()) renderer->parent()->removeChild(renderer.get());
    Utils::drawDarkBackground = nullptr;
    if (Defs::game == this) Defs::game = nullptr;
}

// Levels count from 1, so 1 is taken off before dividing and added back after: level 15 gives n =
// 14 and "1-15", not "2-0". Widening to a signed type first keeps level 0 from wrapping to a huge
// number.
std::string Game::levelLabel(uint32_t level) {
    const int64_t n = static_cast<int64_t>(level) - 1;
    return std::to_string(1 + n / 15) + "-" + std::to_string(1 + n % 15);
}

// Levels 1 to 15 give theme 1, 16 to 30 give theme 2, and 31 gives theme 3.
int32_t Game::musicTheme(uint32_t level) {
    const int64_t n = static_cast<int64_t>(level) - 1;
    return static_cast<int32_t>(1 + n / 15);
}

std::string Game::walkthroughUrl() {
    return std::string(GameSettings::walkthroughHost) +
           "/games/corvilane/walkthrough?utm_campaign=corvilane&utm_source=android&utm_medium=game-walkthrough";
}

// Makes a loaded map playable and does nothing while mapLoaded is false, so a load that did not
// complete never reaches the playing state. It leaves the play itself to update and levelStart.
void Game::levelReady() {
    if (!Defs::mapLoaded) return;
    const uint32_t level = Defs::gameLevelCurrent;

    // 1.-3. The world steps from the next frame; the menu music fades out; the world's music.
    Defs::main->worldActive(true);
    SoundEngine* soundEngine = Defs::soundEngine;
    soundEngine->playMusicMenu(false, true);
    const int32_t theme = musicTheme(level);
    // A restart or a move within one world keeps the theme, so the music plays on without a break.
    // After a visit to the menu the stored theme is -1, which matches no level and forces a fresh
    // load. Level 31 has theme 3, so it loads the cave track again after level 30.
    if (theme != musicThemeID) {
        musicThemeID = theme;
        soundEngine->loadGameMusic(sound(theme == 1 ? "snd_musicGame_Island" : "snd_musicGame_Cave"));
        soundEngine->playMusicGame(true, true);
    }

    // 4. The level label on top of the GUI layer.
    Defs::GUI->addChild(textLevelCompliteNumber);

    // 5. The level's background at the very bottom of the background layer (already there since the load).
    showLevelBackground(level);

    // 6.-11.
    drawDarkBackground(false);
    Defs::main->pause(false);
    levelFinishInfo->restart();
    levelProgressCounter->resetTimer();
    // With this flag false, the next unpaused update calls levelStart instead of stepping the
    // play.
    Defs::isGamePlay = false;
    Defs::isPause = false;
    levelMayBeFinish = false;
    isLevelFinish = false;
    levelFinishInfo->show(false);
    Defs::isLaunchGame = true;

    // 12.-13.
    show(true);
    // update treats both states as play, but levelFinish and finishCollide return at once in
    // GS_GAMEFINISH, so a level beyond the count can be played without being scored.
    Defs::gameState = level <= Defs::gameLevelCount ? Defs::GS_GAME : Defs::GS_GAMEFINISH;
    Defs::gui->show(Defs::gameState);
}

// The picture is kept between calls, so a restart of the same level reuses it. When the number
// changes, the old bitmap is detached before its pointer is replaced; otherwise the layer would go
// on showing it.
void Game::showLevelBackground(uint32_t level) {
    if (!backgroundSpr || backgroundLevel != level) {
        if (backgroundSpr && backgroundSpr->parent()) backgroundSpr->parent()->removeChild(backgroundSpr.get());
        backgroundSpr =
            std::make_shared<host::Bitmap>(host::assets().bitmapData("gfx_background_" + std::to_string(level)));
        backgroundLevel = level;
    }
    // The parent is compared first, so the index is asked for only when the bitmap really is a
    // child of this layer. Detaching before the insert lets index 0 put it behind everything else
    // there.
    if (backgroundSpr->parent() != Defs::BACKGROUND.get() || Defs::BACKGROUND->getChildIndex(backgroundSpr.get()) != 0) {
        if (backgroundSpr->parent()) backgroundSpr->parent()->removeChild(backgroundSpr.get());
        Defs::BACKGROUND->addChildAt(backgroundSpr, 0);
    }
}

// Runs once for each prepared level, called by update, which returns straight afterwards. That
// frame therefore adds no level time and reads no pointer press.
void Game::levelStart() {
    Defs::isGamePlay = true;
    // A count left over from the previous level would let the timer fill with nothing on the line.
    isFinishCollide = 0;

    // Wake the active objects, erasers and wood (registration order).
    for (Actor* actor : Defs::actorManager->actorsAll) {
        // The registry's list can hold empty slots, so each entry is tested before the casts.
        if (!actor) continue;
        if (dynamic_cast<ActorActiveObject*>(actor) || dynamic_cast<ActorEraser*>(actor) ||
            dynamic_cast<ActorWood*>(actor))
            actor->wakeUp(true);
    }

    // The sparks wait off screen at the finish line's height.
    if (actorFinish && actorFinish->costume) emitterRainbowSparks->setY(actorFinish->costume->y);
    // This lies left of the -100 limit below which update stops the emitter while nothing touches
    // the line.
    emitterRainbowSparks->setX(-320);

    textLevelCompliteNumber->setText(levelLabel(Defs::gameLevelCurrent));
    // update takes 0.01 off in each running frame, so the label is gone after about 100 of them. A
    // pause holds the fade, because update returns before it.
    textLevelCompliteNumber->alpha = 1;

    // 0 means that no stage of the indicator has been entered. update moves it to 1, 2 and 3 as
    // the gold and silver times pass.
    indicatorStarsState = 0;
    for (auto& star : starArr) {
        // The previous play may have taken the second and third stars off the panel, so missing
        // ones are put back, and the faded ones are made opaque again.
        if (panelStars && panelStars->spr && star->parent() != panelStars->spr.get()) panelStars->spr->addChild(star);
        star->alpha = 1;
    }

    if (Defs::gameLevelCurrent == 31 && panelFinishAnimation) panelFinishAnimation->show(true);
}

// Called for every game state, but only the playing states and the result states do any work.
// Within play the order counts: pause first, then the start of the level, input, time, finish
// progress and last the star indicator.
void Game::update() {
    const uint32_t state = Defs::gameState;
    if (state == Defs::GS_GAME || state == Defs::GS_GAMEFINISH) {
        // The key is handled before the pause test below; the other way round, a paused game could
        // never be resumed from here.
        if (CInputKeyboard::pauseDown) Defs::main->pause(!Defs::isPause);
        if (Defs::isPause) return;
        if (!Defs::isGamePlay) {
            levelStart();
            return;
        }

        // The label fades out.
        if (textLevelCompliteNumber->alpha > 0) textLevelCompliteNumber->alpha -= 0.01;

        // A press grows the active object under the pointer.
        if (CInputMouse::leftDown) {
            b2Body* body = Defs::actorManager->GetBodyAtCoord(CInputMouse::x, CInputMouse::y, false);
            if (body) {
                // Ground, wood or another actor may lie under the pointer too. The cast lets only
                // active objects grow, and a null actor fails it as well.
                if (auto* active = dynamic_cast<ActorActiveObject*>(Actor::fromBody(body))) active->resizeAdd(kGrowStep, kGrowStep);
            }
        }

        // Time is added before the finish test, so the frame that fills the timer still counts
        // towards score and stars.
        levelFinishInfo->addLevelTime(Defs::timeStep);

        // Finish progress.
        if (!levelMayBeFinish) {
            // The counter holds the number of touches in progress. If two objects are on the line
            // and one leaves, it falls from 2 to 1 and the timer goes on filling.
            if (isFinishCollide > 0) {
                if (!emitterRainbowSparks->running()) {
                    emitterRainbowSparks->stop();
                    emitterRainbowSparks->start();
                }
                // At steps of 1/30 s, an unbroken touch fills the 2.5 s timer in about 75 frames.
                if (levelProgressCounter->update(Defs::timeStep)) {
                    // Raised before levelFinish runs, so finishCollide ignores contact changes
                    // reported while the level is being cleared. levelFinish lowers it again.
                    levelMayBeFinish = true;
                    levelFinish();
                    emitterRainbowSparks->stop();
                }
            } else {
                // Draining runs at the speed of filling: 1 s of touch followed by 0.4 s without
                // leaves 0.6 s on the timer.
                levelProgressCounter->update(-Defs::timeStep);
                // The emitter follows the progress costume at an offset of 320, so the sparks go
                // on during draining until the costume's x has fallen below -420.
                if (emitterRainbowSparks->x() < -100) emitterRainbowSparks->stop();
            }
            if (actorFinish && actorFinish->costumeProgress)
                emitterRainbowSparks->setX(actorFinish->costumeProgress->x + 320);
        }

        // Star indicator.
        const double t = levelFinishInfo->levelTime;
        const double g = scoreLevelGold;
        const double s = scoreLevelSilver;
        auto leavePanel = [this](int i) {
            auto& star = starArr[i];
            if (star && star->parent()) star->parent()->removeChild(star.get());
        };
        // With gold at 10 and silver at 20, a time of 4 leaves the third star at alpha 0.6, and a
        // time of 15 leaves the second at 0.5 with the third gone. Past 20 only the first star
        // remains.
        if (t <= g) {
            starArr[2]->alpha = 1 - t / g;
            indicatorStarsState = 1;
        } else if (t <= s) {
            starArr[1]->alpha = 1 - (t - g) / (s - g);
            // The state check makes the removal happen once, on entering the stage, and not in
            // every frame.
            if (indicatorStarsState != 2) {
                indicatorStarsState = 2;
                leavePanel(2);
            }
        } else if (indicatorStarsState != 3) {
            indicatorStarsState = 3;
            leavePanel(1);
        }
    } else if (state == Defs::GS_LEVELFINISH || state == Defs::GS_GAMEOVER || state == Defs::GS_LEVELFINISH_SPONSOR) {
        levelFinishInfo->update();
    }
}

// Turns a full timer into a result: it stops and clears the play, works out score and stars from
// the time kept in levelFinishInfo, stores them and opens the dialog. show(false) hides that
// dialog too, so it must come before the final show(true). The state changes near the end, after
// which the guard turns away a second call.
void Game::levelFinish() {
    if (Defs::gameState == Defs::GS_LEVELFINISH || Defs::gameState == Defs::GS_GAMEFINISH) return;
    const uint32_t level = Defs::gameLevelCurrent;

    Defs::main->levelClear();
    show(false);
    Defs::isGamePlay = false;
    PhysVals::worldActive = false;
    levelMayBeFinish = false;
    isLevelFinish = true;
    levelProgressCounter->resetTimer();
    Defs::soundEngine->playSound(sndLevelEnd, 0, 1);

    // Score and the best: the mark shows only when the score beats the best kept so far.
    const int32_t score = levelFinishInfo->calcLevelScore();
    int32_t best = score;
    bool newBest = true;
    if (level < levelScores.size()) {
        // An entry of 0 means no score yet. With a best of 120, a score of 150 replaces it, while
        // another 120 does not count as new. A first score of 0 counts as new but earns no mark.
        newBest = levelScores[level] == 0 || levelScores[level] < score;
        if (newBest) {
            levelScores[level] = score;
            if (score != 0) levelFinishInfo->showImprovedScoreMark();
        }
        best = levelScores[level];
    }

    // Stars: both bounds inclusive. The dialog shows this finish's stars.
    const double t = levelFinishInfo->levelTime;
    // With gold at 10 and silver at 20, a time of exactly 10 gives 3 stars, 10.1 and 20 give 2,
    // and 20.1 gives 1.
    const int32_t stars = t <= scoreLevelGold ? 3 : (t <= scoreLevelSilver ? 2 : 1);
    levelFinishInfo->showStar(stars);

    {
        // The win's score, time and stars and the unlocked level land in the store together or not at all.
        Config::Batch finish;
        // The stored result never gets worse: the time stays the one of the best score, the stars never drop.
        ScreenLevels& screenLevels = *Defs::main->screenLevels;
        int32_t time = levelFinishInfo->getLevelTime();
        if (!newBest) {
            // This run's time is only the fallback for a level that has no stored time.
            time = static_cast<int32_t>(Config::getInt(Config::levelKey(ConfigKeys::levelTime, level), int64_t{time}));
        }
        // If the store holds 3 stars and this run earned 2, 3 are written back, although the
        // dialog shows 2.
        screenLevels.saveLevelInfo(level, best, time, std::max(stars, screenLevels.getStar(level)));

        // Unlocking. Another copy of the game may have unlocked more since this one started: never store less.
        const int64_t stored = Config::getInt("LevelActive", int64_t{Defs::gameLevelActive});
        // A stored value above 31 is ignored here instead of being cut down.
        if (stored > Defs::gameLevelActive && stored <= kLevelActiveMax) Defs::gameLevelActive = static_cast<uint32_t>(stored);
        // Winning level 5 with 5 unlocked opens level 6; with 9 unlocked it changes nothing.
        // Winning level 31 would give 32, which the next line cuts back to 31.
        if (Defs::gameLevelActive < level + 1) Defs::gameLevelActive = level + 1;
        if (Defs::gameLevelActive > kLevelActiveMax) Defs::gameLevelActive = kLevelActiveMax;
        Config::setConfig("LevelActive", static_cast<int64_t>(Defs::gameLevelActive));
    }
    if (level == 20) Defs::achievementLevel20 = true;

    Defs::soundEngine->playSound(sndLevelFinish, 0.3, 1);
    Defs::gameState = Defs::GS_LEVELFINISH;
    Defs::gui->show(Defs::gameState);
    levelFinishInfo->show(true);
}

// The number is raised first and then compared with the count, so winning the last level leads to
// the menu and not to a load.
void Game::nextLevel() {
    Defs::gameLevelCurrent += 1;
    if (Defs::gameLevelCurrent > Defs::gameLevelCount) {
        levelFinishInfo->show(false);
        showMenu();
    } else {
        Defs::main->loadMap(Defs::gameLevelCurrent);
    }
}

// The preparation comes first, because it records the game state and the world flag before the
// main object switches screens.
void Game::showMenu() {
    prepareToHideGameScreen();
    Defs::main->showMenu();
}

// World and play are stopped before the map is replaced, so update cannot go on stepping the old
// play. Best scores and the current music theme stay as they are.
void Game::levelRestart() {
    PhysVals::worldActive = false;
    Defs::isGamePlay = false;
    Defs::main->loadMap(Defs::gameLevelCurrent);
}

void Game::showLevelSelection() {
    levelFinishInfo->pause(true);
    levelFinishInfo->show(false);
    prepareToHideGameScreen();
    Defs::main->showLevelSelection();
}

void Game::goWalktrough() { Utils::callLink(walkthroughUrl()); }

// Common exit for the menu and the level selection: lifts a pause, swaps the game music for the
// menu music, empties the finish timer and halts the play.
void Game::prepareToHideGameScreen() {
    Defs::main->pause(false);
    Defs::soundEngine->playMusicGame(false, true);
    Defs::soundEngine->playMusicMenu(true, true);
    musicThemeID = -1;
    levelProgressCounter->resetTimer();
    levelFinishInfo->show(false);
    // The three values are saved for continuePlay and must be read before the two flags are
    // cleared below, or false would be saved for both.
    continueGameState = Defs::gameState;
    continueGameWorldActive = PhysVals::worldActive;
    continueIsGamePlay = Defs::isGamePlay;
    PhysVals::worldActive = false;
    Defs::isGamePlay = false;
}

// Changes are dropped once the timer is full and in the finish states. An end of contact can be
// missed that way, which does no harm because levelStart sets the count back to 0.
void Game::finishCollide(int32_t delta) {
    if (Defs::gameState == Defs::GS_LEVELFINISH || Defs::gameState == Defs::GS_GAMEFINISH) return;
    if (levelMayBeFinish) return;
    isFinishCollide += delta;
}

// The flag stops a second call from laying another 40% black over the first. Switching off clears
// the GUI layer's whole drawing, so nothing else may be drawn directly into that layer's graphics.
void Game::drawDarkBackground(bool on) {
    if (isAllShadow == on) return;
    isAllShadow = on;
    host::Graphics& g = Defs::GUI->graphics();
    if (on) {
        g.beginFill(0x000000, 0.4);
        g.drawRect(0, 0, Defs::scrWidth, 445);
        g.endFill();
    } else {
        g.clear();
    }
}

// Acts only on a change. Hiding takes away the background, darkening, dialog, sparks and label
// along with the actors; showing brings back only the background and the actors, so levelReady
// adds the label itself.
void Game::show(bool on) {
    if (isShow == on) return;
    isShow = on;
    if (on) {
        if (backgroundSpr && !backgroundSpr->parent()) Defs::BACKGROUND->addChildAt(backgroundSpr, 0);
    } else {
        if (backgroundSpr && backgroundSpr->parent()) backgroundSpr->parent()->removeChild(backgroundSpr.get());
        drawDarkBackground(false);
        levelFinishInfo->show(false);
        emitterRainbowSparks->stop();
        if (textLevelCompliteNumber->parent()) textLevelCompliteNumber->parent()->removeChild(textLevelCompliteNumber.get());
    }
    Defs::actorManager->show(on);
}

// Progress is reset in memory and in the store alike. If the stored LevelActive kept its old
// value, the next levelFinish would read it and unlock those levels again.
void Game::newGame(bool loadFirst) {
    Config::setConfig("GameScore", static_cast<int64_t>(0));
    for (uint32_t n = 1; n <= Defs::gameLevelCount && n < levelScores.size(); ++n) levelScores[n] = 0;
    Config::setConfig("LevelActive", static_cast<int64_t>(1));
    Defs::gameLevelActive = 1;
    Defs::gameLevelCurrent = 1;
    Defs::main->screenLevels->clear();
    if (loadFirst) Defs::main->loadMap(1);
}

// Restores the values saved by prepareToHideGameScreen. The state is set before the widgets are
// shown, since it selects them, and a level already won gets its darkening and dialog back.
void Game::continuePlay() {
    PhysVals::worldActive = continueGameWorldActive;
    Defs::isGamePlay = continueIsGamePlay;
    Defs::gameState = continueGameState;
    if (isLevelFinish) {
        drawDarkBackground(true);
        levelFinishInfo->show(true);
    }
    Defs::main->alignSwitchBoxes();
    Defs::gui->show(Defs::gameState);
}

// The state set here holds until levelReady, which sets it anew from the number of the loaded
// level.
void Game::gameFinish() {
    Defs::gameState = Defs::GS_GAMEFINISH;
    Defs::gui->show(Defs::gameState);
    Defs::isGamePlay = false;
    Defs::main->loadMap(Defs::gameLevelActive);
}

// Joints go first, so none still ties two bodies together while setAllStartParam runs.
void Game::restart() {
    Defs::actorManager->removeAllJoint();
    Defs::actorManager->setAllStartParam();
}
