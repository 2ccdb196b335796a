#pragma once
// The real game started as the program starts it, in the headless host, on a settings folder that
// outlives one start, so that a second start of the game reads what the first one stored. Input goes
// in only as pointer taps and key presses at design coordinates; frames are ticked one by one.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "../support/GameStart.h"
#include "game/screens/LevelIcon.h"
#include "game/screens/ScreenLevels.h"
#include "host/display.h"

namespace e2e {

// Where the player taps, in design pixels.
namespace at {
inline constexpr double playX = 318, playY = 313;              // main menu: play
inline constexpr double menuSoundX = 570, menuSoundY = 425;    // main menu: effects switch
inline constexpr double menuMusicX = 610, menuMusicY = 425;    // main menu: music switch
inline constexpr double barLevelsX = 95, barLevelsY = 435;     // in-level bar: level selection
inline constexpr double barRestartX = 55, barRestartY = 435;   // in-level bar: restart
inline constexpr double barSoundX = 542, barSoundY = 435;      // in-level bar: effects switch
inline constexpr double barMusicX = 582, barMusicY = 435;      // in-level bar: music switch
inline constexpr double nextLevelX = 320, nextLevelY = 395;    // level-finish dialog: next level
inline constexpr double levelsBackX = 80, levelsBackY = 419;   // level selection: back to the menu
// Centre of level n's icon on the level selection.
inline double iconX(uint32_t n) {
    const uint32_t i = n - 1;
    return n <= 15 ? 135 + 62 * (i % 3) : 367 + 64 * (i % 3);
}
inline double iconY(uint32_t n) {
    const uint32_t i = n - 1;
    return n <= 15 ? static_cast<int>(150 + 53.5 * (i / 3)) : 149 + 54 * ((i - 15) / 3);
}
}  // namespace at

// A settings folder of its own, removed with the object.
class SettingsFolder {
public:
    SettingsFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "corvilane-e2e-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~SettingsFolder() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    SettingsFolder(const SettingsFolder&) = delete;
    SettingsFolder& operator=(const SettingsFolder&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// One start of the game: the registry at its initial values (as in a fresh process), the store
// loaded from the folder's file, the engine under the root object.
class GameRun {
public:
    GameRun(const std::string& settingsDir, uint64_t seed, double contentScale = 1) {
        testsupport::resetRegistry();
        // Setting the folder makes the start read the store from its file on disk.
        host::HeadlessOptions options;
        options.settingsDir = settingsDir;
        options.seed = seed;
        options.contentScale = contentScale;
        app = testsupport::startGame(options);
    }
    ~GameRun() { testsupport::stopGame(app); }
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // A tap at a design point, delivered at the start of the next frame, and that frame.
    void tap(double x, double y) {
        app->tap(x, y);
        app->tick();
    }
    // A key pressed and released, and the frame that sees it.
    void press(int keyCode) {
        app->keyDown(keyCode);
        app->keyUp(keyCode);
        app->tick();
    }
    void tick(int n = 1) { app->tick(n); }

    std::unique_ptr<host::HeadlessApp> app;
};

using testsupport::storedInt;

// Level n's icon on the level selection, the number of its star pictures on screen, and whether its lock shows.
inline const LevelIcon& icon(uint32_t level) { return *Defs::screenLevels->sprites.at(level - 1); }
inline int starsShown(uint32_t level) {
    int n = 0;
    for (const auto& star : icon(level).spr)
        if (star && star->parent() == Defs::GUI.get()) ++n;
    return n;
}
inline bool lockShown(uint32_t level) {
    return icon(level).lockPicture() && icon(level).lockPicture()->parent() != nullptr;
}

}  // namespace e2e
