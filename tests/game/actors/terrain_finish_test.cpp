// Terrain pieces and the finish line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ActorWorld.h"
#include "engine/CActorManager.h"
#include "engine/CInputMouse.h"
#include "engine/Defs.h"
#include "engine/physics/PhysVals.h"
#include "game/actors/ActorEraser.h"
#include "game/actors/ActorFinish.h"
#include "game/actors/ActorGround.h"
#include "game/actors/ActorShape.h"
#include "game/actors/ActorWood.h"
#include "host/audio.h"
#include "host/display.h"

namespace {

// Builds each sort of terrain piece through one helper and checks the body, fixtures and picture
// it gets, then how pieces are hidden, restored and splashed on. The finish-line tests place a
// strip and feed it progress values by hand, reading the picture's position and the sound channels
// it holds. Body positions are in metres and picture positions in pixels, 30 to the metre, so
// checks convert between them.
enum class Piece { Ground, Wood, Eraser, HiddenEraser };

// The expected body and fixture settings for one piece and figure kind. The picture flag tells
// whether a costume must exist at all.
struct TerrainCase {
    const char* name;
    Piece piece;
    uint32_t kind;
    b2BodyType type;
    float friction, restitution, density;
    bool picture;
};

// A polygon eraser has its own friction and restitution, 0.5 and 0.2, while a triangle eraser has
// the same values as wood. The hidden eraser differs from the visible polygon only in having no
// picture: its body is still dynamic.
const TerrainCase kTerrainCases[] = {
    {"groundBox", Piece::Ground, PhysVals::FT_RECTANGLE, b2_staticBody, 0.8f, 0.1f, 0.0f, false},
    {"groundPolygon", Piece::Ground, PhysVals::FT_POLYGON, b2_staticBody, 0.8f, 0.1f, 0.0f, false},
    {"woodCircle", Piece::Wood, PhysVals::FT_CIRCLE, b2_dynamicBody, 0.6f, 0.1f, 0.7f, true},
    {"woodPolygon", Piece::Wood, PhysVals::FT_POLYGON, b2_dynamicBody, 0.6f, 0.1f, 0.7f, true},
    {"eraserTriangle", Piece::Eraser, PhysVals::FT_TRIANGLE, b2_dynamicBody, 0.6f, 0.1f, 0.7f, true},
    {"eraserPolygon", Piece::Eraser, PhysVals::FT_POLYGON, b2_dynamicBody, 0.5f, 0.2f, 0.7f, true},
    {"hiddenEraserPolygon", Piece::HiddenEraser, PhysVals::FT_POLYGON, b2_dynamicBody, 0.5f, 0.2f, 0.7f, false},
};

class TerrainTest : public ActorWorld, public ::testing::WithParamInterface<TerrainCase> {
protected:
    ActorShape* make(Piece piece, uint32_t kind) {
        // A square outline cut into two triangles, each wound as the body factory needs.
        auto outline = std::make_shared<ActorShape::Points>(
            ActorShape::Points{{-20, -20}, {20, -20}, {20, 20}, {-20, 20}});
        // In both triangles the cross product of the first two edges is positive, 40 * 40 = 1600,
        // which is the counterclockwise order Box2D expects. They share the diagonal from (-20,
        // -20) to (20, 20).
        auto pieces = std::make_shared<ActorShape::Pieces>(
            ActorShape::Pieces{{{-20, -20}, {20, -20}, {20, 20}}, {{-20, -20}, {20, 20}, {-20, 20}}});
        const host::Point loc{200, 150}, size{40, 40};
        ActorShape* s = nullptr;
        switch (piece) {
            case Piece::Ground:
                s = Actor::create<ActorGround>(Defs::GROUND, kind, loc, size, outline, pieces, 0.0);
                break;
            case Piece::Wood:
                s = Actor::create<ActorWood>(Defs::GROUND, kind, loc, size, outline, pieces, 0.0);
                break;
            case Piece::Eraser:
            // Both erasers are the same class; only the flag set below tells them apart.
            case Piece::HiddenEraser:
                s = Actor::create<ActorEraser>(Defs::GROUND, kind, loc, size, outline, pieces, 0.0);
                break;
        }
        // Must be set before createStuff(), which builds the body and picture. For an eraser the
        // flag takes away the picture and does not make the body static.
        s->isStatic = piece == Piece::Ground || piece == Piece::HiddenEraser;
        s->createStuff();
        return s;
    }
};

TEST_P(TerrainTest, BodySettingsAndPicture) {
    const TerrainCase& c = GetParam();
    ActorShape* s = make(c.piece, c.kind);
    ASSERT_NE(s->body, nullptr);
    // The body must lead back to its actor, since contact code starts from bodies.
    EXPECT_EQ(Actor::fromBody(s->body), s);
    EXPECT_EQ(s->body->GetType(), c.type);
    if (c.type == b2_dynamicBody) { EXPECT_TRUE(s->body->IsAwake()) << "terrain bodies are made awake"; }
    int fixtures = 0;
    for (b2Fixture* f = s->body->GetFixtureList(); f != nullptr; f = f->GetNext()) {
        ++fixtures;
        EXPECT_FLOAT_EQ(f->GetFriction(), c.friction);
        EXPECT_FLOAT_EQ(f->GetRestitution(), c.restitution);
        EXPECT_FLOAT_EQ(f->GetDensity(), c.density);
        // In Box2D, fixtures sharing a positive group always collide, whatever their category and
        // mask bits say.
        EXPECT_EQ(f->GetFilterData().groupIndex, 1);
        EXPECT_FALSE(f->IsSensor());
    }
    // A polygon gets one fixture for each triangle of its pieces; the other figures get a single
    // fixture.
    EXPECT_EQ(fixtures, c.kind == PhysVals::FT_POLYGON ? 2 : 1);
    EXPECT_EQ(s->costume != nullptr, c.picture);
    if (c.picture) {
        EXPECT_EQ(s->costume->parent(), Defs::GROUND.get());
        EXPECT_NEAR(s->costume->x, 200, 1e-4);
        EXPECT_NEAR(s->costume->y, 150, 1e-4);
    }
    if (c.picture && c.kind == PhysVals::FT_POLYGON) {
        // The outline is flattened into one bitmap inside the picture, and keeps its scale.
        auto* box = dynamic_cast<host::Container*>(s->costume.get());
        ASSERT_NE(box, nullptr);
        ASSERT_EQ(box->numChildren(), 1);
        auto* bmp = dynamic_cast<host::Bitmap*>(box->getChildAt(0).get());
        ASSERT_NE(bmp, nullptr);
        // Only the wood's bitmap is smoothed; the eraser's is not.
        EXPECT_EQ(bmp->smoothing, c.piece == Piece::Wood);
        EXPECT_EQ(s->costume->scaleX, 1);
        // No vector drawing may remain beside the bitmap, or the figure would be drawn twice.
        EXPECT_TRUE(box->graphics().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Pieces, TerrainTest, ::testing::ValuesIn(kTerrainCases),
                         [](const ::testing::TestParamInfo<TerrainCase>& info) { return info.param.name; });

// Kind 3 matches no figure here. Ground reports it once, wood and eraser twice: first a line with
// the class name, then a general one. The actor is still returned, without body or picture.
TEST_F(TerrainTest, UnknownFigureKindIsReportedAndLeftOut) {
    struct Case {
        Piece piece;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {Piece::Ground, {"error: Wrong FIGURE TYPE (ActorGround) -  3"}},
        {Piece::Wood, {"ERROR: WRONG FIGURE TYPE (ActorWood) -  3", "ERROR: WRONG FIGURE TYPE -  3"}},
        {Piece::Eraser, {"ERROR: WRONG FIGURE TYPE (ActorEraser) -  3", "ERROR: WRONG FIGURE TYPE -  3"}},
    };
    for (const Case& c : cases) {
        // Lines of the case before must not count for this one.
        trace->clear();
        ActorShape* s = make(c.piece, 3);
        EXPECT_EQ(s->body, nullptr);
        EXPECT_EQ(s->costume, nullptr);
        std::vector<std::string> reported;
        // Other trace output is ignored, but the matching lines are compared exactly, with their
        // order and letter case.
        for (const std::string& line : trace->lines())
            if (line.find("FIGURE") != std::string::npos) reported.push_back(line);
        EXPECT_EQ(reported, c.lines);
    }
}

TEST_F(TerrainTest, PieceLeavingByTheBottomIsHiddenAndPutToSleep) {
    ActorShape* wood = make(Piece::Wood, PhysVals::FT_RECTANGLE);
    // Moves the body straight to y 600 in pixels, keeping x, so only the bottom edge can be the
    // reason for hiding.
    wood->body->SetTransform(b2Vec2(200.0f / 30, 600.0f / 30), 0);
    frame(2);
    EXPECT_TRUE(wood->isOutOfArea);
    EXPECT_FALSE(wood->visible);
    // The picture is taken off the display but still held by the actor, so it can be shown again
    // later.
    EXPECT_EQ(wood->costume->parent(), nullptr);
    EXPECT_FALSE(wood->body->IsAwake());
}

TEST_F(TerrainTest, RestoringTheInitialPlacementAndTheMovePoint) {
    ActorShape* wood = make(Piece::Wood, PhysVals::FT_TRIANGLE);
    // Position and angle both differ from the start: (1, 20) metres is (30, 600) in pixels, turned
    // by 2 radians.
    wood->body->SetTransform(b2Vec2(1, 20), 2);
    frame(2);  // fallen out by the bottom: hidden
    ASSERT_FALSE(wood->visible);
    // Restoring must move both the body and the picture back to (200, 150) and undo the hiding.
    wood->loadInitParams();
    EXPECT_NEAR(wood->body->GetPosition().x * 30, 200, 1e-3);
    EXPECT_NEAR(wood->body->GetPosition().y * 30, 150, 1e-3);
    EXPECT_NEAR(wood->costume->y, 150, 1e-3);
    EXPECT_TRUE(wood->visible);

    auto* ground = static_cast<ActorGround*>(make(Piece::Ground, PhysVals::FT_RECTANGLE));
    CInputMouse::cameraScrX = 170;
    CInputMouse::cameraScrY = 90;
    // The move point is the piece's place relative to the camera, in metres: (200 - 170) / 30 = 1
    // and (150 - 90) / 30 = 2.
    ground->setMovePoint();
    EXPECT_NEAR(ground->movePoint.x, 1, 1e-6);
    EXPECT_NEAR(ground->movePoint.y, 2, 1e-6);
}

TEST_F(TerrainTest, SplashGoesAwayAtItsFourthFrameAndWithTheEraser) {
    auto* eraser = static_cast<ActorEraser*>(make(Piece::Eraser, PhysVals::FT_RECTANGLE));
    if (eraser->splash->totalFrames() < 4) GTEST_SKIP() << "the splash clip has fewer than four frames here";
    // The contact point comes in metres, so (3, 4) puts the splash at (90, 120) pixels.
    eraser->objectCollide(nullptr, b2Vec2(3, 4));
    EXPECT_EQ(eraser->splash->parent(), Defs::OBJECTS.get());
    EXPECT_EQ(eraser->splash->x, 90);
    EXPECT_EQ(eraser->splash->y, 120);
    int updates = 0;
    while (eraser->splash->parent() != nullptr && updates < 10) {
        // Clips are advanced by hand, one frame per pass, before the eraser's update looks at the
        // splash.
        host::Clip::markFrameDrawn();
        host::Clip::advanceAll();
        eraser->update();
        ++updates;
    }
    // The clip starts on frame 1, so three advances bring it to frame 4, where the update takes it
    // off.
    EXPECT_EQ(updates, 3);
    eraser->objectCollide(nullptr, b2Vec2(3, 4));
    // Hiding the eraser removes a splash that has just started, without waiting for its last frame
    // or for an update.
    eraser->show(false);
    EXPECT_EQ(eraser->splash->parent(), nullptr);
}

// ---------------------------------------------------------------- finish line

class FinishLineTest : public ActorWorld {};

TEST_F(FinishLineTest, PlacedStripIsAStaticSensorUnderTheRainbow) {
    ActorFinish* f = makeFinish(180);
    ASSERT_NE(f->body, nullptr);
    EXPECT_EQ(f->body->GetType(), b2_staticBody);
    b2Fixture* fx = f->body->GetFixtureList();
    // A sensor reports contacts without pushing bodies, so objects can pass through the line and
    // be counted.
    EXPECT_TRUE(fx->IsSensor());
    EXPECT_EQ(fx->GetFilterData().groupIndex, 1);
    EXPECT_EQ(fx->GetFilterData().categoryBits, 1);
    EXPECT_NEAR(f->body->GetPosition().x, 320.0 / 30, 1e-6);
    EXPECT_NEAR(f->body->GetPosition().y, 180.0 / 30, 1e-6);
    EXPECT_NEAR(f->costume->x, 320, 1e-4);
    EXPECT_NEAR(f->costume->y, 180, 1e-4);
    EXPECT_EQ(f->costumeProgress->y, f->costume->y);
    f->show(true);
    // Children with a lower index are drawn first, so the progress picture at index 1 covers the
    // rainbow at 0.
    EXPECT_EQ(Defs::SKY->getChildIndex(f->costume.get()), 0);
    EXPECT_EQ(Defs::SKY->getChildIndex(f->costumeProgress.get()), 1) << "progress above the rainbow";
    f->show(false);
    EXPECT_EQ(Defs::SKY->numChildren(), 0);
}

// The direction comes from comparing the new x with the last one. After a reset, 0.1 gives -256,
// which is not above -1, so it falls; 0.2 gives -192, above -256, so it rises. An equal value, as
// with the second 0.3, counts as falling.
TEST_F(FinishLineTest, RisingAndFallingProgressLoops) {
    ActorFinish* f = makeFinish(180);
    f->resetTimer();
    struct Step {
        double p;
        bool rising;
    };
    // The first update after a reset compares with -1 and so counts as falling.
    const Step steps[] = {{0.1, false}, {0.2, true}, {0.3, true}, {0.3, false}, {0.2, false}, {0.5, true}, {1, true}};
    std::shared_ptr<host::SoundChannel> lastGood, lastBad;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.p);
        clearSounds();
        f->setAnimationProgress(s.p);
        // Progress runs linearly over 640 pixels: 0 gives -320, 0.5 gives 0 and 1 gives 320, the
        // rainbow's own x.
        EXPECT_DOUBLE_EQ(f->costumeProgress->x, s.p * 640 - 320);
        // Exactly one of the two channels is held after an update, the one for the current
        // direction.
        ASSERT_EQ(f->sndGoodChanel != nullptr, s.rising);
        ASSERT_EQ(f->sndBadChanel != nullptr, !s.rising);
        auto& held = s.rising ? f->sndGoodChanel : f->sndBadChanel;
        auto& last = s.rising ? lastGood : lastBad;
        // A loop already held goes on; a new one starts with 50 loops at the effect volume.
        EXPECT_EQ(played(s.rising ? "snd_level_fix" : "snd_rainbow_back"), held == last ? 0 : 1);
        EXPECT_TRUE(held->isPlaying());
        // Forgetting the other loop makes the next change of direction expect a newly started
        // sound.
        if (s.rising) lastBad = nullptr; else lastGood = nullptr;
        last = held;
    }
    EXPECT_DOUBLE_EQ(f->costumeProgress->x, 320) << "a full timer puts the progress on the rainbow";
    // This copy keeps the channel alive after the reset lets go of it, so the test can tell that
    // it was stopped and not merely dropped.
    auto good = f->sndGoodChanel;
    f->resetTimer();
    EXPECT_EQ(f->sndGoodChanel, nullptr);
    EXPECT_EQ(f->sndBadChanel, nullptr);
    EXPECT_FALSE(good->isPlaying());
    EXPECT_EQ(f->_oldCostumeProgressX, -1);
    // The start position lies half the picture's own width to the left of zero.
    EXPECT_DOUBLE_EQ(f->costumeProgress->x, -f->costumeProgress->width() / 2);
}

TEST_F(FinishLineTest, WithEffectsOffProgressStillMovesSilently) {
    ActorFinish* f = makeFinish(180);
    Defs::soundsVolume = 0;
    // The values go up and down again, so neither direction may open a channel at zero volume.
    for (double p : {0.1, 0.2, 0.1}) {
        f->setAnimationProgress(p);
        EXPECT_DOUBLE_EQ(f->costumeProgress->x, p * 640 - 320);
        EXPECT_EQ(f->sndGoodChanel, nullptr);
        EXPECT_EQ(f->sndBadChanel, nullptr);
    }
}

}  // namespace
