// A headless frame at content scale 2: 200 transformed bitmaps and a few vector shapes.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "host/display.h"
#include "host/render.h"
#include "host/stage.h"

namespace {

// Builds one fixed display tree and a software renderer for it, then redraws the tree with small
// changes on each step. The bitmaps and the circle are held here as well as in the tree, so step()
// moves them in place without searching the children.
struct Scene {
    std::shared_ptr<host::Stage> stage = std::make_shared<host::Stage>();
    std::unique_ptr<host::Renderer> renderer;
    std::vector<std::shared_ptr<host::Bitmap>> bitmaps;
    std::shared_ptr<host::Shape> moving;

    Scene() {
        // The scale is set before the renderer is made, because the renderer takes its size from
        // the stage's view width and height.
        stage->setContentScale(2);
        renderer = host::Renderer::createSoftware(stage->viewWidth(), stage->viewHeight());
        auto world = std::make_shared<host::Container>();
        world->y = 0.5;
        stage->addChild(world);
        auto background = std::make_shared<host::BitmapData>(640, 445, false, 0xFF336699);
        world->addChild(std::make_shared<host::Bitmap>(background));
        auto tile = std::make_shared<host::BitmapData>(60, 60, true, 0xFF885522);
        tile->fillRect({0, 0, 30, 30}, 0xFF553311);
        for (int i = 0; i < 4; ++i) {
            auto s = std::make_shared<host::Shape>();
            s->graphics().lineStyle(2, 0x000000);
            s->graphics().beginBitmapFill(tile);
            s->graphics().moveTo(0, 0);
            s->graphics().lineTo(120, 10);
            s->graphics().lineTo(90, 60);
            s->graphics().lineTo(40, 30);
            s->graphics().lineTo(10, 70);
            s->graphics().endFill();
            s->x = 40 + i * 150;
            s->y = 340;
            world->addChild(s);
        }
        moving = std::make_shared<host::Shape>();
        moving->graphics().beginFill(0xFFCC00);
        moving->graphics().drawCircle(0, 0, 25);
        world->addChild(moving);
        auto pic = std::make_shared<host::BitmapData>(32, 32, true, 0xFFEE4444);
        pic->fillRect({8, 8, 16, 16}, 0x80FFFFFF);
        // Twenty columns by ten rows, 30 apart, all sharing one picture. For i = 47 that is column
        // 7, row 2: x = 230, y = 80, rotation 329, both scales 1.0, alpha 1.
        for (int i = 0; i < 200; ++i) {
            auto b = std::make_shared<host::Bitmap>(pic);
            b->x = 20 + (i % 20) * 30;
            b->y = 20 + (i / 20) * 30;
            b->rotation = i * 7;
            b->scaleX = 0.8 + (i % 5) * 0.1;
            b->scaleY = 0.8 + (i % 3) * 0.1;
            b->alpha = 0.5 + (i % 2) * 0.5;
            world->addChild(b);
            bitmaps.push_back(b);
        }
    }
    // Rotation adds up from call to call, while the circle's x follows from the frame number alone
    // and swings between 120 and 520.
    void step(int frame) {
        for (size_t i = 0; i < bitmaps.size(); ++i) bitmaps[i]->rotation += 3;
        moving->x = 320 + 200 * std::sin(frame * 0.05);
        moving->y = 200;
        renderer->renderStage(*stage);
    }
};

void BM_RenderFrameScale2(benchmark::State& state) {
    Scene scene;
    int frame = 0;
    scene.step(frame++);  // first frame builds the textures
    for (auto _ : state) scene.step(frame++);
    // Quads of the last frame drawn, not a mean over the run.
    state.counters["quads"] = scene.renderer->quadsLastFrame();
}
BENCHMARK(BM_RenderFrameScale2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
