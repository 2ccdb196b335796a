// A stage drawn frame after frame on a software target, where the renderer redraws only what changed and keeps
// what it made before, must show what a fresh renderer shows drawing that frame alone, whatever changes
// between the frames.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/display.h"
#include "host/render.h"
#include "host/stage.h"

using namespace host;

namespace {

// Colours rings three pixels wide with clear gaps of the same width, so that what lies beneath
// shows through. A distance of 7.2 gives 7 % 6 = 1 and is coloured; 4.5 gives 4 and stays clear,
// as does anything at half the size or farther.
std::shared_ptr<BitmapData> rings(int size, uint32_t argb) {
    std::vector<uint32_t> px(static_cast<size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double r = std::hypot(x - size / 2.0, y - size / 2.0);
            px[static_cast<size_t>(y) * size + x] = static_cast<int>(r) % 6 < 3 && r < size / 2.0 ? argb : 0;
        }
    // Half the size in design units, so at the scene's content scale of 2 an unturned, unscaled
    // ring picture has one pixel for each target pixel.
    return BitmapData::fromPixels(size / 2, size / 2, size, size, px);
}

// The scene every case starts from: a backdrop, a stretched coarse picture, a few pictures (two sharing their
// pixels), a shape, a text
// and a glowing group, over a dimming veil like the dialog's.
struct Scene {
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    std::shared_ptr<Container> layer = std::make_shared<Container>();
    std::shared_ptr<Bitmap> back, a, b, twin, coarse;
    std::shared_ptr<Shape> shape = std::make_shared<Shape>();
    std::shared_ptr<TextField> text = std::make_shared<TextField>();
    std::shared_ptr<Container> glow = std::make_shared<Container>();
    std::shared_ptr<Container> veil = std::make_shared<Container>();

    Scene() {
        stage->setContentScale(2);
        back = std::make_shared<Bitmap>(std::make_shared<BitmapData>(640, 445, false, 0xFF335577));
        back->bitmapData->fillRect({100, 100, 200, 150}, 0xFF886644);
        stage->addChild(back);
        // a picture of fewer pixels than the target's, stretched to it, partly under the others
        coarse = std::make_shared<Bitmap>(std::make_shared<BitmapData>(200, 120, 1.0, true, 0xC0446688), true);
        coarse->bitmapData->fillRect({20, 20, 60, 40}, 0xFFFFEE00);
        coarse->x = 220, coarse->y = 120;
        stage->addChild(coarse);
        stage->addChild(layer);
        // a and twin use one BitmapData, so a result kept for these pixels must still be drawn at
        // each one's own place and angle.
        auto shared = rings(80, 0xFFEECC22);
        a = std::make_shared<Bitmap>(shared, true);
        twin = std::make_shared<Bitmap>(shared, true);
        b = std::make_shared<Bitmap>(rings(120, 0xC0FF3060), true);
        a->x = 100, a->y = 80, a->rotation = 10;
        twin->x = 400, twin->y = 250;
        b->x = 250, b->y = 150, b->rotation = -30;
        layer->addChild(a);
        layer->addChild(b);
        layer->addChild(twin);
        shape->graphics().beginFill(0x22AA44, 0.7);
        shape->graphics().drawCircle(0, 0, 30);
        shape->graphics().endFill();
        shape->x = 500, shape->y = 100;
        layer->addChild(shape);
        text->setText("998");
        text->x = 300, text->y = 20;
        layer->addChild(text);
        auto inner = std::make_shared<Bitmap>(rings(40, 0xFF00FFFF));
        glow->addChild(inner);
        glow->filters.push_back(GlowFilter{0xFFFFFF, 1, 6, 6, 2, 1});
        glow->x = 50, glow->y = 300;
        layer->addChild(glow);
        // The veil is added last and covers 640 by 445 units, so the other members change beneath
        // something half transparent. Such an area has to be redrawn from the bottom up: laying
        // the veil again over pixels it already dimmed would leave 0.6 * 0.6 = 0.36 of the colour
        // instead of 0.6.
        veil->graphics().beginFill(0x000000, 0.4);
        veil->graphics().drawRect(0, 0, 640, 445);
        veil->graphics().endFill();
        stage->addChild(veil);
    }
};

struct Change {
    const char* name;
    std::function<void(Scene&, int)> step;  // frame number from 1
};

class Incremental : public ::testing::TestWithParam<Change> {};

// One renderer lives through all frames, while a new one per frame has nothing to reuse and gives
// the expected picture. Both draw the same stage object.
TEST_P(Incremental, EveryFrameEqualsAFreshDrawing) {
    Scene scene;
    auto partial = Renderer::createSoftware(scene.stage->viewWidth(), scene.stage->viewHeight());
    std::vector<uint32_t> p, q;
    int w = 0, h = 0;
    // Frame 0 draws the scene unchanged, so that the first step already meets a renderer with an
    // earlier frame behind it.
    for (int frame = 0; frame <= 12; ++frame) {
        if (frame > 0) GetParam().step(scene, frame);
        partial->renderStage(*scene.stage);
        auto whole = Renderer::createSoftware(scene.stage->viewWidth(), scene.stage->viewHeight());
        whole->renderStage(*scene.stage);
        ASSERT_TRUE(partial->readPixels(p, w, h));
        ASSERT_TRUE(whole->readPixels(q, w, h));
        int differ = 0;
        // A pixel counts once, at its first channel that is off by more than one step. Alpha is
        // not compared.
        for (size_t i = 0; i < p.size(); ++i) {
            for (int sh : {16, 8, 0})
                if (std::abs(static_cast<int>((p[i] >> sh) & 0xFF) - static_cast<int>((q[i] >> sh) & 0xFF)) > 1) {
                    ++differ;
                    break;
                }
        }
        ASSERT_EQ(differ, 0) << "frame " << frame;
    }
}

// Steps set a value from the frame number or add to the last one: turning takes b from -30 to -30
// + 12 * 7 = 54 degrees. Some rest between changes: the coarse picture's y is 120 until frame 4
// makes it 131, then 142 from frame 8 and 153 at 12. The veil is visible at frame 0, hidden in
// frames 1 to 6 and back from 7.
INSTANTIATE_TEST_SUITE_P(
    Render, Incremental,
    ::testing::Values(
        Change{"nothing", [](Scene&, int) {}},
        Change{"turning", [](Scene& s, int) { s.b->rotation += 7; }},
        Change{"movingAcrossAnother", [](Scene& s, int f) { s.a->x = 100 + f * 25; }},
        Change{"oneOfTwoTwinsMoves", [](Scene& s, int f) { s.twin->y = 250 - f * 15; }},
        Change{"blinking", [](Scene& s, int f) { s.b->visible = f % 3 != 0; }},
        Change{"fading", [](Scene& s, int f) { s.a->alpha = 1 - f * 0.07; }},
        Change{"tinted", [](Scene& s, int f) { s.shape->colorTransform.greenMultiplier = 1 - f * 0.05; }},
        Change{"pixelsChange", [](Scene& s, int f) { s.back->bitmapData->fillRect({f * 30.0, 300, 20, 20}, 0xFFFFFFFF); }},
        Change{"stretchedPictureGrows", [](Scene& s, int f) { s.coarse->scaleX = 1 + (f % 4) * 0.1; }},
        Change{"stretchedPictureStopsAndMoves", [](Scene& s, int f) { s.coarse->y = 120 + (f / 4) * 11; }},
        Change{"stretchedPicturePixelsChange",
               [](Scene& s, int f) { s.coarse->bitmapData->fillRect({f * 10.0, 60, 8, 8}, 0xFF00FF00); }},
        Change{"textChanges", [](Scene& s, int f) { s.text->setText(std::to_string(f * 137)); }},
        Change{"shapeRedrawn",
               [](Scene& s, int f) {
                   // Without clear() the scene's circle would stay in the drawing. At frame 1 the
                   // rectangle is 15 by 20 units where the circle was 60 across, so old area has
                   // to be uncovered too.
                   s.shape->graphics().clear();
                   s.shape->graphics().beginFill(0xAA2244);
                   s.shape->graphics().drawRect(0, 0, 10 + f * 5, 20);
                   s.shape->graphics().endFill();
               }},
        Change{"glowingGroupMoves", [](Scene& s, int f) { s.glow->x = 50 + f * 9; }},
        Change{"reordered",
               [](Scene& s, int f) {
                   // the two bottom pictures, one over the other, swap places now and then
                   s.a->x = 260, s.a->y = 160;
                   // a starts below b. Frame 1 puts b at the bottom, frame 3 puts a there again,
                   // and even frames leave the order alone.
                   if (f % 4 == 1) s.layer->addChildAt(s.b, 0);
                   if (f % 4 == 3) s.layer->addChildAt(s.a, 0);
               }},
        Change{"removedAndAdded",
               [](Scene& s, int f) {
                   // b leaves at odd frames and returns at even ones; the scene's own pointer
                   // keeps it alive in between.
                   if (f % 2) s.layer->removeChild(s.b.get());
                   else s.layer->addChild(s.b);
               }},
        Change{"veilLifted", [](Scene& s, int f) { s.veil->visible = f > 6; }},
        Change{"wholeLayerMoves", [](Scene& s, int f) { s.layer->x = f * 3; }}),
    [](const ::testing::TestParamInfo<Change>& info) { return std::string(info.param.name); });

}  // namespace
