// Drawn frames of the screens a player meets, with the software renderer at content scale 1 and 2:
//   BM_DrawScreen/menu/S       the main menu (turning star, swaying trees)
//   BM_DrawScreen/levels/S     the level selection
//   BM_DrawScreen/finish/S     the level-finish dialog over the dimmed level, from its opening
//   BM_DrawScreen/level-N/S    level N in play from its start (every level of the catalogue, read at run time)
//   BM_DrawScreenWhole/...     the same screens with every frame drawn whole
//                              (the cost of a frame after a change of screen, and of targets that keep nothing)
// Each run draws kFrames frames, one game tick between two frames (the tick is not timed); the time is the
// mean drawn frame, the counter worst_ms the slowest. The first frame of a screen, which makes its textures,
// is drawn before the measured ones. A software target keeps its pixels, so the renderer redraws only what
// changed since the last frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "BenchSupport.h"
#include "engine/Defs.h"
#include "game/CMain.h"
#include "game/Game.h"
#include "host/render.h"
#include "host/trace.h"

namespace {

constexpr int kFrames = 90;

using Clock = std::chrono::steady_clock;

void drawScreen(benchmark::State& state, double scale, bool whole,
                const std::function<void(benchsupport::Game&)>& enter) {
    benchsupport::Game game(scale);
    enter(game);
    host::Stage& stage = game.app->stage();
    auto renderer = host::Renderer::createSoftware(stage.viewWidth(), stage.viewHeight());
    renderer->setIncremental(!whole);
    renderer->renderStage(stage);
    double worst = 0;
    for (auto _ : state) {
        game.app->tick();
        const auto t0 = Clock::now();
        renderer->renderStage(stage);
        const double s = std::chrono::duration<double>(Clock::now() - t0).count();
        worst = std::max(worst, s);
        state.SetIterationTime(s);
    }
    game.app->clearTrace();
    state.counters["worst_ms"] = worst * 1000;
    state.counters["quads"] = renderer->quadsLastFrame();
}

void registerScreen(const std::string& name, std::function<void(benchsupport::Game&)> enter) {
    for (bool whole : {false, true}) {
        for (int scale : {1, 2}) {
            const std::string label = (whole ? "BM_DrawScreenWhole/" : "BM_DrawScreen/") + name + "/" + std::to_string(scale);
            benchmark::RegisterBenchmark(label.c_str(),
                                         [scale, whole, enter](benchmark::State& st) { drawScreen(st, scale, whole, enter); })
                ->UseManualTime()
                ->Iterations(kFrames)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    host::setTraceSink([](const std::string&) {});
    registerScreen("menu", [](benchsupport::Game& g) { g.app->tick(); });
    registerScreen("levels", [](benchsupport::Game& g) {
        Defs::main->showLevelSelection();
        g.app->tick();
    });
    registerScreen("finish", [](benchsupport::Game& g) {
        g.play(1);
        g.app->tick(40);
        Defs::game->levelFinish();
        g.app->tick();
    });
    for (uint32_t level = 1; level <= 31; ++level)
        registerScreen("level-" + std::to_string(level), [level](benchsupport::Game& g) { g.play(level); });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
