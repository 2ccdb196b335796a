/*
 * Turns Box2D contact callbacks into game events. BeginContact sends an active object's touch to
 * the eraser or ground handling, and together with EndContact keeps the game's finish count
 * balanced with +1 and -1. PostSolve averages the contact points and hands them to the active
 * object, which decides whether it is crushed. Either body of a contact may be the active one, so
 * the rules are tried both ways round.
 */
#include "game/actors/CContactListener.h"

#include "engine/Actor.h"
#include "engine/Defs.h"
#include "game/Game.h"
#include "game/actors/ActorActiveObject.h"
#include "game/actors/ActorEraser.h"
#include "game/actors/ActorFinish.h"
#include "host/display.h"

namespace {
struct Pair {
    b2Body* bodyA;
    b2Body* bodyB;
    Actor* a;
    Actor* b;
};

Pair pairOf(b2Contact* contact) {
    b2Body* ba = contact->GetFixtureA()->GetBody();
    b2Body* bb = contact->GetFixtureB()->GetBody();
    return {ba, bb, Actor::fromBody(ba), Actor::fromBody(bb)};
}

// The kinds the rules tell apart, by the kind each of those actors sets when it is made.
ActorActiveObject* activeObject(Actor* actor) {
    // The kind tag is what makes the static_cast valid: an actor of another class carrying this
    // tag would be misread.
    return actor != nullptr && actor->contactKind == Actor::ContactKind::ActiveObject
               ? static_cast<ActorActiveObject*>(actor)
               : nullptr;
}
ActorEraser* eraser(Actor* actor) {
    return actor != nullptr && actor->contactKind == Actor::ContactKind::Eraser ? static_cast<ActorEraser*>(actor)
                                                                                 : nullptr;
}
bool isFinish(Actor* actor) { return actor != nullptr && actor->contactKind == Actor::ContactKind::Finish; }

// The contact's world points: a fresh record of two (0, 0) points, of which the engine fills as many as the
// contact has.
b2WorldManifold worldPoints(b2Contact* contact) {
    b2WorldManifold wm;
    for (b2Vec2& p : wm.points) p.SetZero();
    wm.normal.SetZero();
    contact->GetWorldManifold(&wm);
    return wm;
}

bool touchesFinish(const Pair& p) {
    return (activeObject(p.a) != nullptr && isFinish(p.b)) || (activeObject(p.b) != nullptr && isFinish(p.a));
}
}  // namespace

void CContactListener::finishCollide(int32_t delta) {
    if (Defs::game != nullptr) Defs::game->finishCollide(delta);
}

// Box2D calls this while the world is locked during a step, so the handlers reached from here must
// not create or destroy bodies directly.
void CContactListener::BeginContact(b2Contact* contact) {
    const Pair p = pairOf(contact);
    // Sensor contacts have no manifold points, so for the finish strip this stays (0, 0).
    const b2Vec2 point = worldPoints(contact).points[0];
    ActorActiveObject* activeA = activeObject(p.a);
    ActorActiveObject* activeB = activeObject(p.b);
    // Erasers are tested first because they are also non-null actors and would otherwise be
    // treated as ground.
    if (activeA != nullptr && eraser(p.b) != nullptr) {
        activeA->eraserCollide();
        eraser(p.b)->objectCollide(p.bodyA, point);
    } else if (activeB != nullptr && eraser(p.a) != nullptr) {
        activeB->eraserCollide();
        eraser(p.a)->objectCollide(p.bodyB, point);
    } else if (activeA != nullptr && p.b != nullptr) {
        activeA->groundCollide(p.bodyA);
    } else if (activeB != nullptr && p.a != nullptr) {
        activeB->groundCollide(p.bodyB);
    }
    // Kept outside the chain above, as the finish strip also counts as ground there. Box2D reports
    // contacts per fixture pair, so one body with several fixtures can add more than 1.
    if (touchesFinish(p)) finishCollide(+1);
}

void CContactListener::EndContact(b2Contact* contact) {
    // Uses the same test as BeginContact; if the two differed, the count would drift.
    if (touchesFinish(pairOf(contact))) finishCollide(-1);
    b2ContactListener::EndContact(contact);
}

void CContactListener::PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) {
    b2ContactListener::PostSolve(contact, impulse);
    const Pair p = pairOf(contact);
    const b2WorldManifold wm = worldPoints(contact);
    double sumX = 0, sumY = 0;
    int count = 0;
    for (const b2Vec2& pt : wm.points) {
        // Unfilled slots are still (0, 0) and must not be averaged in: a lone point at (4, 6)
        // would otherwise come out as (2, 3).
        if (pt.x != 0 && pt.y != 0) {
            sumX += pt.x;
            sumY += pt.y;
            ++count;
        }
    }
    // Also keeps the division below from dividing by zero.
    if (count == 0) return;
    // Still in metres: (4, 6) and (6, 6) give (5, 6).
    const host::Point avg{sumX / count, sumY / count};
    if (avg.x == 0 && avg.y == 0) return;
    ActorActiveObject* activeA = activeObject(p.a);
    ActorActiveObject* activeB = activeObject(p.b);
    if (activeA != nullptr && p.b != nullptr) activeA->collidePowerCheck(avg);
    else if (activeB != nullptr && p.a != nullptr) activeB->collidePowerCheck(avg);
}
