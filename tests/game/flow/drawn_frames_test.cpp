// The game's own screens drawn frame after frame by a renderer that redraws only what changed (and keeps what
// it made before) show what a fresh renderer drawing the frame alone shows: the menu's turning star and trees, the level selection, a level in
// play, and the level-finish dialog with its count, stars and decor over the dimmed level.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Defs.h"
#include "game/CMain.h"
#include "game/Game.h"
#include "host/headless_app.h"
#include "host/render.h"
#include "../../support/GameStart.h"

namespace {

struct Road {
    const char* name;
    std::function<void(host::HeadlessApp&)> enter;
};

class DrawnFrames : public ::testing::TestWithParam<Road> {};

TEST_P(DrawnFrames, PartialRedrawsEqualFreshDrawings) {
    std::string dir = (std::filesystem::temp_directory_path() / "corvilane-frames-XXXXXX").string();
    ASSERT_NE(mkdtemp(dir.data()), nullptr);
    testsupport::resetRegistry();
    host::HeadlessOptions options;
    options.settingsDir = dir;
    options.contentScale = 2;
    auto app = testsupport::startGame(options);
    app->tick();
    GetParam().enter(*app);
    host::Stage& stage = app->stage();
    auto partial = host::Renderer::createSoftware(stage.viewWidth(), stage.viewHeight());
    std::vector<uint32_t> p, q;
    int w = 0, h = 0;
    for (int frame = 0; frame < 75; ++frame) {
        app->tick();
        partial->renderStage(stage);
        if (frame % 3 != 2) continue;
        auto whole = host::Renderer::createSoftware(stage.viewWidth(), stage.viewHeight());
        whole->renderStage(stage);
        ASSERT_TRUE(partial->readPixels(p, w, h));
        ASSERT_TRUE(whole->readPixels(q, w, h));
        int differ = 0;
        size_t first = 0;
        for (size_t i = 0; i < p.size(); ++i)
            for (int sh : {16, 8, 0})
                if (std::abs(static_cast<int>((p[i] >> sh) & 0xFF) - static_cast<int>((q[i] >> sh) & 0xFF)) > 1) {
                    if (differ++ == 0) first = i;
                    break;
                }
        ASSERT_EQ(differ, 0) << "frame " << frame << ", first at x " << first % w << " y " << first / w << std::hex
                             << ": 0x" << p[first] << " against 0x" << q[first];
    }
    testsupport::stopGame(app);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, DrawnFrames,
    ::testing::Values(Road{"menu", [](host::HeadlessApp&) {}},
                      Road{"levelSelection", [](host::HeadlessApp&) { Defs::main->showLevelSelection(); }},
                      Road{"levelInPlay",
                           [](host::HeadlessApp& app) {
                               Defs::main->loadMap(1);
                               app.tick();
                           }},
                      Road{"levelFinish",
                           [](host::HeadlessApp& app) {
                               Defs::main->loadMap(1);
                               app.tick(40);
                               Defs::game->levelFinish();
                           }}),
    [](const ::testing::TestParamInfo<Road>& info) { return std::string(info.param.name); });

}  // namespace
