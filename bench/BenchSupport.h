#pragma once
// What the game benchmarks share: one start of the game in the headless host, in a store of its own.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Defs.h"
#include "game/CEngine.h"
#include "game/CMain.h"
#include "host/headless_app.h"
#include "support/GameStart.h"

namespace benchsupport {

inline std::string tempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "corvilane-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// One start of the game in the headless host, up to the main menu's first frame.
struct Game {
    explicit Game(double scale) : folder(tempFolder()) {
        testsupport::resetRegistry();
        host::HeadlessOptions options;
        options.settingsDir = folder;
        options.seed = 1;
        options.contentScale = scale;
        app = std::make_unique<host::HeadlessApp>(options);
        app->root().addChild(std::make_shared<CEngine>(app->stage()));
        app->tick();
    }
    ~Game() {
        app->root().removeChildren();
        app.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;
    // Loads a level as an open icon would (no new game: a level is already won) and starts its play.
    void play(uint32_t level) {
        Defs::gameLevelActive = 31;
        Defs::main->loadMap(level);
        app->tick();
        app->clearTrace();
    }
    std::string folder;
    std::unique_ptr<host::HeadlessApp> app;
};

}  // namespace benchsupport
