#pragma once
// The level in play: created once by CMain and published as Defs::game. Builds the in-level bar,
// the pause text, the next-level button, the star indicator, the closing-scene panel, the level
// label, the finish line, the finish timer, the level-finish dialog and the finish-line sparks.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace host {
class Bitmap;
class DisplayObject;
class ParticleRenderer;
class Sound;
class TextField;
}  // namespace host

class LevelProgressCounter;
class LevelFinishInfo;
class ActorFinish;
class RainbowSparks;
class Panel;
class CheckBox;

class Game {
public:
    Game();
    ~Game();

    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    bool isShow = false;
    std::shared_ptr<host::TextField> pauseText;
    // Best score of each level, started from the stored best at start-up, indexed by level number (entry 0 unused).
    std::vector<int32_t> levelScores;
    std::unique_ptr<LevelProgressCounter> levelProgressCounter;
    bool isAllShadow = false;
    std::unique_ptr<LevelFinishInfo> levelFinishInfo;
    bool levelMayBeFinish = false;
    bool isLevelFinish = false;
    uint32_t continueGameState = 0;
    bool continueGameWorldActive = false;
    bool continueIsGamePlay = false;
    std::shared_ptr<host::Sound> sndLevelEnd;
    std::shared_ptr<host::DisplayObject> backgroundSpr;
    uint32_t backgroundLevel = 0;  // the level whose picture backgroundSpr holds
    int32_t isFinishCollide = 0;
    ActorFinish* actorFinish = nullptr;  // owned by the actor registry
    std::array<std::shared_ptr<host::DisplayObject>, 3> starArr;
    Panel* panelStars = nullptr;  // owned by the widget registry
    int32_t indicatorStarsState = 0;
    std::shared_ptr<host::ParticleRenderer> renderer;
    std::shared_ptr<RainbowSparks> emitterRainbowSparks;
    int32_t scoreLevelGold = 0;
    int32_t scoreLevelSilver = 0;
    std::shared_ptr<host::TextField> textLevelCompliteNumber;
    int32_t musicThemeID = -1;
    std::shared_ptr<host::Sound> sndLevelFinish;
    Panel* panelFinishAnimation = nullptr;
    Panel* panelGame = nullptr;
    // The in-level bar's effect and music switch boxes (owned by the widget registry).
    CheckBox* btnGameSound = nullptr;
    CheckBox* btnGameMusic = nullptr;

    void levelReady();
    void levelStart();
    void update();
    void levelFinish();
    void nextLevel();
    void levelRestart();
    void showLevelSelection();
    void showMenu();
    void goWalktrough();
    // Called by the contact rules: +1 at contact begin, -1 at contact end.
    void finishCollide(int32_t delta);
    void drawDarkBackground(bool on = true);
    void show(bool on = true);
    void newGame(bool loadFirst = true);

    // Loads the highest unlocked level in the game-finish state: the closing scene once the last level is won
    // (the level selection's closing-scene button).
    void gameFinish();

    // Facilities nothing in the game calls.
    void continuePlay();
    void restart();

    // Puts level n's background picture at the very bottom of the background layer, making it on the first call
    // for that level. The load calls it, so that the frame before the level is made ready has its background too.
    void showLevelBackground(uint32_t level);

    // Level label of level n: world, "-", place (16 -> "2-1", 31 -> "3-1").
    static std::string levelLabel(uint32_t level);
    // Music theme of level n: 1 + (n - 1) div 15.
    static int32_t musicTheme(uint32_t level);
    // The walkthrough page's address.
    static std::string walkthroughUrl();

private:
    void prepareToHideGameScreen();
};
