// The contact rules in a real physics world: finish-line count, eraser contacts, hit sounds and crushing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ActorWorld.h"
#include "engine/CActorManager.h"
#include "engine/Defs.h"
#include "engine/physics/PhysVals.h"
#include "game/actors/ActorActiveObject.h"
#include "game/actors/ActorEraser.h"
#include "game/actors/ActorFinish.h"
#include "game/actors/ActorGround.h"
#include "game/actors/ActorWood.h"
#include "host/display.h"

namespace {

// Checks what the contact listener does when bodies meet in a stepped Box2D world. A test places
// its pieces, wakes the active object, clears the recorded sounds and runs physics steps or whole
// frames, then reads the listener's counters, the object's dying flag and the sounds played.
// Sounds are cleared after the placing and before the stepping, so that only those of the contacts
// are counted. Places and sizes are given in pixels, while bodies work in metres at 30 pixels to
// the metre.
class ContactTest : public ActorWorld {
protected:
    // A 40-pixel ball resting on the ground with the finish line through its centre.
    ActorActiveObject* ballOnFinishLine() {
        // The ground's top is at 230 - 10 = 220, exactly the bottom of a ball of radius 20 centred
        // at 200, so the ball rests at once and its centre stays on the line. The ten frames let
        // the sensor contact begin.
        makeFinish(200);
        makeGroundBox({320, 230}, {640, 20});
        ActorActiveObject* ball = makeActive(Shape::Ball, {320, 200}, {40, 40});
        ball->wakeUp(true);
        frame(10);
        return ball;
    }
};

// The ways a body can stop touching the line: replaced by a bigger one, queued for destruction
// after a death, or removed with its actor.
enum class Leave { Grow, Die, Clear };

class FinishCountTest : public ContactTest, public ::testing::WithParamInterface<Leave> {};

TEST_P(FinishCountTest, CountGoesDownWhenTheObjectLeavesTheLine) {
    ActorActiveObject* ball = ballOnFinishLine();
    ASSERT_EQ(listener->finishCount, 1);
    switch (GetParam()) {
        case Leave::Grow:
            // Box2D ends a destroyed body's contacts during the destruction but begins those of a
            // new body only inside a step, so the count goes 1, 0, 1.
            ball->resizeAdd(13.333, 13.333);
            EXPECT_EQ(listener->finishCount, 0) << "the old body's contact ends at once";
            step();
            EXPECT_EQ(listener->finishCount, 1) << "the new body's contact begins at the next step";
            break;
        case Leave::Die:
            // The death is called directly, with no eraser in the world. A bare physics step
            // followed by a separate manager update lets the count be read between the two, while
            // the dead object's body still exists.
            ball->eraserCollide();
            step();
            EXPECT_EQ(listener->finishCount, 1) << "the queued body still overlaps the line";
            manager->update();
            EXPECT_EQ(listener->finishCount, 0) << "taken off when its body is destroyed after the frame";
            break;
        case Leave::Clear:
            // The second argument spares the finish line. The other actors go only with
            // removeMarked(), so the count is read after it: the line's own body stays, and the
            // contact must end from the ball's side.
            manager->removeAll({}, CActorManager::kindOf<ActorFinish>());
            manager->removeAllJoint();
            manager->removeMarked();
            EXPECT_EQ(listener->finishCount, 0);
            EXPECT_EQ(manager->actorsAll.size(), 1u) << "only the finish line is left";
            break;
    }
}

INSTANTIATE_TEST_SUITE_P(Leaving, FinishCountTest, ::testing::Values(Leave::Grow, Leave::Die, Leave::Clear),
                         [](const ::testing::TestParamInfo<Leave>& info) {
                             return info.param == Leave::Grow ? "grows" : info.param == Leave::Die ? "dies" : "cleared";
                         });

TEST_F(ContactTest, FinishLineCountsOnlyActiveObjectsAndStopsNothing) {
    makeFinish(200);
    // Wood and box fall 200 pixels apart, so they cross the strip without touching each other.
    // There is no ground to stop them.
    auto* wood = Actor::create<ActorWood>(Defs::GROUND, PhysVals::FT_RECTANGLE, host::Point{100, 150},
                                          host::Point{30, 30}, nullptr, nullptr, 0.0);
    wood->createStuff();
    ActorActiveObject* box = makeActive(Shape::Box, {300, 150}, {40, 40});
    box->wakeUp(true);
    frame(60);
    // Body positions are in metres, hence the factor 30. A centre below 260 is more than 60 pixels
    // past the line, so the 40-pixel box has its top edge below 240.
    EXPECT_GT(wood->body->GetPosition().y * 30, 260) << "the sensor strip stops nothing";
    EXPECT_GT(box->body->GetPosition().y * 30, 260);
    // Two bodies crossed but only one begin and one end are counted, so the wood was ignored both
    // ways.
    EXPECT_EQ(listener->finishBegins, 1);
    EXPECT_EQ(listener->finishEnds, 1);
    EXPECT_EQ(listener->finishCount, 0);
}

struct EraserCase {
    const char* name;
    bool hidden;
    Shape shape;
    const char* killSound;
};

class EraserContactTest : public ContactTest, public ::testing::WithParamInterface<EraserCase> {};

TEST_P(EraserContactTest, KillsOnceSplashesAtTheContactPointAndMakesNoHitSound) {
    const EraserCase& c = GetParam();
    makeGroundBox({320, 300}, {640, 20});
    // The eraser spans y 260 to 290 and stands on the ground's top at 290, which holds it up
    // because eraser bodies are dynamic. The object's bottom starts at 220, so it falls 40 pixels
    // before touching.
    ActorEraser* eraser = makeEraserBox({320, 275}, {120, 30}, c.hidden);
    EXPECT_EQ(eraser->costume == nullptr, c.hidden);
    ActorActiveObject* a = makeActive(c.shape, {320, 200}, {40, 40});
    a->wakeUp(true);
    clearSounds();
    int frames = 0;
    // Stops at the first frame of dying; the limit keeps a missed kill from looping forever and
    // leaves it to the assertion below.
    while (!a->isDying && frames < 60) {
        frame();
        ++frames;
    }
    ASSERT_TRUE(a->isDying);
    EXPECT_EQ(a->body, nullptr);
    // Further frames give a repeated kill the chance to show up in the counts, which must stay at
    // 1.
    frame(5);
    EXPECT_EQ(played(c.killSound), 1);
    EXPECT_EQ(Defs::achievementKill30, 1);
    // At least one, because this sound belongs to each eraser contact that begins, whereas the
    // kill happens once per object.
    EXPECT_GE(played("snd_hitLava"), 1);
    EXPECT_EQ(played("snd_hitObject"), 0) << "an eraser contact makes no hit sound";
    // The splash lies on top of the objects' layer at the first contact point: under the object, on the
    // eraser's top face.
    ASSERT_NE(eraser->splash->parent(), nullptr);
    EXPECT_EQ(eraser->splash->parent(), Defs::OBJECTS.get());
    // The eraser's top face is at 275 - 15 = 260. Across, the contact point may lie anywhere under
    // the 40-pixel object, so x may differ by its half width of 20 and one more pixel.
    EXPECT_NEAR(eraser->splash->y, 260, 3);
    EXPECT_NEAR(eraser->splash->x, 320, 21);
    EXPECT_GE(eraser->splash->rotation, 0);
    EXPECT_LE(eraser->splash->rotation, 359);
    // The angle is a whole number of degrees, whichever value from 0 to 359 was taken.
    EXPECT_EQ(eraser->splash->rotation, std::floor(eraser->splash->rotation));
}

INSTANTIATE_TEST_SUITE_P(Erasers, EraserContactTest,
                         ::testing::Values(EraserCase{"ball", false, Shape::Ball, "snd_ball_fall"},
                                           EraserCase{"triangle", false, Shape::Triangle, "snd_triangle_fall"},
                                           EraserCase{"hidden", true, Shape::Ball, "snd_ball_fall"}),
                         [](const ::testing::TestParamInfo<EraserCase>& info) { return info.param.name; });

TEST_F(ContactTest, TwoErasersInOneStepKillOnce) {
    makeGroundBox({320, 300}, {640, 20});
    // The erasers span x 281 to 319 and 321 to 359, and the box 300 to 340, so the falling box
    // lands flat with 19 pixels on each and meets both in the same step.
    makeEraserBox({300, 275}, {38, 30});
    makeEraserBox({340, 275}, {38, 30});
    ActorActiveObject* box = makeActive(Shape::Box, {320, 200}, {40, 40});
    box->wakeUp(true);
    clearSounds();
    frame(40);
    EXPECT_EQ(played("snd_hitLava"), 2) << "both erasers were touched";
    EXPECT_EQ(Defs::achievementKill30, 1);
    // Either of the two fall sounds may be played for a box, so only their sum is fixed.
    EXPECT_EQ(played("snd_grobble1_fall") + played("snd_grobble2_fall"), 1);
}

// The first step of an active object placed overlapping another piece: which rule of a beginning contact
// applies. The object's own speed sets the hit volume, whichever fixture of the pair it is (a ball is always
// fixture B against a polygon).
enum class Other { Wood, Ground, Finish, Eraser };

// One pair of bodies and what a single step must leave behind, the same for a ball and for a box.
struct BeginCase {
    const char* name;
    Other other;
    float objectSpeed;  // m/s; a moving piece moves at 3 m/s
    bool hit;
    int finishCount;
    bool dies;
};

class BeginContactTest : public ContactTest, public ::testing::WithParamInterface<BeginCase> {};

TEST_P(BeginContactTest, FirstMatchingRuleAppliesWithTheObjectsOwnBody) {
    const BeginCase& c = GetParam();
    for (Shape shape : {Shape::Ball, Shape::Box}) {
        SCOPED_TRACE(shape == Shape::Ball ? "ball" : "box");
        // Both shapes run in one world, so the first round is cleared away here. The counter is
        // reset after the removal, because destroying bodies ends their contacts and could still
        // change it.
        manager->removeAll({}, {});
        manager->removeMarked();
        listener->finishCount = 0;
        Defs::achievementKill30 = 0;
        b2Body* other = nullptr;
        switch (c.other) {
            case Other::Wood: {
                // The piece's left edge is at 330 - 15 = 315 and the object's right side at 320,
                // so they already overlap by 5 pixels and the contact begins in the first step.
                // The ground and eraser pieces are placed the same way.
                auto* wood = Actor::create<ActorWood>(Defs::GROUND, PhysVals::FT_RECTANGLE, host::Point{330, 200},
                                                      host::Point{30, 30}, nullptr, nullptr, 0.0);
                wood->createStuff();
                other = wood->body;
                break;
            }
            case Other::Ground: other = makeGroundBox({330, 200}, {30, 30})->body; break;
            case Other::Finish: other = makeFinish(200)->body; break;
            case Other::Eraser: other = makeEraserBox({330, 200}, {30, 30})->body; break;
        }
        // The piece gets a speed well above the object's, so a rule that took the wrong body's
        // speed would sound in the slow wood row.
        if (other->GetType() == b2_dynamicBody) other->SetLinearVelocity(b2Vec2(3, 0));
        ActorActiveObject* a = makeActive(shape, {300, 200}, {40, 40});
        a->wakeUp(true);
        // Box2D begins contacts before it integrates velocities, so the listener sees exactly this
        // speed, with no gravity added yet.
        a->body->SetLinearVelocity(b2Vec2(0, c.objectSpeed));
        clearSounds();
        step();
        EXPECT_EQ(played("snd_hitObject"), c.hit ? 1 : 0);
        EXPECT_EQ(a->chanelHit != nullptr, c.hit);
        EXPECT_EQ(listener->finishCount, c.finishCount);
        EXPECT_EQ(a->isDying, c.dies);
        EXPECT_EQ(played("snd_hitLava"), c.dies ? 1 : 0);
    }
}

// The ground rows put the hit threshold between 0.3 and 0.5 m/s. Entering the finish line both
// counts and sounds, while an eraser kills instead of sounding.
INSTANTIATE_TEST_SUITE_P(
    Pairs, BeginContactTest,
    ::testing::Values(BeginCase{"fastObjectOnWood", Other::Wood, 1.0f, true, 0, false},
                      BeginCase{"slowObjectHitByFastWood", Other::Wood, 0.2f, false, 0, false},
                      BeginCase{"slowObjectOnGround", Other::Ground, 0.3f, false, 0, false},
                      BeginCase{"fastObjectOnGround", Other::Ground, 0.5f, true, 0, false},
                      BeginCase{"fastObjectEntersTheFinishLine", Other::Finish, 1.0f, true, 1, false},
                      BeginCase{"eraserKillsWithoutHitSound", Other::Eraser, 1.0f, false, 0, true}),
    [](const ::testing::TestParamInfo<BeginCase>& info) { return info.param.name; });

TEST_F(ContactTest, OfTwoActiveObjectsMeetingOnlyFixtureAPlaysItsHitSound) {
    // The boxes overlap by 10 pixels, from 310 to 320, and each moves at 2 m/s, fast enough to
    // sound by itself. A single sound therefore comes from the choice of fixture and not from a
    // low speed.
    ActorActiveObject* left = makeActive(Shape::Box, {300, 200}, {40, 40});
    ActorActiveObject* right = makeActive(Shape::Box, {330, 200}, {40, 40});
    for (ActorActiveObject* a : {left, right}) a->wakeUp(true);
    left->body->SetLinearVelocity(b2Vec2(2, 0));
    right->body->SetLinearVelocity(b2Vec2(-2, 0));
    clearSounds();
    step();
    b2Contact* contact = world->GetContactList();
    ASSERT_NE(contact, nullptr);
    // Which box becomes fixture A is up to Box2D, so it is read from the contact, the only one in
    // a world of two bodies.
    auto* fixtureA = dynamic_cast<ActorActiveObject*>(Actor::fromBody(contact->GetFixtureA()->GetBody()));
    ASSERT_TRUE(fixtureA == left || fixtureA == right);
    ActorActiveObject* fixtureB = fixtureA == left ? right : left;
    EXPECT_EQ(played("snd_hitObject"), 1);
    EXPECT_NE(fixtureA->chanelHit, nullptr);
    EXPECT_EQ(fixtureB->chanelHit, nullptr);
}

class HitSoundTest : public ContactTest, public ::testing::WithParamInterface<Shape> {};

// A ball against a box: the polygon is fixture A, so the ball is B; a box against a box: either order.
TEST_P(HitSoundTest, ObjectFallingOnTheGroundPlaysItsHitSound) {
    makeGroundBox({320, 300}, {640, 20});
    ActorActiveObject* a = makeActive(GetParam(), {320, 150}, {40, 40});
    a->wakeUp(true);
    clearSounds();
    // The bottom falls from 170 to the ground's top at 290. The frames cover the fall and the time
    // after it, so coming to rest must add no second sound.
    frame(40);
    EXPECT_EQ(played("snd_hitObject"), 1);
    EXPECT_NE(a->chanelHit, nullptr);
}

INSTANTIATE_TEST_SUITE_P(Shapes, HitSoundTest, ::testing::Values(Shape::Ball, Shape::Box));

// Squeezed between two static plates whose faces lie 2 pixels from its centre, an object's contact points
// come within 11 pixels of the centre.
struct SqueezeCase {
    const char* name;
    Shape shape;
    // At 0 the object and both plates are centred on the world's y axis, and the same ball under
    // the same squeeze must survive.
    double x;  // centre, pixels
    bool dies;
};

class SqueezeTest : public ContactTest, public ::testing::WithParamInterface<SqueezeCase> {};

TEST_P(SqueezeTest, CrushingKillsBallsButNotTrianglesNorPointsOnAnAxis) {
    const SqueezeCase& c = GetParam();
    ActorActiveObject* a = makeActive(c.shape, {c.x, 150}, {40, 40});
    a->wakeUp(true);
    // The lower plate's top is at 202 - 50 = 152 and the upper one's bottom at 98 + 50 = 148, a
    // gap of 4 pixels for a 40-pixel object.
    makeGroundBox({c.x, 152 + 50}, {200, 100});
    makeGroundBox({c.x, 148 - 50}, {200, 100});
    int frames = 0;
    // Objects that must survive go through all 90 frames, so survival is tested over the whole
    // limit.
    while (!a->isDying && frames < 90) {
        frame();
        ++frames;
    }
    EXPECT_EQ(a->isDying, c.dies);
    // Every post-solve report is one crush test (continuous collision may report a contact several times
    // in one step): the 22nd success kills.
    if (c.dies) { EXPECT_GE(listener->postSolves, 22); }
}

INSTANTIATE_TEST_SUITE_P(Squeezes, SqueezeTest,
                         ::testing::Values(SqueezeCase{"ball", Shape::Ball, 300, true},
                                           SqueezeCase{"triangle", Shape::Triangle, 300, false},
                                           SqueezeCase{"ballOnTheYAxis", Shape::Ball, 0, false}),
                         [](const ::testing::TestParamInfo<SqueezeCase>& info) { return info.param.name; });

}  // namespace
