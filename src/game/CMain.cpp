/*
 * Runs the game's flow between menu, level selection and play, and owns the managers and screens
 * behind it. The constructor publishes the actor manager, sound engine and GUI through Defs before
 * it builds the screens; init() then opens the menu, and update() does each frame's work according
 * to Defs::gameState. The show methods and loadMap() switch screens and write that state. Pausing
 * works through PhysVals::worldActive, which holds the physics step and the actors together.
 */
#include "game/CMain.h"

#include <algorithm>

#include "engine/CActorManager.h"
#include "engine/Camera.h"
#include "engine/Config.h"
#include "engine/Defs.h"
#include "engine/SoundEngine.h"
#include "engine/Spring.h"
#include "engine/physics/PhysVals.h"
#include "game/Game.h"
#include "game/MapManager.h"
#include "game/Numbers.h"
#include "game/actors/ActorActiveObject.h"
#include "game/actors/ActorFinish.h"
#include "game/screens/Menu.h"
#include "game/screens/ScreenLevels.h"
#include "gui/GUIInterface.h"
#include "gui/TextFormats.h"
#include "host/display.h"

namespace {
// The controller owns the registries it creates; they are published as raw pointers in Defs.
std::unique_ptr<CActorManager> g_actorManager;
std::unique_ptr<SoundEngine> g_soundEngine;
std::unique_ptr<GUIInterface> g_gui;
}  // namespace

CMain::CMain() {
    // 1.-2.
    Defs::main = this;
    g_actorManager = std::make_unique<CActorManager>();
    Defs::actorManager = g_actorManager.get();
    // Point lookups by picture treat the growable objects by their drawn shape.
    g_actorManager->activeObjectKind = CActorManager::kindOf<ActorActiveObject>();

    // 3.-4.
    // A stored value outside 1..31 (never written by the game) is held inside that range.
    Defs::gameLevelActive = static_cast<uint32_t>(
        std::clamp<int32_t>(numbers::wholeFromValue(Config::getConfig("LevelActive", std::string("1"))), 1, 31));
    Defs::gameLevelCurrent = 0;

    // 5. The game font and the seven formats.
    fntGame = TextFormats::gameFont;
    TextFormats::create(fntGame);
    format14 = TextFormats::format14;
    format16 = TextFormats::format16;
    format18 = TextFormats::format18;
    format20 = TextFormats::format20;
    format25 = TextFormats::format25;
    format32 = TextFormats::format32;
    format50 = TextFormats::format50;
    formatButton = format32;
    formatHint = format16;

    // 6.-7.
    g_soundEngine = std::make_unique<SoundEngine>();
    Defs::soundEngine = g_soundEngine.get();
    g_gui = std::make_unique<GUIInterface>();
    Defs::gui = g_gui.get();

    // 8.-11.
    mapManager = std::make_unique<MapManager>();
    screenLevels = std::make_unique<ScreenLevels>();
    menu = std::make_unique<Menu>();
    game = std::make_unique<Game>();

    // 12.-13.
    screenLevels->load();
    Defs::achievementFirstVictory = numbers::flagFromValue(Config::getConfig("achievementFirstVictory", false));
    Defs::achievementGrow100 = numbers::wholeFromValue(Config::getConfig("achievementGrow100", int64_t{0}));
    Defs::achievementLevel20 = numbers::flagFromValue(Config::getConfig("achievementLevel20", false));
    Defs::achievementStars60 = numbers::flagFromValue(Config::getConfig("achievementStars60", false));
    Defs::achievementKill30 = numbers::wholeFromValue(Config::getConfig("achievementKill30", int64_t{0}));
}

CMain::~CMain() {
    // Actors go first (their bodies belong to the world the engine still holds), then the screens.
    if (g_actorManager) {
        g_actorManager->removeAll();
        g_actorManager->removeMarked();
    }
    game.reset();
    menu.reset();
    screenLevels.reset();
    mapManager.reset();
    // Each Defs pointer is cleared before its owner is reset, so code that runs during the
    // destruction finds null rather than a dying object.
    Defs::actorManager = nullptr;
    g_actorManager.reset();
    Defs::gui = nullptr;
    g_gui.reset();
    Defs::soundEngine = nullptr;
    g_soundEngine.reset();
    // Cleared only if it still points here, so another controller's entry is left alone.
    if (Defs::main == this) Defs::main = nullptr;
}

void CMain::init() {
    Defs::camera->setPosition(Defs::scrHalfWidth, Defs::scrHalfHeight);
    Defs::camera->setType(0);
    showMenu();
}

void CMain::update() {
    Defs::soundEngine->fadeMusic();
    Defs::gui->update();
    // Read after gui->update(), so a state change made there counts in this frame. As long as the
    // state stays GS_GAMEPREPARE, levelReady() is called again on the next frame.
    const uint32_t state = Defs::gameState;
    if (state == Defs::GS_GAMEPREPARE) {
        game->levelReady();
    } else if (state == Defs::GS_SELECTLEVEL) {
        screenLevels->update();
    }
    menu->update();
    game->update();
    // Tested after game->update(), so a pause set there already holds the actors in this frame.
    if (PhysVals::worldActive) Defs::actorManager->update();
}

void CMain::showMenu() {
    alignSwitchBoxes();
    game->show(false);
    screenLevels->show(false);
    Defs::gui->hide();
    Defs::gameState = Defs::GS_MENU;
    Defs::gui->show(Defs::GS_MENU);
    menu->show(true);
}

void CMain::showLevelSelection() {
    alignSwitchBoxes();
    menu->show(false);
    game->show(false);
    Defs::gameState = Defs::GS_SELECTLEVEL;
    Defs::gui->show(Defs::GS_SELECTLEVEL);
    screenLevels->show(true);
}

void CMain::loadMap(uint32_t level) {
    // Runs before gameLevelCurrent is written, so the requested level stands whatever the new game
    // sets.
    if (Defs::gameLevelActive == 1) newGame(false);
    Defs::gameLevelCurrent = level;
    // The old level is cleared before the new one loads; in the other order the clearing would hit
    // the new actors too.
    levelClear();
    mapManager->loadLevelInGame(level);
    // The frame that shows the prepared level, before it is made ready, shows its background as well.
    game->showLevelBackground(level);
    screenLevels->show(false);
    menu->show(false);
    alignSwitchBoxes();
    Defs::gameState = Defs::GS_GAMEPREPARE;
    Defs::gui->show(Defs::GS_GAMEPREPARE);
}

void CMain::levelClear() {
    CActorManager* manager = Defs::actorManager;
    manager->removeAll({}, CActorManager::kindOf<ActorFinish>());
    for (Spring* rope : manager->elasticRopes) {
        if (rope) rope->remove();
    }
    // Joints go before the marked actors: Box2D destroys a body's joints along with it, which
    // would leave stored joint pointers dangling.
    manager->removeAllJoint();
    manager->removeMarked();
}

void CMain::alignSwitchBoxes() {
    const bool soundsOff = Defs::soundsVolume == 0;
    const bool musicOff = Defs::musicVolume == 0;
    // A ticked box means muted: with soundsVolume 0 both sound boxes are ticked, with 0.5 both are
    // cleared. The null checks allow a call while the menu or the game does not exist.
    for (CheckBox* box : {menu ? menu->btnSoundsVolume : nullptr, game ? game->btnGameSound : nullptr})
        if (box) box->setCheckedQuietly(soundsOff);
    for (CheckBox* box : {menu ? menu->btnMusicVolume : nullptr, game ? game->btnGameMusic : nullptr})
        if (box) box->setCheckedQuietly(musicOff);
}

void CMain::pause(bool on, bool) {
    Defs::isPause = on;
    if (game && game->pauseText) game->pauseText->visible = on;
    // Set before the loop below, which passes the new value on to the ropes; the second parameter
    // of this method is ignored.
    PhysVals::worldActive = !on;
    if (game) game->drawDarkBackground(on);
    for (Spring* rope : Defs::actorManager->elasticRopes) {
        if (rope) rope->activate(PhysVals::worldActive);
    }
}

// Changes the flag alone, whereas pause() also updates isPause, the pause text, the dark
// background and the ropes.
void CMain::worldActive(bool on) { PhysVals::worldActive = on; }

void CMain::newGame(bool loadFirst) {
    menu->show(false);
    Defs::isGamePlay = false;
    game->newGame(loadFirst);
}

void CMain::gameContinue() {
    menu->show(false);
    screenLevels->show(false);
    game->show(true);
    // With isLaunchGame set, play goes on without a reload; otherwise loadMap() clears and
    // rebuilds the current level.
    if (Defs::isLaunchGame) {
        game->continuePlay();
    } else {
        loadMap(Defs::gameLevelCurrent);
    }
}

void CMain::pauseReverse() {
    Defs::isPause = !Defs::isPause;
    if (game && game->pauseText) game->pauseText->visible = Defs::isPause;
    // Derived from the value just flipped: if isPause went from false to true, worldActive becomes
    // false and the ropes are given false.
    PhysVals::worldActive = !Defs::isPause;
    for (Spring* rope : Defs::actorManager->elasticRopes) {
        if (rope) rope->activate(PhysVals::worldActive);
    }
}

void CMain::showScore() {}
