// Renders the main menu, the level selection (on a first run, after some wins and after the last level), the
// level-finish dialog and the closing scene, reached by a tap on the level selection, into PNG files for the
// documentation: corvilane-screens-shots <output folder>.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/Config.h"
#include "engine/Defs.h"
#include "game/CEngine.h"
#include "game/CMain.h"
#include "game/Game.h"
#include "host/headless_app.h"

namespace {

struct Run {
    explicit Run(const std::filesystem::path& store) : app(host::HeadlessOptions{store.string(), 11}) {}
    void start() {
        engine = std::make_shared<CEngine>(app.stage());
        app.root().addChild(engine);
        app.tick(45);
    }
    ~Run() {
        if (engine) app.root().removeChild(engine.get());
    }
    host::HeadlessApp app;
    std::shared_ptr<CEngine> engine;
};

bool save(Run& run, const std::filesystem::path& file) {
    const bool ok = run.app.saveStagePng(file.string());
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", file.string().c_str());
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const auto stores = std::filesystem::temp_directory_path() / "corvilane-screens-shots";
    std::filesystem::remove_all(stores);
    bool ok = true;

    {
        Run run(stores / "fresh");
        run.start();
        ok &= save(run, out / "menu.png");
        Defs::main->showLevelSelection();
        run.app.tick(5);
        ok &= save(run, out / "levels-first-run.png");
    }
    const int stars[] = {3, 3, 2, 3, 1, 2, 2, 3, 1, 3, 2, 2, 3, 1, 3, 2, 3, 3, 1, 2, 3, 3, 2, 1, 3, 2, 3, 3, 2, 3};
    auto storeWins = [&stars](int won) {
        Config::setConfig("LevelActive", int64_t{won + 1});
        for (int level = 1; level <= won; ++level) {
            Config::setConfig(Config::levelKey("levelStars", level), int64_t{stars[level - 1]});
            Config::setConfig(Config::levelKey("levelTime", level), int64_t{20 + level});
        }
    };
    {
        Run run(stores / "progress");
        storeWins(17);
        run.start();
        Defs::main->showLevelSelection();
        // The pointer over the next open level shows its glow.
        run.app.pointerMove(367 + 64 * 2, 149);
        run.app.tick(5);
        ok &= save(run, out / "levels-stars.png");
    }
    {
        Run run(stores / "all-won");
        storeWins(30);
        run.start();
        Defs::main->showLevelSelection();
        run.app.tick(5);
        ok &= save(run, out / "levels-all-won.png");
        // The closing scene, by a tap on the level selection's button to it.
        run.app.tap(Defs::scrHalfWidth, Defs::scrHeight - 26);
        run.app.tick(45);
        ok &= Defs::gameState == Defs::GS_GAMEFINISH;
        ok &= save(run, out / "closing-scene.png");
    }
    {
        Run run(stores / "finish");
        run.start();
        Defs::main->loadMap(1);
        run.app.tick(40);
        Defs::game->levelFinish();
        run.app.tick(60);
        ok &= save(run, out / "finish.png");
    }
    std::filesystem::remove_all(stores);
    return ok ? 0 : 1;
}
