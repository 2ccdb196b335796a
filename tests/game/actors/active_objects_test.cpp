// Active objects in a real physics world: growth, rebuilt bodies, faces, timers, crushing and death.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ActorWorld.h"
#include "engine/CActorManager.h"
#include "engine/Config.h"
#include "engine/Defs.h"
#include "engine/physics/PhysVals.h"
#include "game/actors/ActorActiveObject.h"
#include "game/actors/ActorCircle.h"
#include "game/actors/ActorRectangle.h"
#include "host/audio.h"
#include "host/display.h"

namespace {

const char* shapeName(Shape s) { return s == Shape::Box ? "box" : s == Shape::Ball ? "ball" : "triangle"; }

// The size of the body's one fixture, in pixels: (width, height) of a box, (diameter, diameter) of a ball,
// (side, side) of a triangle.
host::Point fixtureSize(b2Body* body) {
    // Box2D holds the shape in metres and in the body's own frame, so the result does not depend
    // on where the body is or how it is turned. ratioValue converts to pixels.
    const b2Shape* shape = body->GetFixtureList()->GetShape();
    if (shape->GetType() == b2Shape::e_circle) {
        const double d = 2.0 * shape->m_radius * PhysVals::ratioValue;
        return {d, d};
    }
    const auto* poly = static_cast<const b2PolygonShape*>(shape);
    // Start values far outside any real vertex, so the first vertex replaces all four.
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (int i = 0; i < poly->m_count; ++i) {
        minX = std::min(minX, static_cast<double>(poly->m_vertices[i].x));
        maxX = std::max(maxX, static_cast<double>(poly->m_vertices[i].x));
        minY = std::min(minY, static_cast<double>(poly->m_vertices[i].y));
        maxY = std::max(maxY, static_cast<double>(poly->m_vertices[i].y));
    }
    return {(maxX - minX) * PhysVals::ratioValue, (maxY - minY) * PhysVals::ratioValue};
}

// One starting size and the sizes expected after successive taps of 13.333 pixels on both axes.
struct GrowthCase {
    Shape shape;
    host::Point start;
    std::vector<host::Point> grown;  // size after each tap that changes it; the next tap changes nothing
};

// Each tap adds 13.333: 40 becomes 53.333, then 66.666 and so on. The sixth sum would be 106.665 +
// 13.333 = 119.998, which is cut to the cap of 119.997.
const std::vector<host::Point> kSquareSteps = {{53.333, 53.333}, {66.666, 66.666}, {79.999, 79.999},
                                               {93.332, 93.332}, {106.665, 106.665}, {119.997, 119.997}};

// The 40 x 106.667 rows show the difference between shapes. Both reach the cap in height at the
// first tap, since 106.667 + 13.333 = 120. The box then stops at a width of 53.333, while the ball
// goes on for five more taps until its width is capped too.
const GrowthCase kGrowthCases[] = {
    {Shape::Box, {40, 40}, kSquareSteps},
    {Shape::Ball, {40, 40}, kSquareSteps},
    {Shape::Triangle, {40, 40}, kSquareSteps},
    // The box needs both axes to change; the ball grows while either can.
    {Shape::Box, {40, 106.667}, {{53.333, 119.997}}},
    {Shape::Ball,
     {40, 106.667},
     {{53.333, 119.997}, {66.666, 119.997}, {79.999, 119.997}, {93.332, 119.997}, {106.665, 119.997},
      {119.997, 119.997}}},
    // Larger than the cap: the first tap brings it down to the cap.
    {Shape::Box, {120, 120}, {{119.997, 119.997}}},
    {Shape::Triangle, {120, 120}, {{119.997, 119.997}}},
};

class GrowthTest : public ActorWorld, public ::testing::WithParamInterface<GrowthCase> {};

TEST_P(GrowthTest, TapsGrowToTheCapThenChangeNothing) {
    const GrowthCase& c = GetParam();
    ActorActiveObject* a = makeActive(c.shape, {200, 150}, c.start);
    ASSERT_NE(a->body, nullptr);
    // Runs one tap more than there are sizes, so the last pass takes the else branch: six growths
    // and a seventh tap without effect for the square cases.
    for (size_t i = 0; i <= c.grown.size(); ++i) {
        SCOPED_TRACE("tap " + std::to_string(i + 1));
        b2Body* before = a->body;
        const host::Point sizeBefore = a->currentParams->size;
        clearSounds();
        b2Body* result = a->resizeAdd(13.333, 13.333);
        if (i < c.grown.size()) {
            // The stored size is compared as double. The fixture below went through Box2D's floats
            // and metres, hence its wider tolerance.
            EXPECT_NEAR(a->currentParams->size.x, c.grown[i].x, 1e-9);
            EXPECT_NEAR(a->currentParams->size.y, c.grown[i].y, 1e-9);
            EXPECT_EQ(result, a->body);
            const host::Point fixture = fixtureSize(a->body);
            EXPECT_NEAR(fixture.x, c.grown[i].x, 1e-3);
            // A ball has a single diameter, which follows the width: at 53.333 x 119.997 its
            // fixture measures 53.333 both ways. The height is therefore compared for boxes only.
            if (c.shape == Shape::Box) { EXPECT_NEAR(fixture.y, c.grown[i].y, 1e-3); }
            EXPECT_EQ(sounds.size(), 1u) << "one expand sound or size voice per growth";
        } else {
            // A tap without effect must hand back the same body, not an equal new one, and leave
            // the size exactly as it was, so no tolerance is used here.
            EXPECT_EQ(result, before);
            EXPECT_EQ(a->body, before);
            EXPECT_EQ(a->currentParams->size.x, sizeBefore.x);
            EXPECT_EQ(a->currentParams->size.y, sizeBefore.y);
            EXPECT_TRUE(sounds.empty());
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shapes, GrowthTest, ::testing::ValuesIn(kGrowthCases),
                         [](const ::testing::TestParamInfo<GrowthCase>& info) {
                             // gtest accepts only letters, digits and underscores in these names
                             // and needs them to be unique. Sides are cut to whole pixels, so 40 x
                             // 106.667 gives "box_40x106"; a new case must not collide after that
                             // cut.
                             return std::string(shapeName(info.param.shape)) + "_" +
                                    std::to_string(static_cast<int>(info.param.start.x)) + "x" +
                                    std::to_string(static_cast<int>(info.param.start.y));
                         });

class ActiveObjectTest : public ActorWorld {};

TEST_F(ActiveObjectTest, RebuiltBodyKeepsPlaceAngleAndVelocitiesButLosesItsJoints) {
    for (Shape shape : {Shape::Box, Shape::Ball, Shape::Triangle}) {
        SCOPED_TRACE(shapeName(shape));
        ActorActiveObject* a = makeActive(shape, {300, 120}, {40, 40}, -0.5);
        a->wakeUp(true);
        b2RevoluteJointDef hinge;
        // The anchor is the body's own centre, so the hinge holds the place but lets the body
        // turn.
        hinge.Initialize(PhysVals::groundBody(), a->body, a->body->GetPosition());
        world->CreateJoint(&hinge);
        a->body->SetLinearVelocity(b2Vec2(1.5f, -2.0f));
        a->body->SetAngularVelocity(0.75f);
        // The solver changes the velocities set above, as the hinge resists the linear one. What
        // growth must keep is therefore read back after these frames instead of being taken from
        // the values set.
        frame(3);
        ASSERT_NE(a->body->GetJointList(), nullptr);
        const b2Vec2 pos = a->body->GetPosition();
        const float angle = a->body->GetAngle();
        const b2Vec2 vel = a->body->GetLinearVelocity();
        const float spin = a->body->GetAngularVelocity();

        a->resizeAdd(13.333, 13.333);

        EXPECT_NEAR(a->body->GetPosition().x, pos.x, 1e-5);
        EXPECT_NEAR(a->body->GetPosition().y, pos.y, 1e-5);
        EXPECT_FLOAT_EQ(a->body->GetAngle(), angle);
        EXPECT_FLOAT_EQ(a->body->GetLinearVelocity().x, vel.x);
        EXPECT_FLOAT_EQ(a->body->GetLinearVelocity().y, vel.y);
        EXPECT_FLOAT_EQ(a->body->GetAngularVelocity(), spin);
        EXPECT_TRUE(a->body->IsAwake());
        EXPECT_EQ(a->body->GetJointList(), nullptr) << "the hinge does not survive the growth";
        // Box2D destroys a body's joints along with the body. Code that keeps a joint pointer
        // across a growth would be left with a dangling one.
        EXPECT_EQ(world->GetJointCount(), 0);
        // Contacts start from a body, so the rebuilt one has to lead back to the same actor.
        EXPECT_EQ(Actor::fromBody(a->body), a);
    }
}

TEST_F(ActiveObjectTest, HingedBallComesLooseAtItsFirstGrowth) {
    // A ball used as a wheel: hinged at its centre to the fixed ground body, it stays put until it grows.
    ActorActiveObject* ball = makeActive(Shape::Ball, {300, 100}, {40, 40});
    ball->wakeUp(true);
    b2RevoluteJointDef hinge;
    hinge.Initialize(PhysVals::groundBody(), ball->body, ball->body->GetPosition());
    world->CreateJoint(&hinge);
    frame(15);
    // Positions are in metres, and 30 pixels make one metre. The same ball is measured before and
    // after the growth, so the lost hinge is what makes the difference.
    EXPECT_NEAR(ball->body->GetPosition().y * 30, 100, 0.1);
    ball->resizeAdd(13.333, 13.333);
    frame(15);
    EXPECT_GT(ball->body->GetPosition().y * 30, 110) << "the loose ball falls";
}

// A size and the face expected right after creation. shownSlot is an index into arrCostumeFace:
// the tests here find the normal face in slot 0, the one for large widths in 1, the happy one in 2
// and the talking one in 3.
struct FaceCase {
    Shape shape;
    host::Point size;
    bool hasNormalFace;
    int shownSlot;
};

TEST_F(ActiveObjectTest, FaceIsChosenByWidth) {
    // The rows sit on both sides of two borders. A width of 80 still shows slot 0 and 80.001 shows
    // slot 1. At 106.664 the normal face is still made, though not shown; from 106.667 on slot 0
    // stays null, so code reading it must expect that.
    const FaceCase cases[] = {
        {Shape::Box, {40, 40}, true, 0},        {Shape::Ball, {80, 80}, true, 0},
        {Shape::Triangle, {80.001, 80.001}, true, 1}, {Shape::Box, {0, 40}, true, 1},  // a missing axis: 90 x 90
        {Shape::Ball, {106.664, 106.664}, true, 1}, {Shape::Box, {106.667, 106.667}, false, 1},
        {Shape::Triangle, {120, 120}, false, 1},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(std::string(shapeName(c.shape)) + " " + std::to_string(c.size.x));
        ActorActiveObject* a = makeActive(c.shape, {200, 200}, c.size);
        ASSERT_EQ(a->arrCostumeFace.size(), 4u);
        EXPECT_EQ(a->arrCostumeFace[0] != nullptr, c.hasNormalFace);
        EXPECT_EQ(a->faceCostume, a->arrCostumeFace[c.shownSlot]);
        ASSERT_NE(a->costumeContainer(), nullptr);
        EXPECT_TRUE(a->costumeContainer()->contains(a->faceCostume.get()));
        EXPECT_EQ(a->costumeContainer()->getChildIndex(a->bodyCostume.get()), 0) << "body picture at the bottom";
        EXPECT_FALSE(a->body->IsAwake()) << "made asleep";
    }
}

TEST_F(ActiveObjectTest, MissingSizeAxisGivesTheDefaultSquare) {
    // A single zero axis replaces both: the given 50 is dropped as well and the box becomes 90 x
    // 90. At that size the body picture is drawn at scale 1.
    ActorActiveObject* a = makeActive(Shape::Box, {200, 200}, {50, 0});
    EXPECT_EQ(a->currentParams->size.x, 90);
    EXPECT_EQ(a->currentParams->size.y, 90);
    EXPECT_NEAR(a->bodyCostume->scaleX, 1.0, 1e-12);
}

TEST_F(ActiveObjectTest, BoxVariantFollowsItsSides) {
    int squareVariants[2] = {0, 0};
    // Square boxes draw variant 0 or 1 at random. If both are equally likely, forty draws miss one
    // of them about once in 550 billion runs.
    for (int i = 0; i < 40; ++i) {
        ActorActiveObject* a = makeActive(Shape::Box, {200, 200}, {40, 40});
        ASSERT_TRUE(a->faceType == 0 || a->faceType == 1);
        ++squareVariants[a->faceType];
    }
    EXPECT_GT(squareVariants[0], 0);
    EXPECT_GT(squareVariants[1], 0);
    // Unequal sides fix the variant at 2 without a draw, and the variant in turn selects the
    // falling sound.
    ActorActiveObject* stretched = makeActive(Shape::Box, {200, 200}, {40, 106.667});
    EXPECT_EQ(stretched->faceType, 2);
    stretched->eraserCollide();
    EXPECT_EQ(played("snd_grobble3_fall"), 1);
}

TEST_F(ActiveObjectTest, TalkingFaceEndsAtTheSixteenthFrameUpdate) {
    // Growing past 80 keeps the normal face; the end of a talk chooses the face by width again.
    ActorActiveObject* a = makeActive(Shape::Ball, {200, 200}, {40, 40});
    // 40 + 4 x 13.333 = 93.332, which is above 80, yet growth alone does not choose the face
    // again.
    for (int i = 0; i < 4; ++i) a->resizeAdd(13.333, 13.333);
    ASSERT_NEAR(a->currentParams->size.x, 93.332, 1e-9);
    a->faceTalk();
    ASSERT_EQ(a->faceCostume, a->arrCostumeFace[3]);
    // An update adds 1/30 s. The talk still runs after fifteen updates (0.5 s) and ends with the
    // sixteenth. If the second voice at update 5 restarted the time, the end would move to update
    // 20.
    for (int update = 1; update <= 16; ++update) {
        if (update == 5) a->faceTalk();  // a second voice does not lengthen the talk
        a->update();
        if (update < 16) { ASSERT_TRUE(a->isFaceTalk) << "update " << update; }
    }
    EXPECT_FALSE(a->isFaceTalk);
    EXPECT_EQ(a->faceTalkTime, 0);
    EXPECT_EQ(a->faceCostume, a->arrCostumeFace[1]);
}

TEST_F(ActiveObjectTest, HappinessFreezesTheTalkAndEndsWithTheFaceByWidth) {
    ActorActiveObject* a = makeActive(Shape::Triangle, {200, 200}, {40, 40});
    a->faceTalk();
    a->update();
    Defs::levelProgress = 0.2;
    a->update();  // the talk still advances in this update, before the face turns happy
    const double talked = a->faceTalkTime;
    // One update before the progress and one with it: two steps of 1/30 s.
    EXPECT_NEAR(talked, 2.0 / 30, 1e-15);
    EXPECT_TRUE(a->isHappy);
    EXPECT_EQ(a->faceCostume, a->arrCostumeFace[2]);
    // Thirty updates are well beyond the sixteen that end a talk, so a clock that kept running
    // would show up here.
    for (int i = 0; i < 30; ++i) a->update();
    EXPECT_EQ(a->faceTalkTime, talked) << "talking time stands still while happy";
    Defs::levelProgress = 0;
    a->update();
    EXPECT_FALSE(a->isHappy);
    // The width of 40 gives slot 0. The talking face in slot 3 does not return, although the talk
    // itself is not over.
    EXPECT_EQ(a->faceCostume, a->arrCostumeFace[0]);
    EXPECT_TRUE(a->isFaceTalk) << "the rest of the talk runs out with the normal face";
}

TEST_F(ActiveObjectTest, JoySoundTimerRunsOnlyWithProgress) {
    struct Case {
        Shape shape;
        const char* joy;
    };
    // The joy of a box can be several sounds, but the one named here is part of each combination,
    // so waiting for it works whatever is drawn.
    for (const Case& c : {Case{Shape::Ball, "snd_kaif_ball"}, Case{Shape::Triangle, "snd_triangle_kaif"},
                          Case{Shape::Box, "sfx_grobble3_kaif"}}) {
        SCOPED_TRACE(c.joy);
        ActorActiveObject* a = makeActive(c.shape, {200, 200}, {40, 40});
        EXPECT_GE(a->rainbowCollideSoundTime, 0);
        EXPECT_LT(a->rainbowCollideSoundTime, 2);
        // A new object starts somewhere from 0 up to 2 s. Zero makes the frame counts below exact.
        a->rainbowCollideSoundTime = 0;
        clearSounds();
        Defs::levelProgress = 0;
        // More than the 60 updates that would bring the sound if time ran without progress.
        for (int i = 0; i < 100; ++i) a->update();
        EXPECT_EQ(a->rainbowCollideSoundTime, 0);
        Defs::levelProgress = 0.5;
        int frames = 0;
        // The limit of 400 turns a sound that never comes into a failed count instead of an
        // endless loop.
        while (played(c.joy) == 0 && frames < 400) {
            a->update();
            ++frames;
        }
        EXPECT_EQ(frames, 60) << "2 s of progress";
        // The first joy raises the delay to 5 s and sets the time back to 0. 150 updates add up to
        // just under 5, so the next joy needs one more.
        EXPECT_EQ(a->rainbowCollideSoundDelay, 5);
        EXPECT_EQ(a->rainbowCollideSoundTime, 0);
        frames = 0;
        while (played(c.joy) == 1 && frames < 400) {
            a->update();
            ++frames;
        }
        EXPECT_EQ(frames, 151) << "then every 5 s (the 30-frame sums fall just short of whole seconds)";
        Defs::levelProgress = 0;
    }
}

// The sound after a growth: an expand sound (face unchanged) or the size voice of the width's band with the
// talking face. Each case plays the sound many times so that both kinds of draw are seen.
struct VoiceCase {
    Shape shape;
    host::Point start;  // a box with unequal sides is the stretched variant
    double width;
    int voice;  // 1 to 4; 0: no voice, the talking face alone
};

// Builds the file name of a voice from 1 to 4; the caller handles 0 itself. For boxes the variant
// picks the family: variant 0 with voice 4 gives "sfx_grobble1_max_04", variant 2 with voice 3
// gives "sfx_grobble3_max3", without the zero.
std::string voiceName(const ActorActiveObject& a, Shape shape, int voice) {
    const std::string n = std::to_string(voice);
    switch (shape) {
        case Shape::Ball: return "sfx_ball_max_0" + n;
        case Shape::Triangle: return "sfx_triangle_max" + n;
        case Shape::Box: break;
    }
    if (a.faceType == 2) return "sfx_grobble3_max" + n;
    return (a.faceType == 0 ? "sfx_grobble1_max_0" : "sfx_grobble2_max_0") + n;
}

TEST_F(ActiveObjectTest, SoundAfterGrowthIsAnExpandSoundOrTheVoiceOfTheWidthsBand) {
    const host::Point stretched{40, 106.667}, square{40, 40};
    // A border width belongs to the band above it. The stretched box changes voice at 66.666,
    // 79.999 and 93.332, all of them sizes reached by taps from 40. The ball changes at 66.666 and
    // 93.332 only, and at 121 it has no voice left.
    const VoiceCase cases[] = {
        {Shape::Box, stretched, 66.665, 1},   {Shape::Box, stretched, 66.666, 2}, {Shape::Box, stretched, 79.998, 2},
        {Shape::Box, stretched, 79.999, 3},   {Shape::Box, stretched, 93.331, 3}, {Shape::Box, stretched, 93.332, 4},
        {Shape::Box, square, 119.997, 4},     {Shape::Box, square, 121, 4},       {Shape::Triangle, square, 66.665, 1},
        {Shape::Triangle, square, 79.999, 3}, {Shape::Triangle, square, 121, 4},  {Shape::Ball, square, 66.665, 1},
        {Shape::Ball, square, 66.666, 2},     {Shape::Ball, square, 93.331, 2},   {Shape::Ball, square, 93.332, 3},
        {Shape::Ball, square, 119.997, 3},    {Shape::Ball, square, 121, 0},
    };
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(std::string(shapeName(c.shape)) + " at " + std::to_string(c.width));
        ActorActiveObject* a = makeActive(c.shape, {200, 200}, c.start);
        // Written straight into the parameters, with no growth and no new body. That allows 121,
        // which lies above the growth cap, and leaves the box variant as the start size made it.
        a->currentParams->size.x = c.width;
        const std::string voice = c.voice == 0 ? "" : voiceName(*a, c.shape, c.voice);
        int voices = 0, expands = 0;
        for (int i = 0; i < 60; ++i) {
            // A voice in an earlier pass leaves the flag set, which would spoil the check that an
            // expand sound does not touch the face.
            a->isFaceTalk = false;
            clearSounds();
            a->playExpandSound();
            // rfind with position 0 tests for a prefix, so any of the numbered expand sounds
            // counts.
            const bool expand = sounds.size() == 1 && sounds[0].rfind("sfx_expand", 0) == 0;
            if (expand) {
                ++expands;
                EXPECT_FALSE(a->isFaceTalk) << "an expand sound leaves the face alone";
                continue;
            }
            ++voices;
            // For voice 0 the expected list is empty: no sound at all, but the talking face still
            // appears.
            EXPECT_EQ(sounds, c.voice == 0 ? std::vector<std::string>{} : std::vector<std::string>{voice});
            EXPECT_TRUE(a->isFaceTalk);
            EXPECT_EQ(a->faceCostume, a->arrCostumeFace[3]);
        }
        EXPECT_GT(voices, 0);
        EXPECT_GT(expands, 0);
    }
}

TEST_F(ActiveObjectTest, BoxJoyIsOneTwoOrThreeSoundsAtOnce) {
    ActorActiveObject* box = makeActive(Shape::Box, {200, 200}, {40, 40});
    Defs::levelProgress = 0.5;
    using Joy = std::vector<std::string>;
    // Compared as whole lists, so the order in which the sounds are requested counts too.
    const Joy kinds[] = {{"snd_kaif_grobble1", "snd_kaif_grobble2", "sfx_grobble3_kaif"},
                         {"snd_kaif_grobble2", "sfx_grobble3_kaif"},
                         {"sfx_grobble3_kaif"}};
    int seen[3] = {0, 0, 0};
    for (int i = 0; i < 80; ++i) {
        // With the time already equal to the delay, the next update plays the joy, so eighty draws
        // need only eighty updates.
        box->rainbowCollideSoundTime = box->rainbowCollideSoundDelay;  // due at this update
        clearSounds();
        box->update();
        int kind = 0;
        while (kind < 3 && sounds != kinds[kind]) ++kind;
        ASSERT_LT(kind, 3) << "unexpected joy: " << ::testing::PrintToString(sounds);
        ++seen[kind];
    }
    Defs::levelProgress = 0;
    // Probabilities 1/4, 1/2, 1/4.
    EXPECT_GT(seen[0], 0);
    // About 20, 40 and 20 are expected from 80 draws. The bound is loose on purpose, so that an
    // uneven run of luck does not fail it.
    EXPECT_GT(seen[1], seen[0] / 2);
    EXPECT_GT(seen[2], 0);
}

// Crush tests at their borders, with points given relative to the centre (150, 150), in pixels.
struct CrushCase {
    Shape shape;
    double size;
    double dx, dy;
    bool succeeds;
};

// For a box both offsets must stay under 6 pixels, whatever its size. For a ball the distance must
// stay under the radius less 8: 20 - 8 = 12 at size 40, and 59.9985 - 8 = 51.9985 at 119.997. The
// triangle fails even at its exact centre.
TEST_F(ActiveObjectTest, CrushTestBorders) {
    const CrushCase cases[] = {
        {Shape::Box, 40, 5.9, 5.9, true},       {Shape::Box, 40, -5.9, -5.9, true},
        {Shape::Box, 40, 6, 0, false},          {Shape::Box, 40, 0, -6, false},
        {Shape::Box, 119.997, 5.9, -5.9, true}, {Shape::Box, 119.997, 6, 6, false},
        {Shape::Ball, 40, 11.9, 0, true},       {Shape::Ball, 40, 0, 12, false},
        {Shape::Ball, 119.997, 51.99, 0, true}, {Shape::Ball, 119.997, 51.9985, 0, false},
        {Shape::Triangle, 40, 0, 0, false},     {Shape::Triangle, 119.997, 1, 1, false},
    };
    for (const CrushCase& c : cases) {
        SCOPED_TRACE(std::string(shapeName(c.shape)) + " " + std::to_string(c.size) + " at " + std::to_string(c.dx) +
                     "," + std::to_string(c.dy));
        ActorActiveObject* a = makeActive(c.shape, {150, 150}, {c.size, c.size});
        // The offsets in the cases count from the costume's position, so it has to be at the
        // centre right after creation, before any frame has run.
        ASSERT_EQ(a->costume->x, 150);
        ASSERT_EQ(a->costume->y, 150);
        // The point is passed in metres although the cases are in pixels: an offset of 5.9 becomes
        // 155.9 / 30.
        a->collidePowerCheck({(150 + c.dx) / 30, (150 + c.dy) / 30});
        EXPECT_EQ(a->badInfluenceTime > 0, c.succeeds);
    }
}

TEST_F(ActiveObjectTest, TwentySecondSuccessfulCrushTestKills) {
    for (Shape shape : {Shape::Box, Shape::Ball}) {
        SCOPED_TRACE(shapeName(shape));
        ActorActiveObject* a = makeActive(shape, {150, 150}, {40, 40});
        // The ball runs after the box and must leave no such lines, so those of the box have to be
        // gone first.
        trace->clear();
        for (int i = 1; i <= 21; ++i) {
            a->collidePowerCheck({150.0 / 30, 150.0 / 30});
            // 50 pixels off centre, outside the 6 of the box and the 12 of the ball. A miss
            // neither adds to the count nor starts it again.
            a->collidePowerCheck({200.0 / 30, 150.0 / 30});  // misses in between change nothing
        }
        EXPECT_FALSE(a->isDying);
        EXPECT_NE(a->body, nullptr);
        // The twenty-second hit. Its offsets of 1 and 2 pixels are the ones that appear in the
        // traced line below.
        a->collidePowerCheck({151.0 / 30, 152.0 / 30});
        EXPECT_TRUE(a->isDying);
        EXPECT_EQ(a->body, nullptr);
        EXPECT_EQ(a->badInfluenceTime, 0);
        EXPECT_EQ(trace->contains("eraser work1"), shape == Shape::Box);
        if (shape == Shape::Box) {
            EXPECT_TRUE(trace->contains("eraser work2 151 152"));
            EXPECT_TRUE(trace->contains("eraser work 1 14 2 14"));
        }
    }
}

TEST_F(ActiveObjectTest, OneDeathPerActiveObjectAndTheKillCounterStopsAtThirty) {
    Defs::achievementKill30 = 28;
    // Starting from 28, three deaths give 29, 30 and again 30.
    for (int expected : {29, 30, 30}) {
        ActorActiveObject* a = makeActive(Shape::Ball, {150, 150}, {40, 40});
        // Kept because death sets the actor's body to null. The pointer only serves to ask the
        // queue about it.
        b2Body* old = a->body;
        clearSounds();
        a->eraserCollide();
        a->eraserCollide();  // a second contact of the same step
        EXPECT_EQ(played("snd_ball_fall"), 1);
        EXPECT_EQ(Defs::achievementKill30, expected);
        EXPECT_EQ(Config::getInt(ConfigKeys::achievementKill30, int64_t{0}), expected) << "stored at every death";
        EXPECT_TRUE(a->isDying);
        EXPECT_EQ(a->body, nullptr);
        EXPECT_TRUE(manager->isBodyQueued(old)) << "destroyed after the step, not at once";
        EXPECT_EQ(a->resizeAdd(13.333, 13.333), nullptr) << "a dying object does not grow";
        EXPECT_TRUE(a->costumeContainer()->contains(a->faceDying.get()));
        EXPECT_FALSE(a->costumeContainer()->contains(a->faceCostume.get()));
    }
}

TEST_F(ActiveObjectTest, DeathFlightEndsOffScreenHidden) {
    ActorActiveObject* a = makeActive(Shape::Box, {320, 200}, {40, 40});
    a->eraserCollide();
    // Screen y grows downwards, so a negative speed throws the object up before it falls out of
    // view.
    EXPECT_LT(a->sprSpdY, -5);
    EXPECT_GE(a->sprSpdY, -6);
    int frames = 0;
    // Full frames are needed, not bare updates, because the queued body is removed in the
    // registry's part of the frame.
    while (a->isDying && frames < 200) {
        frame();
        ++frames;
    }
    EXPECT_FALSE(a->isDying);
    EXPECT_GT(frames, 10);
    EXPECT_FALSE(a->visible);
    EXPECT_EQ(a->costume->parent(), nullptr);
    EXPECT_EQ(a->faceDying->parent(), nullptr);
    EXPECT_EQ(world->GetBodyCount(), 1) << "only the fixed ground body is left";
}

TEST_F(ActiveObjectTest, OutOfAreaObjectDoesNotDieOnAnEraser) {
    ActorActiveObject* ball = makeActive(Shape::Ball, {-200, 300}, {40, 40});
    frame(2);  // placed, then found out of area by the left edge
    ASSERT_TRUE(ball->isOutOfArea);
    EXPECT_FALSE(ball->visible);
    EXPECT_FALSE(ball->body->IsAwake());
    // A hidden eraser (never out of area itself) falls onto the sleeping ball.
    makeEraserBox({-200, 240}, {30, 30}, true);
    clearSounds();
    frame(20);
    // Proves that the contact took place; without it, a ball that stays alive would show nothing.
    EXPECT_GT(played("snd_hitLava"), 0) << "the eraser touched the ball";
    EXPECT_FALSE(ball->isDying);
    EXPECT_NE(ball->body, nullptr);
    EXPECT_EQ(played("snd_ball_fall"), 0);
}

TEST_F(ActiveObjectTest, HitSoundFollowsTheGivenBodysSpeed) {
    ActorActiveObject* a = makeActive(Shape::Box, {150, 150}, {40, 40});
    a->wakeUp(true);
    a->body->SetLinearVelocity(b2Vec2(0, 0.3f));
    a->groundCollide(a->body);
    EXPECT_EQ(played("snd_hitObject"), 0) << "0.3 m/s is below the threshold";
    // The speed is the length of the vector: the root of 1.44 + 2.56 is 2 m/s, and the volume
    // expected below is 2 / 3.5, about 0.57.
    a->body->SetLinearVelocity(b2Vec2(1.2f, 1.6f));
    a->groundCollide(a->body);
    a->groundCollide(a->body);
    EXPECT_EQ(played("snd_hitObject"), 1) << "at most one hit sound at a time";
    ASSERT_NE(a->chanelHit, nullptr);
    EXPECT_NEAR(a->chanelHit->volume(), 2.0 / 3.5, 1e-6);
    // Stopped from outside (the app was deactivated): the slot is free for the next hit.
    host::Audio::stopAll();
    // The body still moves at 2 m/s, so only the freed channel decides whether this hit is heard.
    a->groundCollide(a->body);
    EXPECT_EQ(played("snd_hitObject"), 2);
    EXPECT_TRUE(a->chanelHit && a->chanelHit->isPlaying());
}

TEST_F(ActiveObjectTest, RestoringTheInitialPlacementUndoesGrowthAndDeath) {
    ActorActiveObject* a = makeActive(Shape::Ball, {150, 150}, {40, 40});
    a->resizeAdd(13.333, 13.333);
    // 8 m is 240 pixels, far from the starting 150, and the angle is changed as well, so the
    // checks below pass only if both were really restored.
    a->body->SetTransform(b2Vec2(8, 2), 1);
    a->loadInitParams();
    EXPECT_EQ(a->currentParams->size.x, 40);
    // Measured on the fixture, not just the parameters, so the body itself must be back at 40
    // after its growth to 53.333.
    EXPECT_NEAR(fixtureSize(a->body).x, 40, 1e-3);
    EXPECT_NEAR(a->body->GetPosition().x * 30, 150, 1e-3);
    EXPECT_EQ(a->body->GetAngle(), 0);
    EXPECT_NEAR(a->costume->x, 150, 1e-3);
    EXPECT_TRUE(a->visible);
}

}  // namespace
