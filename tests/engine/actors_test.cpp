/*
 * Exercises the life of actors in the registry: creation and ids, lookup by id or point, marking,
 * removal, joints and restart. Removal has two stages, since an actor or body is first marked or
 * queued and is destroyed when removeMarked() or update() runs. Contact listeners call the same
 * methods from inside a physics step, where changes to the world must be put off or refused. Body
 * counts include one ground body that belongs to the world setup and to no actor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/JointInitParams.h"

namespace {

// Keeps the order of the trace, so callers can compare whole sequences. The search with start
// position 0 can only match at the beginning of a line.
std::vector<std::string> linesStartingWith(const host::TraceCapture& cap, const std::string& prefix) {
    std::vector<std::string> out;
    for (const auto& l : cap.lines())
        if (l.rfind(prefix, 0) == 0) out.push_back(l);
    return out;
}

// A type of its own, so that kindOf can spare it when a level is cleared. It becomes id 0 only by
// being created first in an empty registry.
class FinishLike : public TestBox {
public:
    FinishLike() : TestBox({320, 400}, {640, 10}, b2_staticBody) {}
};

}  // namespace

class ActorRegistryTest : public EngineFixture {};

TEST_F(ActorRegistryTest, IdsAndTraceLinesAcrossLevelLoads) {
    auto* finish = Actor::create<FinishLike>();
    ASSERT_NE(finish, nullptr);
    EXPECT_EQ(finish->id, 0);
    EXPECT_EQ(manager->idCounter, 1);

    // Chosen to collide: 0 repeats the finish line's id, 3 occurs twice, and -1 must not be found
    // by a lookup.
    const int32_t docIds[] = {0, 3, 3, 7, -1};
    for (int load = 0; load < 2; ++load) {
        traces.clear();
        // On the first load the counter is already 1. On the second it is 6 from the five earlier
        // boxes, and normalizing takes it back to one above the finish line's id 0, so both loads
        // print the same ids.
        manager->normalizeIds();
        EXPECT_EQ(manager->idCounter, 1) << "load " << load;
        std::vector<Actor*> level;
        for (int i = 0; i < 5; ++i) {
            Actor* a = Actor::create<TestBox>(host::Point{100.0 + 60 * i, 100}, host::Point{30, 30});
            a->id = docIds[i];  // the reader overwrites the registered id with the document's id
            level.push_back(a);
        }
        // The ids printed are those handed out at registration, 1 to 5, since the line is written
        // before the loop overwrites the id. The count starts at 2 because the finish line is
        // already registered.
        const std::vector<std::string> expectedAdd = {"[ADD] actorCnt: 2 ID 1", "[ADD] actorCnt: 3 ID 2",
                                                      "[ADD] actorCnt: 4 ID 3", "[ADD] actorCnt: 5 ID 4",
                                                      "[ADD] actorCnt: 6 ID 5"};
        EXPECT_EQ(linesStartingWith(traces, "[ADD]"), expectedAdd) << "load " << load;

        // id lookups: first match in registration order, -1 finds none, 0 finds the finish line
        EXPECT_EQ(manager->getBodyAtID(0), finish->body);
        // Boxes 1 and 2 both have id 3, and the one registered earlier is returned.
        EXPECT_EQ(manager->getBodyAtID(3), level[1]->body);
        EXPECT_EQ(manager->getBodyAtID(-1), nullptr);
        EXPECT_EQ(manager->getBodyAtID(42), nullptr);

        // level clear: every actor but the finish line
        traces.clear();
        // The empty first argument sets no restriction on kind. This call only marks the actors;
        // the [REMOVE] lines and the shrinking list come from removeMarked() below.
        manager->removeAll({}, CActorManager::kindOf<FinishLike>());
        manager->removeAllJoint();
        manager->removeMarked();
        const std::vector<std::string> expectedRemove = {"[REMOVE] actorCnt: 5", "[REMOVE] actorCnt: 4",
                                                         "[REMOVE] actorCnt: 3", "[REMOVE] actorCnt: 2",
                                                         "[REMOVE] actorCnt: 1"};
        EXPECT_EQ(linesStartingWith(traces, "[REMOVE]"), expectedRemove);
        ASSERT_EQ(manager->actorsAll.size(), 1u);
        EXPECT_EQ(manager->actorsAll[0], finish);
        EXPECT_EQ(manager->idCounter, 6) << "a removal that leaves the finish line keeps the counter";
        EXPECT_EQ(world->GetBodyCount(), 2) << "finish line and the ground body";
    }
}

// After normalizing, the counter is one above the highest id, with 0 as the lowest starting point:
// ids 4, 9 and 2 give 10, while -5 and -1 give 1, as an empty list does.
TEST_F(ActorRegistryTest, CounterRulesOfNormalizeAndEmptyingRemoval) {
    struct Case {
        const char* name;
        std::vector<int32_t> ids;
        int32_t expected;
    };
    const Case cases[] = {
        {"empty list", {}, 1},
        {"only negative ids", {-5, -1}, 1},
        {"highest plus one", {4, 9, 2}, 10},
        {"only the finish line", {0}, 1},
    };
    for (const Case& c : cases) {
        for (int32_t id : c.ids) Actor::create<TestBox>(host::Point{50, 50}, host::Point{20, 20})->id = id;
        manager->normalizeIds();
        EXPECT_EQ(manager->idCounter, c.expected) << c.name;
        // Without arguments every actor is marked. Once the list is empty the counter falls to 0,
        // not 1, so the next actor created would get id 0 again.
        manager->removeAll();
        manager->removeMarked();
        EXPECT_TRUE(manager->actorsAll.empty());
        EXPECT_EQ(manager->idCounter, 0) << c.name << ": emptying the list resets the counter";
    }
}

// Both FinishLike and OtherKind derive from TestBox, so a test for TestBox matches all three
// actors. Excluding OtherKind from that leaves the finish line and the plain box.
TEST_F(ActorRegistryTest, RemoveAllKindTests) {
    auto* f = Actor::create<FinishLike>();
    auto* a = Actor::create<TestBox>(host::Point{50, 50}, host::Point{20, 20});
    auto* o = Actor::create<OtherKind>(host::Point{90, 50}, host::Point{20, 20});
    struct Case {
        const char* name;
        CActorManager::ActorKind only, except;
        std::set<Actor*> marked;
    };
    const Case cases[] = {
        {"no kinds", {}, {}, {f, a, o}},
        {"all but the finish line", {}, CActorManager::kindOf<FinishLike>(), {a, o}},
        {"only a kind (subclasses count)", CActorManager::kindOf<OtherKind>(), {}, {o}},
        {"base kind includes subclasses", CActorManager::kindOf<TestBox>(), CActorManager::kindOf<OtherKind>(),
         {f, a}},
    };
    for (const Case& c : cases) {
        // The marks sit on the shared actors, so those of the previous case must be taken off
        // first.
        for (Actor* x : manager->actorsAll) x->isWaitRemove = false;
        CActorManager fresh;  // marks only, through a scratch registry sharing the actors
        fresh.actorsAll = manager->actorsAll;
        fresh.removeAll(c.only, c.except);
        std::set<Actor*> got;
        for (Actor* x : manager->actorsAll)
            if (x->isWaitRemove) got.insert(x);
        EXPECT_EQ(got, c.marked) << c.name;
        // Emptied before the scratch registry goes out of scope, so that it holds none of the real
        // registry's actors when it is destroyed.
        fresh.actorsAll.clear();
    }
    // The last case leaves marks behind; without this the real registry would still see those
    // actors as waiting for removal.
    for (Actor* x : manager->actorsAll) x->isWaitRemove = false;
}

TEST_F(ActorRegistryTest, IdLookupStopsAtFirstMatchAndSkipsWaitingActors) {
    auto* dead = Actor::create<TestBox>(host::Point{50, 50}, host::Point{20, 20});
    auto* alive = Actor::create<TestBox>(host::Point{150, 50}, host::Point{20, 20});
    // Both share id 5, and the one registered first then loses its body. The lookup must stop
    // there and return null rather than go on to the second actor, which still has one.
    dead->id = alive->id = 5;
    dead->removeBody(true);  // an active object that died: no body
    EXPECT_EQ(manager->getBodyAtID(5), nullptr) << "the first actor with the id wins even without a body";

    dead->id = 6;
    EXPECT_EQ(manager->getBodyAtID(5), alive->body);
    // Marking alone hides the actor from the plain lookup. Passing true includes waiting actors,
    // until removeMarked() takes the actor out of the list and neither form finds it.
    manager->markRemoveActor(alive);
    EXPECT_EQ(manager->getBodyAtID(5), nullptr);
    EXPECT_EQ(manager->getBodyAtID(5, true), alive->body);
    manager->removeMarked();
    EXPECT_EQ(manager->getBodyAtID(5, true), nullptr);
}

// The ground covers x 70 to 130 and the box 115 to 145, so x 80 hits only the ground, 125 hits
// both and 146 misses the box by one pixel.
TEST_F(ActorRegistryTest, PointLookupPassesOverStaticBodies) {
    auto* ground = Actor::create<TestBox>(host::Point{100, 100}, host::Point{60, 60}, b2_staticBody);
    auto* box = Actor::create<TestBox>(host::Point{130, 100}, host::Point{30, 30});
    // Made without an actor, which shows that the point lookup works on the bodies of the world
    // and not on the actor list. Its centre at 10 metres is pixel 300.
    b2Body* sensor = BodyUtils::newBodyRectangle({10, 10}, {1, 1}, 0, b2_dynamicBody, true, false, 1);
    struct Case {
        const char* name;
        double x, y;
        bool includeStatic;
        b2Body* expected;
    };
    const Case cases[] = {
        {"static only, passed over", 80, 100, false, nullptr},
        {"static only, included", 80, 100, true, ground->body},
        {"dynamic over static", 125, 100, false, box->body},
        {"nothing there", 400, 400, true, nullptr},
        {"sensors are not passed over", 300, 300, false, sensor},
        {"just outside the box", 146, 100, false, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(manager->GetBodyAtCoord(c.x, c.y, c.includeStatic), c.expected) << c.name;
    EXPECT_EQ(manager->GetBodysAtCoord(125, 100, true).size(), 2u);
}

// ------------------------------------------------------------------ removal protocol around a real step

namespace {

// Holds addresses of destroyed actors for comparison only; they must never be dereferenced. An
// address may be reused by a later allocation, so a test clears the set before it starts.
std::set<const Actor*> g_freed;

class TrackedBox : public TestBox {
public:
    using TestBox::TestBox;
    ~TrackedBox() override { g_freed.insert(this); }
};

// Kills the victim from inside its first contact, and counts end-of-contact reports, separately
// those whose body still points to an actor already freed.
struct DeathListener : b2ContactListener {
    CActorManager* mgr = nullptr;
    Actor* victim = nullptr;
    int begins = 0;
    int endsWithFreedActor = 0;
    int endsSeen = 0;
    // Starts as a non-null marker that is never dereferenced. A null afterwards proves that the
    // callback ran and that the body maker returned null.
    b2Body* madeInside = reinterpret_cast<b2Body*>(1);
    void BeginContact(b2Contact* c) override {
        ++begins;
        for (b2Body* b : {c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()}) {
            // Skips the other body of the pair, and also a victim already marked, so that a
            // further contact in the same step does not repeat the removal.
            if (Actor::fromBody(b) != victim || victim->isWaitRemove) continue;
            mgr->markRemoveActor(victim);
            victim->removeBody();  // deferred: queued, not destroyed inside the step
            madeInside = BodyUtils::newBodyCircle({0, 0}, {1, 1}, 0, b2_dynamicBody);
            mgr->removeMarked();   // refused inside the step
        }
    }
    // Box2D also calls this when a body is destroyed while touching another, so it runs during the
    // registry's cleanup as well as during a step. The actor is only compared by address here,
    // since it might already be gone.
    void EndContact(b2Contact* c) override {
        for (b2Body* b : {c->GetFixtureA()->GetBody(), c->GetFixtureB()->GetBody()}) {
            const Actor* a = Actor::fromBody(b);
            if (a == nullptr) continue;
            ++endsSeen;
            if (g_freed.count(a)) ++endsWithFreedActor;
        }
    }
};

}  // namespace

TEST_F(ActorRegistryTest, ActorMarkedInsideAContactIsDestroyedAfterTheStep) {
    g_freed.clear();
    Actor::create<TrackedBox>(host::Point{100, 200}, host::Point{300, 30}, b2_staticBody);
    // The victim's lower edge, 170 + 15, meets the ground's upper edge, 200 - 15, at y 185, so
    // gravity brings the contact within a few steps.
    auto* victim = Actor::create<TrackedBox>(host::Point{100, 170}, host::Point{30, 30});
    DeathListener listener;
    listener.mgr = manager.get();
    listener.victim = victim;
    world->SetContactListener(&listener);

    // The limit of 30 makes a missing contact fail the assertion below instead of looping forever.
    for (int i = 0; i < 30 && listener.begins == 0; ++i) step();
    ASSERT_GT(listener.begins, 0);
    EXPECT_EQ(listener.madeInside, nullptr) << "no body is made inside the step";
    EXPECT_TRUE(traces.contains("inside the physics step"));
    EXPECT_TRUE(victim->isWaitRemove);
    // The actor lets go of its body as soon as removal is asked for, although the body stays in
    // the world. Code that runs after a removal must therefore expect a null body.
    EXPECT_EQ(victim->body, nullptr);
    EXPECT_EQ(manager->actorsAll.size(), 2u) << "nothing destroyed inside the step";
    // the queued body is still in the world and still found by the point lookup until the registry runs
    b2Body* queued = manager->GetBodyAtCoord(100, 172);
    ASSERT_NE(queued, nullptr);
    EXPECT_TRUE(manager->isBodyQueued(queued));
    EXPECT_EQ(Actor::fromBody(queued), victim);

    traces.clear();
    // The order inside matters: destroying the queued body reports the end of its contact, and
    // that callback still reads the actor from the body. The actor may be freed only after this,
    // which the counts below check.
    manager->update();
    EXPECT_EQ(linesStartingWith(traces, "[REMOVE]"), std::vector<std::string>{"[REMOVE] actorCnt: 1"});
    EXPECT_EQ(manager->GetBodyAtCoord(100, 172), nullptr);
    // What remains is the static box and the ground body.
    EXPECT_EQ(world->GetBodyCount(), 2);
    EXPECT_GT(listener.endsSeen, 0) << "destroying the queued body reported the contact's end";
    EXPECT_EQ(listener.endsWithFreedActor, 0) << "no callback saw a freed actor";
    EXPECT_EQ(g_freed.count(victim), 1u) << "freed once the queued bodies are gone";
    // The listener is a local of this test while the world lives until teardown, so the world must
    // not keep a pointer to it.
    world->SetContactListener(nullptr);
}

TEST_F(ActorRegistryTest, QueuedBodiesWaitWhileTheRegistryDoesNotRun) {
    auto* a = Actor::create<TestBox>(host::Point{100, 100}, host::Point{30, 30});
    b2Body* b = a->body;
    // Without the argument true the body is queued even outside a step, so the world still counts
    // it.
    a->removeBody();
    a->removeBody();  // a second one does nothing
    EXPECT_EQ(world->GetBodyCount(), 2) << "the ground body and the queued body";
    EXPECT_TRUE(manager->isBodyQueued(b));
    manager->markRemoveActor(a);
    manager->markRemoveActor(a);  // twice has no further effect
    manager->removeMarked();      // destroy() finds no body; the queue destroys it once
    // Only the ground body is left. A single entry in the queue was enough, despite two removals
    // of the body and two marks of the actor.
    EXPECT_EQ(world->GetBodyCount(), 1);
    EXPECT_FALSE(manager->isBodyQueued(b));
}

TEST_F(ActorRegistryTest, DestroyAtOnceTakesTheBodyOutOfTheQueue) {
    auto* a = Actor::create<TestBox>(host::Point{100, 100}, host::Point{30, 30});
    // Unlike removeBody(), this leaves the actor's body pointer set, so the actor and the queue
    // now both refer to the same body.
    manager->markRemoveBody(a->body);  // queued by someone else, but still the actor's body
    manager->markRemoveActor(a);
    manager->removeMarked();  // must not destroy the body twice
    EXPECT_EQ(world->GetBodyCount(), 1);
}

// ------------------------------------------------------------------ actor base

TEST_F(ActorRegistryTest, RenderBodyKeepsTheSignOfTheRotationRemainder) {
    auto* a = Actor::create<TestBox>(host::Point{90, 60}, host::Point{30, 30});
    struct Case {
        double degrees;
        double expected;
    };
    // Whole turns are dropped and the sign is kept: -630 is one turn back and -270 more, so the
    // result is -270, not the equivalent 90.
    const Case cases[] = {{-630, -270}, {630, 270}, {45, 45}, {-45, -45}, {720, 0}};
    for (const Case& c : cases) {
        // The position of 3 and 2 metres is 90 and 60 pixels, so the same call also checks the
        // scale of the costume's position.
        a->body->SetTransform(b2Vec2(3, 2), static_cast<float>(c.degrees * Defs::deg2rad));
        a->renderBody();
        EXPECT_NEAR(a->costume->rotation, c.expected, 1e-4) << c.degrees;
        EXPECT_DOUBLE_EQ(a->costume->x, 90);
        EXPECT_DOUBLE_EQ(a->costume->y, 60);
    }
}

TEST_F(ActorRegistryTest, StretchCostumeUsesTheFixedFactor) {
    auto* a = Actor::create<TestBox>(host::Point{90, 60}, host::Point{90, 90});
    struct Case {
        uint32_t kind;
        host::Point size;
        double sx, sy;
    };
    // Rectangles and triangles scale each axis with the factor 1.333: 45 against the 90 pixel box
    // is 0.5, times 1.333 is 0.6665. A circle uses the first size for both axes without the
    // factor, so 999 has no effect. A polygon keeps its scale.
    const Case cases[] = {
        {PhysVals::FT_RECTANGLE, {90, 45}, 1.333, 0.6665},
        {PhysVals::FT_TRIANGLE, {45, 90}, 0.6665, 1.333},
        {PhysVals::FT_CIRCLE, {45, 999}, 0.5, 0.5},
        {PhysVals::FT_POLYGON, {10, 10}, 7, 7},
    };
    for (const Case& c : cases) {
        // No case calculates 7, so finding it afterwards means that the scale was not written.
        a->costume->scaleX = a->costume->scaleY = 7;
        a->typeFigure = c.kind;
        a->currentParams->size = c.size;
        a->stretchCostumeToBody();
        EXPECT_DOUBLE_EQ(a->costume->scaleX, c.sx) << c.kind;
        EXPECT_DOUBLE_EQ(a->costume->scaleY, c.sy) << c.kind;
    }
}

// An actor is out when x is below -30 or y above 475, that is 445 + 30; the limits themselves
// still count as inside. There is no limit to the right or above. A dynamic body that is out is
// also put to sleep.
TEST_F(ActorRegistryTest, OutOfAreaOnlyLeftAndBottomStrict) {
    auto* a = Actor::create<TestBox>(host::Point{100, 100}, host::Point{30, 30});
    auto* s = Actor::create<TestBox>(host::Point{100, 100}, host::Point{30, 30}, b2_staticBody);
    struct Case {
        const char* name;
        double x, y;
        bool out;
    };
    // costume extent 30 x 30; the test reads the costume's position from the last renderBody
    const Case cases[] = {
        {"exactly minus its width", -30, 100, false},
        {"exactly 445 plus its height", 100, 475, false},
        {"past the left edge", -30.5, 100, true},
        {"past the bottom edge", 100, 475.5, true},
        {"left of the edge by less than its width", -29.5, 100, false},
        {"below the edge by less than its height", 100, 474.5, false},
        {"past both edges", -31, 476, true},
        {"far right", 5000, 100, false},
        {"far above", 100, -5000, false},
    };
    for (const Case& c : cases) {
        for (Actor* x : {static_cast<Actor*>(a), static_cast<Actor*>(s)}) {
            // A case that ends out of the area leaves the flag set and the body asleep, so both
            // are restored before the next one.
            x->isOutOfArea = false;
            x->body->SetAwake(true);
            // Only the costume is moved. The body stays where it was, and calling renderBody()
            // before the test would overwrite these positions.
            x->costume->x = c.x;
            x->costume->y = c.y;
        }
        a->specUpdate();
        s->specUpdate();
        EXPECT_EQ(a->isOutOfArea, c.out) << c.name;
        EXPECT_EQ(a->body->IsAwake(), !c.out) << c.name;
        EXPECT_FALSE(s->isOutOfArea) << c.name << ": a static body never";
    }
}

TEST_F(ActorRegistryTest, ShowWhileWaitingForRemovalKeepsThePictureOff) {
    auto* a = Actor::create<TestBox>(host::Point{100, 100}, host::Point{30, 30});
    EXPECT_TRUE(Defs::OBJECTS->contains(a->costume.get()));
    a->show(false);
    EXPECT_FALSE(Defs::OBJECTS->contains(a->costume.get()));
    manager->markRemoveActor(a);
    // The wish to be visible is stored, but a marked actor's costume is not put back into the
    // layer. The second call checks that repeating it does not add the costume either.
    a->show(true);
    EXPECT_TRUE(a->visible);
    EXPECT_FALSE(Defs::OBJECTS->contains(a->costume.get()));
    a->show(true);
    EXPECT_FALSE(Defs::OBJECTS->contains(a->costume.get()));
}

namespace {

// The intermediate class's construction calls a hook; the most-derived override must run on a complete object.
class Middle : public TestBox {
public:
    using TestBox::TestBox;
    // The hook is called from here and not from the constructor, because a virtual call in
    // Middle's constructor would reach Middle's own version, before Leaf's members exist.
    void construct() override {
        TestBox::construct();
        loadCostume();
    }
    virtual void loadCostume() { costumeBy = "middle"; }
    std::string costumeBy;
};

class Leaf : public Middle {
public:
    Leaf() : Middle(host::Point{10, 10}, host::Point{20, 20}), face(3) {}
    // The number in the text shows that face was already initialised when the hook ran.
    void loadCostume() override { costumeBy = "leaf " + std::to_string(face); }
    int face;
};

}  // namespace

TEST_F(ActorRegistryTest, CreateRunsTheMostDerivedHooksOnACompleteObject) {
    auto* leaf = Actor::create<Leaf>();
    EXPECT_EQ(leaf->costumeBy, "leaf 3");
    EXPECT_EQ(Actor::fromBody(leaf->body), leaf);
    EXPECT_EQ(manager->actorsAll.back(), leaf);
}

// ------------------------------------------------------------------ joints and the restart facility

TEST_F(ActorRegistryTest, JointMakersRecordAndRestartRebuildsByIds) {
    auto* a = Actor::create<TestBox>(host::Point{100, 100}, host::Point{30, 30});
    auto* b = Actor::create<TestBox>(host::Point{160, 100}, host::Point{30, 30});
    // The ids must be set before the joint is made, because the record stores the two ids and not
    // pointers to the bodies.
    a->id = 11;
    b->id = 12;
    b2Joint* j = manager->joingRevoluteToCenter(a->body, b->body);
    ASSERT_NE(j, nullptr);
    // The first body's actor keeps both the live joint and its record. The record lives in
    // initParams, so it survives when the body and the joint are destroyed.
    ASSERT_EQ(a->initParams->allJoint.size(), 1u);
    ASSERT_EQ(a->initParams->allJointParams.size(), 1u);
    const JointInitParams& rec = *a->initParams->allJointParams[0];
    EXPECT_EQ(rec.type, PhysVals::JOINT_REVOLUTE);
    EXPECT_EQ(rec.body1, 11);
    EXPECT_EQ(rec.body2, 12);
    EXPECT_FALSE(rec.anchor2.has_value());
    EXPECT_NEAR(rec.anchor1.x, 100.0 / 30, 1e-5);

    // move both bodies, grow one (its body is made again and loses the joint), then restart
    a->currentParams->size = {45, 45};
    // Box2D destroys a body's joints along with the body, which is why the joint count drops to 0.
    a->resize(45, 45);
    EXPECT_EQ(world->GetJointCount(), 0);
    b->body->SetTransform(b2Vec2(9, 9), 1);
    // Puts the bodies back to their start values, so b returns from 9 metres to 160 / 30, about
    // 5.33, and then makes the joint again from the record. Ids 11 and 12 lead to the current
    // bodies, including the one made by the resize.
    manager->setAllStartParam();
    EXPECT_NEAR(b->body->GetPosition().x, 160.0 / 30, 1e-5);
    EXPECT_FLOAT_EQ(b->body->GetAngle(), 0);
    ASSERT_EQ(world->GetJointCount(), 1);
    b2Joint* rebuilt = world->GetJointList();
    EXPECT_EQ(rebuilt->GetBodyA(), a->body);
    EXPECT_EQ(rebuilt->GetBodyB(), b->body);
    // a second restart replaces the joint instead of doubling it
    manager->setAllStartParam();
    EXPECT_EQ(world->GetJointCount(), 1);
}

TEST_F(ActorRegistryTest, JointMakerGuards) {
    auto* a = Actor::create<TestBox>(host::Point{100, 100}, host::Point{30, 30});
    auto* b = Actor::create<TestBox>(host::Point{160, 100}, host::Point{30, 30});
    // Each refused call returns null: both ends on one body, a missing body, and a zero vector as
    // the last argument of the prismatic maker.
    EXPECT_EQ(manager->joingRevoluteToCenter(a->body, a->body), nullptr);
    EXPECT_TRUE(traces.contains("both ends on the same body"));
    EXPECT_EQ(manager->joingDist(a->body, nullptr, {0, 0}, {1, 1}), nullptr);
    EXPECT_EQ(manager->joingPrismatic(a->body, b->body, {0, 0}, {0, 0}, {0, 0}), nullptr);
    b2Joint* d = manager->joingDist(a->body, b->body, a->body->GetPosition(), b->body->GetPosition());
    ASSERT_NE(d, nullptr);
    // The refused calls must leave no record, so the first entry is the distance joint. It has a
    // second anchor, which the revolute record does not.
    const JointInitParams& rec = *a->initParams->allJointParams[0];
    ASSERT_TRUE(rec.anchor2.has_value());
    // Works on a copy because normalizeID() changes the record it is called on, subtracting the
    // given offset from the ids.
    JointInitParams copy = rec;
    copy.normalizeID(3);
    EXPECT_EQ(copy.body1, rec.body1 - 3);
    // a joint to the ground body records -1
    b2Joint* g = manager->joingPrismatic(a->body, PhysVals::groundBody(), {0, 0}, {0, 0}, {1, 0});
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(a->initParams->allJointParams.back()->body2, -1);
    manager->removeAllJoint();
    EXPECT_EQ(world->GetJointCount(), 0);
}

TEST_F(ActorRegistryTest, RemoveBodyDestroysTheMouseJointWhateverBodyItHolds) {
    auto* a = Actor::create<TestBox>(host::Point{100, 100}, host::Point{30, 30});
    auto* b = Actor::create<TestBox>(host::Point{200, 100}, host::Point{30, 30});
    manager->joingMouse(a->body);
    ASSERT_NE(manager->m_mouseJoint, nullptr);
    EXPECT_EQ(world->GetJointCount(), 1);
    // The joint holds a, not b, yet it goes at once, while the body of b is only queued.
    b->removeBody();
    EXPECT_EQ(manager->m_mouseJoint, nullptr);
    EXPECT_EQ(world->GetJointCount(), 0);
    // destroying the held body at once forgets the joint too (no dangling handle)
    manager->joingMouse(a->body);
    manager->markRemoveActor(a);
    manager->removeMarked();
    EXPECT_EQ(manager->m_mouseJoint, nullptr);
    // Runs once more with the held body and its joint gone, to show that the update copes with
    // that.
    manager->update();
}

// ------------------------------------------------------------------ facilities called inside the step

namespace {

// Calls, from inside a contact callback, every facility that would change the world.
struct InsideStepCaller : b2ContactListener {
    CActorManager* mgr = nullptr;
    b2World* world = nullptr;
    Actor* mover = nullptr;
    bool done = false;
    void BeginContact(b2Contact*) override {
        // Several contacts may begin during the steps, but the calls must be made only once.
        if (done) return;
        done = true;
        mgr->translateAll(5, 5);
        mgr->setAllStartParam();
        mover->removeBody();  // deferred; the mouse joint it would destroy first is kept, not lost
        // Clearing the world is accepted even inside the step; only setting one is refused. The
        // world therefore stays null until the test sets it again.
        PhysVals::setWorld(nullptr);
        PhysVals::setWorld(world);  // refused inside the step
    }
};

}  // namespace

TEST_F(ActorRegistryTest, WorldChangesInsideTheStepAreSkippedWithATrace) {
    Actor::create<TestBox>(host::Point{100, 200}, host::Point{300, 30}, b2_staticBody);
    auto* falling = Actor::create<TestBox>(host::Point{100, 170}, host::Point{30, 30});
    // Placed away from the falling pair, so that its position afterwards shows whether
    // translateAll() took effect.
    auto* held = Actor::create<TestBox>(host::Point{300, 100}, host::Point{30, 30});
    manager->joingMouse(held->body);
    ASSERT_NE(manager->m_mouseJoint, nullptr);
    falling->initParams->location = {400, 50};  // a restart would move it there

    InsideStepCaller caller;
    caller.mgr = manager.get();
    caller.world = world.get();
    caller.mover = falling;
    world->SetContactListener(&caller);
    for (int i = 0; i < 30 && !caller.done; ++i) step();
    world->SetContactListener(nullptr);
    ASSERT_TRUE(caller.done);

    struct Case {
        const char* name;
        const char* traceText;
    };
    const Case cases[] = {
        {"moving every body", "error: moving every body skipped inside the physics step"},
        {"initial placement", "error: initial placement skipped inside the physics step, actor"},
        {"joint rebuild", "error: joints not rebuilt inside the physics step, actor"},
        {"mouse joint", "error: mouse joint not destroyed inside the physics step"},
        {"world", "error: physics world not set inside its step"},
    };
    for (const Case& c : cases) EXPECT_TRUE(traces.contains(c.traceText)) << c.name;
    // It started at 300 / 30 = 10 metres and a shift of 5 would put it near 15. The limit of 11
    // leaves room for small movement during the steps.
    EXPECT_LT(held->body->GetPosition().x, 11) << "not moved by 5 metres";
    EXPECT_NE(manager->m_mouseJoint, nullptr) << "kept for the next safe point";
    EXPECT_EQ(world->GetJointCount(), 1);
    EXPECT_EQ(PhysVals::world(), nullptr);

    // after the step: the world is set again with a new ground body, the queued body goes, the joint can go
    PhysVals::setWorld(world.get());
    ASSERT_NE(PhysVals::groundBody(), nullptr);
    EXPECT_EQ(PhysVals::groundBody()->GetWorld(), world.get());
    manager->update();
    EXPECT_EQ(falling->body, nullptr);
    // The refused destruction was not queued, so the joint has to be destroyed by a new call
    // outside the step.
    manager->joingMouseDestroy();
    EXPECT_EQ(manager->m_mouseJoint, nullptr);
    EXPECT_EQ(world->GetJointCount(), 0);
}
