/*
 * Ties the level icons to the stored results: load() copies times and stars from Config into the
 * icons, and saveLevelInfo() writes a new result to both. The loops over results stop at
 * lastOpenIconLevel(), which follows Defs::gameLevelActive, so that number has to be right before
 * results are loaded, counted or cleared. The widget registry shows the background and the back
 * button through their group, while the icons and the finish button depend on show().
 */
#include "game/screens/ScreenLevels.h"

#include <algorithm>

#include "engine/Config.h"
#include "engine/Defs.h"
#include "game/CMain.h"
#include "game/Game.h"
#include "gui/GUIInterface.h"
#include "host/assets.h"

// Defs::gui has to exist first, because the background and both buttons are registered through it.
ScreenLevels::ScreenLevels() {
    Defs::screenLevels = this;
    auto& library = host::assets();
    sndClick = library.sound("snd_click");
    sndOnButton = library.sound("snd_OnButton");
    sndClosedLevel = library.sound("sfx_closedLevel");

    for (std::uint32_t level = 1; level <= ICON_COUNT; ++level)
        sprites.push_back(std::make_unique<LevelIcon>(iconX(level), iconY(level), level, sndClick, sndOnButton,
                                                      sndClosedLevel));

    PanelDef panelDef;
    panelDef.spr = library.picture("gfx_backgroundScreenLevels");
    panelDef.group = Defs::GS_SELECTLEVEL;
    panelDef.parentFrame = Defs::BACKGROUND;
    background = Defs::gui->addPanel(panelDef, {0, 0});

    ButtonDef buttonDef;
    buttonDef.spr = library.picture("gfx_btnLevelScreenBack");
    buttonDef.group = Defs::GS_SELECTLEVEL;
    buttonDef.parentFrame = Defs::GUI;
    buttonDef.vtorika = false;
    buttonDef.scaling = false;
    buttonDef.shake = false;
    buttonDef.func = [] { Defs::main->showMenu(); };
    btnBack = Defs::gui->addButton(buttonDef, {80, Defs::scrHeight - 26});

    // The way to the closing scene, shown by show() only once the last level is won.
    buttonDef.spr = library.picture("gfx_btnGameFinish");
    // The record still carries the layer and switches set for the back button. That button copied
    // its fields when it was built, so these changes do not reach it.
    buttonDef.group = Defs::GS_NONE;
    buttonDef.func = [] {
        if (Defs::game) Defs::game->gameFinish();
    };
    btnGameFinish = Defs::gui->addButton(buttonDef, {Defs::scrHalfWidth, Defs::scrHeight - 26});
}

// The pointer is cleared only if it still names this object, so a successor built earlier stays
// published.
ScreenLevels::~ScreenLevels() {
    if (Defs::screenLevels == this) Defs::screenLevels = nullptr;
}

// Level 5 has i = 4 and column 1 of the left block, so x = 135 + 62 = 197. Level 18 has i = 17 and
// column 2 of the right block, so x = 367 + 128 = 495.
int ScreenLevels::iconX(std::uint32_t level) {
    const int i = static_cast<int>(level) - 1;
    return level <= 15 ? 135 + 62 * (i % 3) : 367 + 64 * (i % 3);
}

// Level 4 is in row 1, where 203.5 becomes 203. Level 30 has i = 29 and row 14 / 3 = 4, so y = 149
// + 216 = 365.
int ScreenLevels::iconY(std::uint32_t level) {
    const int i = static_cast<int>(level) - 1;
    // World 1's rows are 53.5 pixels apart; the centre is held in whole pixels, so the fraction is cut off.
    return level <= 15 ? static_cast<int>(150 + 53.5 * (i / 3)) : 149 + 54 * ((i - 15) / 3);
}

// Once the last level is won the active level can be 31, which has no icon; the cap keeps the
// index within sprites.
std::uint32_t ScreenLevels::lastOpenIconLevel() const { return std::min(Defs::gameLevelActive, ICON_COUNT); }

void ScreenLevels::load() {
    for (std::uint32_t level = 1; level <= lastOpenIconLevel(); ++level) {
        auto& icon = *sprites[level - 1];
        icon.setTime(static_cast<int>(Config::getInt(Config::levelKey(ConfigKeys::levelTime, level), int64_t{0})));
        icon.setStar(static_cast<int>(Config::getInt(Config::levelKey(ConfigKeys::levelStars, level), int64_t{0})));
    }
}

// The new result replaces the stored one without comparison, so keeping a better old result is up
// to the caller.
void ScreenLevels::saveLevelInfo(std::uint32_t level, int score, int time, int stars) {
    // The closing scene (and any number outside the icons) has no stored result.
    if (level < 1 || level > ICON_COUNT) return;
    auto& icon = *sprites[level - 1];
    icon.setTime(time);
    icon.setStar(stars);
    Config::setConfig(Config::levelKey(ConfigKeys::levelScore, level), int64_t{score});
    Config::setConfig(Config::levelKey(ConfigKeys::levelTime, level), int64_t{time});
    Config::setConfig(Config::levelKey(ConfigKeys::levelStars, level), int64_t{stars});
}

// Call this before lowering Defs::gameLevelActive, or the stored results of the levels above the
// new value stay in Config.
void ScreenLevels::clear() {
    for (auto& icon : sprites) icon->setStar(0);
    for (std::uint32_t level = 1; level <= lastOpenIconLevel(); ++level) {
        Config::setConfig(Config::levelKey(ConfigKeys::levelScore, level), int64_t{0});
        Config::setConfig(Config::levelKey(ConfigKeys::levelTime, level), int64_t{0});
        Config::setConfig(Config::levelKey(ConfigKeys::levelStars, level), int64_t{0});
    }
}

// Counts levels with at least one star, not the stars themselves: levels holding 3, 0 and 2 stars
// give 2.
int ScreenLevels::getStarCount() const {
    int count = 0;
    for (std::uint32_t level = 1; level <= lastOpenIconLevel(); ++level)
        if (sprites[level - 1]->getStar() >= 1) ++count;
    return count;
}

int ScreenLevels::getStar(std::uint32_t level) const {
    return level >= 1 && level <= ICON_COUNT ? sprites[level - 1]->getStar() : 0;
}

int ScreenLevels::getTime(std::uint32_t level) const {
    return level >= 1 && level <= ICON_COUNT ? sprites[level - 1]->getTime() : LevelIcon::NO_TIME;
}

// The limit is inclusive: open levels with times 40, 60 and 75 give 2 for t = 60.
int ScreenLevels::getTimeCount(int t) const {
    int count = 0;
    for (std::uint32_t level = 1; level <= lastOpenIconLevel(); ++level)
        if (sprites[level - 1]->getTime() <= t) ++count;
    return count;
}

void ScreenLevels::setGlow() {
    for (auto& icon : sprites) icon->setActive(icon->getLevelID() <= Defs::gameLevelActive);
}

// The icons' active state is refreshed before they appear, but a call that changes nothing returns
// first; use setGlow() if the active level moves while the screen is up.
void ScreenLevels::show(bool on) {
    if (visible == on) return;
    setGlow();
    for (auto& icon : sprites) icon->show(on);
    if (btnGameFinish) btnGameFinish->show(on && Defs::gameLevelActive > ICON_COUNT);
    visible = on;
}

void ScreenLevels::update() {
    if (!(Defs::gameState & Defs::GS_SELECTLEVEL)) return;
    for (auto& icon : sprites) icon->update();
}
