// The writer that the finish crash test kills: starts the game on the settings folder it is given, prints
// "ready", then wins one level after the other through the game's own finish, from the highest unlocked level
// to the last, as fast as it can, and exits.
//
//   corvilane-finish-writer FOLDER
#include <cstdio>
#include <cstdlib>

#include "../support/GameStart.h"
#include "game/Game.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    host::HeadlessOptions options;
    options.settingsDir = argv[1];
    auto app = testsupport::startGame(options);
    app->tick();
    std::puts("ready");
    std::fflush(stdout);
    while (Defs::gameLevelActive <= Defs::gameLevelCount) {
        Defs::gameLevelCurrent = Defs::gameLevelActive;
        Defs::gameState = Defs::GS_GAME;
        Defs::game->levelFinish();
        app->clearTrace();
    }
    testsupport::stopGame(app);
    return 0;
}
