// Display tree behaviour without drawing: properties, bounds, point tests, clips, listeners, bitmap pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "host/display.h"
#include "host/stage.h"

using namespace host;

namespace {

// With w = 20 the fill starts at x = 10, so columns 0 to 9 stay at alpha 0 and columns 10 to 19
// become opaque. The hit test below picks its probe points by this split.
std::shared_ptr<BitmapData> halfTransparent(int w, int h) {
    // left half transparent, right half opaque red
    auto bd = std::make_shared<BitmapData>(w, h, 1.0, true, 0x00000000);
    bd->fillRect({w / 2.0, 0, w / 2.0, static_cast<double>(h)}, 0xFFFF0000);
    return bd;
}

}  // namespace

// Each value would show a conversion on the way in: 361 wrapped to 1, a tiny negative alpha
// clamped to 0, or 1.0 / 3 stored as a float. EXPECT_EQ compares doubles exactly, so the
// properties must keep what they are given, even outside the usual range.
TEST(DisplayProperties, ReadBackExactlyAsSet) {
    Shape s;
    s.rotation = 361;
    s.alpha = -7.5e-16;
    s.scaleX = 1.0 / 3;
    s.scaleY = -0.0001;
    s.x = 0.1 + 0.2;
    EXPECT_EQ(s.rotation, 361);
    EXPECT_EQ(s.alpha, -7.5e-16);
    EXPECT_EQ(s.scaleX, 1.0 / 3);
    EXPECT_EQ(s.scaleY, -0.0001);
    EXPECT_EQ(s.x, 0.1 + 0.2);
    Container c;
    c.alpha = 2.5;
    EXPECT_EQ(c.alpha, 2.5);
}

struct BoundsCase {
    double rotation, scaleX, scaleY;
    // Bounds of the child's 100 x 50 rectangle in the holder's coordinates: scaled first, then
    // rotated, then moved by (10, 20).
    Rect expectInParent;
};

class ChildBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(ChildBounds, RotatedScaledChildInParentAndStage) {
    const BoundsCase& bc = GetParam();
    auto stage = std::make_shared<Stage>();
    auto holder = std::make_shared<Container>();
    // The holder moves by 5 in x only and halves both axes, so a point (px, py) in it lands at (5
    // + px / 2, py / 2) on the stage. The stage expectations below are derived from this.
    holder->x = 5;
    holder->scaleX = holder->scaleY = 0.5;
    stage->addChild(holder);
    auto child = std::make_shared<Shape>();
    child->graphics().beginFill(0xFF0000);
    child->graphics().drawRect(0, 0, 100, 50);
    child->graphics().endFill();
    child->x = 10;
    child->y = 20;
    child->rotation = bc.rotation;
    child->scaleX = bc.scaleX;
    child->scaleY = bc.scaleY;
    holder->addChild(child);

    const Rect p = child->getBounds(holder.get());
    EXPECT_NEAR(p.x, bc.expectInParent.x, 1e-9);
    EXPECT_NEAR(p.y, bc.expectInParent.y, 1e-9);
    EXPECT_NEAR(p.width, bc.expectInParent.width, 1e-9);
    EXPECT_NEAR(p.height, bc.expectInParent.height, 1e-9);
    // Width and height are measured along the parent's axes, after the object's own scale and
    // rotation. In the 90 degree case the shape is 200 long on its own x axis, yet its width is
    // 50.
    EXPECT_NEAR(child->width(), bc.expectInParent.width, 1e-9);
    EXPECT_NEAR(child->height(), bc.expectInParent.height, 1e-9);
    EXPECT_NEAR(holder->width(), bc.expectInParent.width * 0.5, 1e-9);

    const Rect s = child->getBounds(stage.get());
    EXPECT_NEAR(s.x, 5 + bc.expectInParent.x * 0.5, 1e-9);
    EXPECT_NEAR(s.y, bc.expectInParent.y * 0.5, 1e-9);
    EXPECT_NEAR(s.width, bc.expectInParent.width * 0.5, 1e-9);

    // A null target asks for the object's own coordinates, so rotation, scale and position play no
    // part and each case gives 100 x 50.
    const Rect own = child->getBounds(nullptr);
    EXPECT_NEAR(own.width, 100, 1e-9);
    EXPECT_NEAR(own.height, 50, 1e-9);
}

// Positive angles turn x towards y, with y pointing down. For 90 degrees and scaleX 2, the 200 x
// 50 rectangle turns to x from -50 to 0 and y from 0 to 200; moved by (10, 20) that is {-40, 20,
// 50, 200}. At 45 degrees the corner (0, 50) reaches furthest left, at -50 * sqrt(0.5), and the
// extent on both axes is (100 + 50) * sqrt(0.5).
INSTANTIATE_TEST_SUITE_P(
    Cases, ChildBounds,
    ::testing::Values(BoundsCase{0, 1, 1, {10, 20, 100, 50}}, BoundsCase{90, 2, 1, {-40, 20, 50, 200}},
                      BoundsCase{180, 1, 2, {-90, -80, 100, 100}},
                      BoundsCase{45, 1, 1,
                                 {10 - 50 * std::sqrt(0.5), 20, 150 * std::sqrt(0.5), 150 * std::sqrt(0.5)}}));

TEST(DisplayGeometry, LocalGlobalRoundTripAndSetWidth) {
    auto stage = std::make_shared<Stage>();
    auto a = std::make_shared<Container>();
    a->x = 100;
    a->rotation = 30;
    a->scaleX = 2;
    stage->addChild(a);
    auto b = std::make_shared<Shape>();
    b->graphics().beginFill(0);
    b->graphics().drawRect(0, 0, 10, 10);
    b->y = 7;
    b->scaleY = 3;
    a->addChild(b);
    // The point (3, 4) becomes (3, 19) in the parent, since 4 * 3 + 7 = 19, and then passes
    // through a rotation and an uneven scale. The way back has to undo these steps in reverse
    // order.
    const Point g = b->localToGlobal({3, 4});
    const Point l = b->globalToLocal(g);
    EXPECT_NEAR(l.x, 3, 1e-9);
    EXPECT_NEAR(l.y, 4, 1e-9);
    // The shape is 10 wide unscaled, so a width of 25 is reached with scaleX 2.5. The parent's
    // scaleX of 2 does not enter, as width is measured in the parent's coordinates.
    b->setWidth(25);
    EXPECT_NEAR(b->width(), 25, 1e-9);
    EXPECT_NEAR(b->scaleX, 2.5, 1e-9);
}

TEST(DisplayHitTest, ShapeTestFollowsPixelsOfRotatedBitmap) {
    auto stage = std::make_shared<Stage>();
    auto bmp = std::make_shared<Bitmap>(halfTransparent(20, 20));
    bmp->x = 100;
    bmp->y = 100;
    bmp->rotation = 30;
    bmp->scaleX = bmp->scaleY = 2;
    stage->addChild(bmp);
    // Probes are given in the bitmap's own pixels and mapped to global points before testing, so
    // the expected answers do not depend on the rotation and scale.
    struct Probe {
        Point local;
        bool inBox, inShape;
    } probes[] = {
        {{5, 10}, true, false},   // transparent half
        {{15, 10}, true, true},   // opaque half
        {{19.5, 0.5}, true, true},
        {{60, 10}, false, false},  // far beyond the bitmap
    };
    for (const Probe& p : probes) {
        const Point s = bmp->localToGlobal(p.local);
        EXPECT_EQ(bmp->hitTestPoint(s.x, s.y, false), p.inBox) << p.local.x << "," << p.local.y;
        EXPECT_EQ(bmp->hitTestPoint(s.x, s.y, true), p.inShape) << p.local.x << "," << p.local.y;
    }
    // a corner of the rotated bitmap's bounding box lies outside the bitmap
    const Rect b = bmp->getBounds(stage.get());
    // The picture becomes a 40 x 40 square turned by 30 degrees about (100, 100), with a bounding
    // box starting at about (80, 100). The point (81, 101) is in that box but beside the tilted
    // square, so only the box test accepts it.
    EXPECT_TRUE(bmp->hitTestPoint(b.x + 1, b.y + 1, false));
    EXPECT_FALSE(bmp->hitTestPoint(b.x + 1, b.y + 1, true));
    // a container answers for its children
    EXPECT_TRUE(stage->hitTestPoint(bmp->localToGlobal({15, 10}).x, bmp->localToGlobal({15, 10}).y, true));
    // Hiding the stage's only child must make the same point miss, although the bitmap keeps its
    // place in the tree and its transform.
    bmp->visible = false;
    EXPECT_FALSE(stage->hitTestPoint(bmp->localToGlobal({15, 10}).x, bmp->localToGlobal({15, 10}).y, true));
}

TEST(DisplayHitTest, VectorShapeTestUsesFilledArea) {
    Shape s;
    Graphics& g = s.graphics();
    g.beginFill(0x00FF00);
    g.moveTo(0, 0);
    g.lineTo(100, 0);
    g.lineTo(100, 100);
    // At x = 50 the fill ends at y = 30, which puts (50, 80) outside it. At x = 20 the slanted
    // edge lies at y = 72, so (20, 20) is inside.
    g.lineTo(50, 30);  // notch
    g.lineTo(0, 100);
    g.endFill();
    EXPECT_TRUE(s.hitTestPoint(20, 20, true));
    EXPECT_FALSE(s.hitTestPoint(50, 80, true));  // inside the notch
    EXPECT_TRUE(s.hitTestPoint(50, 80, false));  // but inside the bounds
    const Rect b = s.getBounds(nullptr);
    EXPECT_DOUBLE_EQ(b.width, 100);
    EXPECT_DOUBLE_EQ(b.height, 100);
}

TEST(DisplayTree, ChildOrderAndContains) {
    auto root = std::make_shared<Container>();
    auto a = std::make_shared<Shape>(), b = std::make_shared<Shape>(), c = std::make_shared<Shape>();
    root->addChild(a);
    root->addChild(b);
    // The order is now c, a, b. Adding c again below takes it out first, giving a, b, c with the
    // count still 3.
    root->addChildAt(c, 0);
    EXPECT_EQ(root->getChildIndex(c.get()), 0);
    EXPECT_EQ(root->getChildIndex(b.get()), 2);
    root->addChild(c);  // re-adding moves it on top
    EXPECT_EQ(root->getChildIndex(c.get()), 2);
    EXPECT_EQ(root->numChildren(), 3);
    auto other = std::make_shared<Container>();
    other->addChild(a);  // reparenting removes from the old parent
    EXPECT_EQ(root->numChildren(), 2);
    EXPECT_EQ(a->parent(), other.get());
    root->addChild(other);
    // Contains looks through the whole subtree, here to a grandchild, and counts the container
    // itself.
    EXPECT_TRUE(root->contains(a.get()));
    EXPECT_TRUE(root->contains(root.get()));
    // A cycle is refused. Were it made, the walk up to the stage would never end, so the attempt runs first in
    // a child process with a time limit; the child ends with _exit and leaves the run's exit work to this one.
    ASSERT_EXIT(
        {
            ::alarm(2);
            other->addChild(root);
            const bool refused = root->parent() == nullptr && other->numChildren() == 1 && root->numChildren() == 3;
            if (!refused) std::fputs("the cycle was made\n", stderr);
            std::fflush(stderr);
            ::_exit(refused ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
    // The attempt above changed only the child process's copy of the tree, so it is repeated here
    // to check the state in this process. A refused addition must leave both parents, both child
    // counts and the order b, c, other as they were.
    other->addChild(root);
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(other->parent(), root.get());
    EXPECT_EQ(other->getChildIndex(root.get()), -1);
    EXPECT_EQ(other->numChildren(), 1);
    EXPECT_EQ(root->getChildIndex(other.get()), 2);
    EXPECT_EQ(root->numChildren(), 3);
    // Removal works on direct children only: a now belongs to other, so root returns null although
    // it contains a. An index past the end likewise gives null.
    EXPECT_EQ(root->removeChild(a.get()), nullptr);
    EXPECT_EQ(root->removeChildAt(7), nullptr);
}

TEST(DisplayEvents, RemovalAndAdditionDuringDelivery) {
    auto obj = std::make_shared<Shape>();
    std::vector<int> calls;
    // Declared ahead of the first listener, which captures it by reference; the real id is filled
    // in before the first dispatch.
    ListenerId second = 0;
    ListenerId first = obj->addEventListener(EventType::MouseUp, [&](Event& e) {
        calls.push_back(1);
        // The listener removes itself while it is running and goes on using its captures, so
        // delivery has to keep the running callback alive until it returns.
        obj->removeEventListener(first);
        obj->removeEventListener(second);
        // A listener added during delivery waits for the next dispatch, and one removed before its
        // turn is skipped. So the first event records only 1, and the second records only 3.
        obj->addEventListener(EventType::MouseUp, [&](Event&) { calls.push_back(3); });
        EXPECT_EQ(e.currentTarget, obj.get());
    });
    second = obj->addEventListener(EventType::MouseUp, [&](Event&) { calls.push_back(2); });
    EXPECT_TRUE(obj->hasPointerListener());
    Event e;
    e.type = EventType::MouseUp;
    obj->dispatchEvent(e);
    EXPECT_EQ(calls, (std::vector<int>{1}));
    Event e2;
    e2.type = EventType::MouseUp;
    obj->dispatchEvent(e2);
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST(DisplayEvents, PointerListenerInChainStopsAtStage) {
    auto stage = std::make_shared<Stage>();
    auto layer = std::make_shared<Container>();
    auto pic = std::make_shared<Bitmap>();
    stage->addChild(layer);
    layer->addChild(pic);
    // A listener on the stage itself does not count for the objects below it; otherwise one
    // stage-wide listener would make everything answer as pointer-sensitive. The one on the layer
    // does count for its child.
    stage->addEventListener(EventType::MouseDown, [](Event&) {});
    EXPECT_FALSE(pic->listensForPointerInChain());
    layer->addEventListener(EventType::RollOver, [](Event&) {});
    EXPECT_TRUE(pic->listensForPointerInChain());
    EXPECT_FALSE(pic->hasPointerListener());
}

TEST(DisplayEvents, AddedAndRemovedFromStage) {
    auto stage = std::make_shared<Stage>();
    auto box = std::make_shared<Container>();
    auto inner = std::make_shared<Shape>();
    // Attached while box is still off the stage, so this must not fire AddedToStage. Adding and
    // removing box later has to reach the nested child, once each way.
    box->addChild(inner);
    int added = 0, removed = 0;
    inner->addEventListener(EventType::AddedToStage, [&](Event&) { ++added; });
    inner->addEventListener(EventType::RemovedFromStage, [&](Event&) { ++removed; });
    stage->addChild(box);
    EXPECT_EQ(inner->stage(), stage.get());
    stage->removeChild(box.get());
    EXPECT_EQ(inner->stage(), nullptr);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 1);
}

namespace {
// Each frame is a separate object, so comparing pointers with frameObject(n) shows which frame a
// clip displays. Frame numbers start at 1.
std::vector<std::shared_ptr<DisplayObject>> frames(int n) {
    std::vector<std::shared_ptr<DisplayObject>> f;
    for (int i = 0; i < n; ++i) f.push_back(std::make_shared<Shape>());
    return f;
}
// One tick as the app runs it: events (fn), advance, draw.
template <class F>
void tick(F&& fn) {
    fn();
    // Both calls are static and reach every live clip, on a stage or not. The order matters: a
    // frame chosen in fn is not yet marked as drawn, so this advance leaves it showing, and the
    // mark afterwards lets the next tick move on.
    Clip::advanceAll();
    Clip::markFrameDrawn();
}
void tick() {
    tick([] {});
}
}  // namespace

TEST(DisplayClip, PlaysLoopsAndShowsChosenFrame) {
    auto clip = std::make_shared<Clip>(frames(3));  // never on a stage
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->getChildAt(0), clip->frameObject(1));
    tick();  // a new clip shows frame 1 first
    EXPECT_EQ(clip->currentFrame(), 1);
    tick();
    EXPECT_EQ(clip->currentFrame(), 2);
    tick();
    tick();
    EXPECT_EQ(clip->currentFrame(), 1);  // looped
    // The clip holds just the current frame as its child; changing frames replaces it and does not
    // pile up children.
    EXPECT_EQ(clip->numChildren(), 1);
    EXPECT_EQ(clip->getChildAt(0), clip->frameObject(1));

    // chosen during event handling: drawn as chosen, then advancing resumes
    tick([&] { clip->gotoAndPlay(3); });
    // The advance in the same tick did not move past the chosen frame. The next tick wraps from
    // the last frame to 1.
    EXPECT_EQ(clip->currentFrame(), 3);
    tick();
    EXPECT_EQ(clip->currentFrame(), 1);

    // chosen after the advance (enter-frame): drawn that tick, advances on the next
    Clip::advanceAll();
    // The advance has already moved the clip from 1 to 2. Choosing 2 again must hold it only until
    // the mark that follows, so the next tick shows 3.
    clip->gotoAndPlay(2);
    Clip::markFrameDrawn();
    tick();
    EXPECT_EQ(clip->currentFrame(), 3);

    tick([&] { clip->gotoAndStop(2); });
    tick();
    tick();
    EXPECT_EQ(clip->currentFrame(), 2);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->getChildAt(0), clip->frameObject(2));
    // A number past the end is clamped to the last frame.
    clip->gotoAndStop(99);
    EXPECT_EQ(clip->currentFrame(), 3);
}

TEST(DisplayClip, RegistryForgetsDestroyedClips) {
    // Compared with the starting count, not zero, so clips still alive elsewhere in the process do
    // not matter.
    const int before = Clip::liveCount();
    {
        auto a = std::make_shared<Clip>(frames(2));
        auto b = std::make_shared<Clip>(frames(2));
        EXPECT_EQ(Clip::liveCount(), before + 2);
        // The registry must not own its clips: dropping the last pointer destroys this one, and
        // the ticks then advance only what is left. The first tick holds b on frame 1, the second
        // moves it to 2.
        a.reset();
        tick();
        tick();
        EXPECT_EQ(b->currentFrame(), 2);
    }
    EXPECT_EQ(Clip::liveCount(), before);
    tick();  // no dangling clips are touched
}

TEST(BitmapPixels, DesignSizeOverFinerPixels) {
    BitmapData bd(10, 5, 2.0, true, 0);
    EXPECT_EQ(bd.width(), 10);
    EXPECT_EQ(bd.pixelWidth(), 20);
    EXPECT_EQ(bd.pixelHeight(), 10);
    // At two pixels per design unit, design pixel (3, 4) covers columns 6 and 7 of rows 8 and 9.
    // Column 5 belongs to its neighbour and stays 0.
    bd.setPixel32(3, 4, 0x80112233);
    for (int py : {8, 9})
        for (int px : {6, 7}) EXPECT_EQ(bd.rawPixel(px, py), 0x80112233u);
    EXPECT_EQ(bd.rawPixel(5, 8), 0u);
    EXPECT_EQ(bd.getPixel32(3, 4), 0x80112233u);
    EXPECT_EQ(bd.getPixel(3, 4), 0x112233u);
    // Valid x runs from 0 to 9; reading outside gives 0 and does not wrap into another row.
    EXPECT_EQ(bd.getPixel32(10, 0), 0u);
    EXPECT_EQ(bd.getPixel32(-1, 0), 0u);
    // Without transparency the given alpha of 0 is replaced by 0xFF.
    BitmapData opaque(2, 2, 1.0, false, 0x00123456);
    EXPECT_EQ(opaque.getPixel32(1, 1), 0xFF123456u);
    const uint64_t v = opaque.version();
    opaque.fillRect({0, 0, 1, 1}, 0);
    // A fill has to change the version, which is how a holder of a copy can tell that the pixels
    // are out of date.
    EXPECT_NE(opaque.version(), v);
    opaque.dispose();
    EXPECT_EQ(opaque.getPixel32(0, 0), 0u);
}

TEST(StageView, LetterboxKeepsAspectAndCentres) {
    struct Case {
        int w, h;
        // The design area is 640 x 445. The scale is the smaller of the two window ratios and the
        // space left over is split evenly: 960 x 890 gives min(1.5, 2) = 1.5, a content height of
        // 667.5 and an offset of (890 - 667.5) / 2 = 111.25.
        double scale, ox, oy;
    } cases[] = {{640, 445, 1, 0, 0}, {1280, 445, 1, 320, 0}, {1280, 1780, 2, 0, 445}, {960, 890, 1.5, 0, 111.25}};
    for (const Case& c : cases) {
        Stage s;
        s.fitToWindow(c.w, c.h);
        EXPECT_DOUBLE_EQ(s.contentScale(), c.scale) << c.w << "x" << c.h;
        EXPECT_DOUBLE_EQ(s.offsetX(), c.ox);
        EXPECT_DOUBLE_EQ(s.offsetY(), c.oy);
        // The window point is built from design point (2, 3) by scaling and then adding the
        // offset, so the conversion has to subtract the offset before dividing.
        const Point d = s.windowToDesign({c.ox + 2 * c.scale, c.oy + 3 * c.scale});
        EXPECT_DOUBLE_EQ(d.x, 2);
        EXPECT_DOUBLE_EQ(d.y, 3);
    }
}
