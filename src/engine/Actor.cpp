/*
 * Gives physics objects their shared behaviour: the body decides where an actor is, and the
 * costume and the placement records follow it. renderBody and saveInitParams multiply world units
 * by PhysVals::ratioValue to get pixels, and loadInitParams divides by it on the way back. A reset
 * takes two passes, loadInitParams to place bodies and then loadInitParamsJoint to rebuild joints
 * between them. Box2D forbids destroying, placing or joining bodies while the world is locked in
 * its step, so such work is queued or skipped there.
 */
#include "engine/Actor.h"

#include <cmath>

#include "engine/CActorManager.h"
#include "engine/Defs.h"
#include "engine/JointInitParams.h"
#include "engine/physics/PhysVals.h"
#include "host/display.h"
#include "host/trace.h"

// Registration gives the actor its id and a place in actorsAll, but not an owner; that follows in
// adoptByRegistry, once the derived constructor has finished.
Actor::Actor() {
    if (Defs::actorManager != nullptr) Defs::actorManager->add(this);
    else host::trace("error: actor made without an actor registry");
}

Actor::~Actor() = default;  // bodies are destroyed by the registry, never here

// Without a registry the pointer parameter frees the actor on return, so create() must not touch
// it after a false result.
bool Actor::adoptByRegistry(std::unique_ptr<Actor> actor) {
    if (Defs::actorManager == nullptr) return false;
    Defs::actorManager->adopt(std::move(actor));
    return true;
}

Actor* Actor::fromBody(const b2Body* b) {
    if (b == nullptr) return nullptr;
    return reinterpret_cast<Actor*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}

void Actor::attachBody(b2Body* b) {
    if (b != nullptr) b->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
}

void Actor::init() {
    if (body != nullptr) attachBody(body);
    isSelect = false;
    isSelected = false;
    updateMylook();
}

void Actor::createStuff() {}

// The base step only gets rid of an earlier body. By default that body is queued, so it can still
// be in the world while an override builds its successor.
void Actor::createBody() {
    if (body != nullptr) removeBody();
}

void Actor::stretchCostumeToBody() {
    if (!costume || !currentParams) return;
    // The mask 5 accepts a figure with bit 1 or bit 4 set, and its two axes are scaled apart:
    // size.x 60 on a sprite 80 wide gives 60 * 1.333 / 80, about 1. A circle uses size.x for both
    // axes, so it stays round. A sprite dimension of 0 leaves the scale as it was instead of
    // dividing by zero.
    if (typeFigure & 5u) {
        if (spriteWidth != 0) costume->scaleX = currentParams->size.x * 1.333 / spriteWidth;
        if (spriteHeight != 0) costume->scaleY = currentParams->size.y * 1.333 / spriteHeight;
    } else if (typeFigure == PhysVals::FT_CIRCLE) {
        if (spriteWidth != 0) {
            const double s = currentParams->size.x / spriteWidth;
            costume->scaleX = s;
            costume->scaleY = s;
        }
    }
}

void Actor::renderBody() {
    if (!costume || body == nullptr) return;
    const b2Vec2 p = body->GetPosition();
    costume->x = static_cast<double>(p.x) * PhysVals::ratioValue;
    costume->y = static_cast<double>(p.y) * PhysVals::ratioValue;
    // A Box2D angle keeps growing over full turns. fmod brings it within one turn and keeps the
    // sign, so 450 degrees becomes 90 and -450 becomes -90.
    costume->rotation = std::fmod(static_cast<double>(body->GetAngle()) * Defs::rad2deg, 360.0);
}

void Actor::updateMylook() {}

void Actor::update() {
    if (isWaitRemove) return;
    childSpecUpdate();
    updateMylook();
}

void Actor::childSpecUpdate() {
    if (!costume || body == nullptr || body->GetType() != b2_dynamicBody) return;
    // The extents are never negative, so a costume right of the left edge or above the bottom edge cannot be out:
    // those cheap tests go first and the extents (a walk over the costume's pictures) are measured only near an edge.
    const double x = costume->x, y = costume->y;
    // Leaving by the top or the right does not count. A costume 50 wide is still inside at x = -50
    // and out at x = -51.
    if ((x < 0 && x < -costume->width()) || (y > Defs::scrHeight && y > Defs::scrHeight + costume->height()))
        outOfArea();
}

void Actor::outOfArea() {
    // The flag stays set until loadInitParamsJoint clears it; meanwhile deleteOutOfAreaActors can
    // pick the actor up. Putting the body to sleep also zeroes its velocity.
    isOutOfArea = true;
    if (body != nullptr) wakeUp(false);
}

void Actor::removeStaff() {
    removeCostume();
    removeBody();
}

void Actor::removeCostume() { Actor::destroyCostume(); }

void Actor::removeBody(bool immediate) {
    if (body == nullptr) return;
    CActorManager* mgr = Defs::actorManager;
    if (mgr != nullptr) mgr->joingMouseDestroy();
    if (immediate || mgr == nullptr) {
        destroyBody();
    } else {
        // The queued body stays in the world until removeBodys runs, with its user slot still
        // naming this actor. The actor lets go of it at once, so later calls here treat it as
        // having no body.
        mgr->markRemoveBody(body);
    }
    body = nullptr;
}

void Actor::destroy() {
    destroyCostume();
    destroyBody();
    // This empties the records without destroying joints; those attached to the body already went
    // with it.
    if (initParams) initParams->removeAllJointParam();
}

void Actor::destroyCostume() {
    if (!costume) return;
    if (host::Container* p = costume->parent()) p->removeChild(costume.get());
    if (auto* bmp = dynamic_cast<host::Bitmap*>(costume.get())) {
        // Release the pixels only when this picture is their one holder: a cached bitmap shared by other
        // pictures stays intact.
        if (bmp->bitmapData && bmp->bitmapData.use_count() == 1) bmp->bitmapData->dispose();
        bmp->bitmapData.reset();
    }
    costume.reset();
}

void Actor::destroyBody() {
    if (body == nullptr) return;
    b2World* world = PhysVals::world();
    CActorManager* mgr = Defs::actorManager;
    if (world == nullptr) {
        body = nullptr;
        return;
    }
    if (world->IsLocked()) {
        // Never inside the step: leave it for the registry's body queue.
        host::trace("error: body destruction inside the physics step deferred, actor", id);
        if (mgr != nullptr) mgr->markRemoveBody(body);
        body = nullptr;
        return;
    }
    if (mgr != nullptr) {
        // Destroying a body also frees the joints attached to it, so the mouse joint has to go
        // first or m_mouseJoint would point at freed memory.
        if (mgr->m_mouseJoint != nullptr &&
            (mgr->m_mouseJoint->GetBodyA() == body || mgr->m_mouseJoint->GetBodyB() == body))
            mgr->joingMouseDestroy();
        // A body may be queued and then destroyed directly; without this, removeBodys would
        // destroy it a second time.
        mgr->forgetQueuedBody(body);
    }
    world->DestroyBody(body);
    body = nullptr;
}

void Actor::wakeUp(bool awake) {
    if (body != nullptr) body->SetAwake(awake);
}

void Actor::saveInitParams() {
    if (body == nullptr || !currentParams) return;
    currentParams->angle = body->GetAngle();
    const b2Vec2 p = body->GetPosition();
    currentParams->location.x = static_cast<double>(p.x) * PhysVals::ratioValue;
    currentParams->location.y = static_cast<double>(p.y) * PhysVals::ratioValue;
    // The values read from the body go on from currentParams to initParams, so this placement
    // becomes the one a later reset returns to.
    updateInitParams();
    resetVelocity();
}

void Actor::loadInitParams() {
    if (isWaitRemove || body == nullptr || !initParams || !currentParams) return;
    if (initParams->size.x != currentParams->size.x || initParams->size.y != currentParams->size.y)
        resize(initParams->size.x, initParams->size.y);
    // An override of resize may replace the body or fail to make one, so the pointer is checked
    // again.
    if (body == nullptr) return;
    const b2Vec2 p(static_cast<float>(initParams->location.x / PhysVals::ratioValue),
                   static_cast<float>(initParams->location.y / PhysVals::ratioValue));
    const float angle = static_cast<float>(initParams->angle);
    b2World* world = PhysVals::world();
    if (world != nullptr && world->IsLocked()) {
        host::trace("error: initial placement skipped inside the physics step, actor", id);
        return;
    }
    // The test follows the narrowing to float because a finite double can be too large for one. A
    // NaN transform would spread into collision and contact results.
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(angle)) {
        host::trace("error: initial placement skipped, not a number, actor", id);
        return;
    }
    body->SetTransform(p, angle);
}

namespace {
// Compares addresses without reading through j, because a recorded joint may already have been
// freed together with either of its bodies.
bool jointInWorld(b2World* world, const b2Joint* j) {
    for (b2Joint* k = world->GetJointList(); k != nullptr; k = k->GetNext())
        if (k == j) return true;
    return false;
}
}  // namespace

void Actor::loadInitParamsJoint() {
    b2World* world = PhysVals::world();
    if (initParams && world != nullptr) {
        if (world->IsLocked()) {
            host::trace("error: joints not rebuilt inside the physics step, actor", id);
        } else {
            // Joints of an earlier build that still exist are replaced, not doubled.
            for (b2Joint* j : initParams->allJoint)
                if (j != nullptr && jointInWorld(world, j)) {
                    CActorManager* mgr = Defs::actorManager;
                    if (mgr != nullptr && mgr->m_mouseJoint == j) mgr->m_mouseJoint = nullptr;
                    world->DestroyJoint(j);
                }
            initParams->allJoint = {};
            b2Body* ground = PhysVals::groundBody();
            for (size_t i = 0; i < initParams->allJointDef.size(); ++i) {
                const std::shared_ptr<b2JointDef>& def = initParams->allJointDef[i];
                b2Joint* made = nullptr;
                const JointInitParams* rec =
                    i < initParams->allJointParams.size() ? initParams->allJointParams[i].get() : nullptr;
                if (!def) {
                } else if (rec == nullptr) {
                    host::trace("error: joint", static_cast<int64_t>(i), "not rebuilt: no joint record, actor", id);
                } else {
                    CActorManager* mgr = Defs::actorManager;
                    // Bodies are found again by actor id, since the pointers in the definition may
                    // be stale. An id with no usable body falls back to the ground: if actor 7 is
                    // waiting for removal, a joint between 3 and 7 is rebuilt between 3 and the
                    // ground. The definition keeps that ground end in later rebuilds. If both ends
                    // fall back, the joint is refused below.
                    auto lookup = [&](int32_t recId) {
                        b2Body* b = mgr != nullptr ? mgr->getBodyAtID(recId) : nullptr;
                        return b != nullptr ? b : ground;
                    };
                    if (def->bodyA != ground) def->bodyA = lookup(rec->body1);
                    if (def->bodyB != ground) def->bodyB = lookup(rec->body2);
                    if (def->bodyA == nullptr || def->bodyB == nullptr || def->bodyA == def->bodyB) {
                        host::trace("error: joint", static_cast<int64_t>(i),
                                    "not rebuilt: its two bodies are the same, actor", id);
                    } else {
                        made = world->CreateJoint(def.get());
                    }
                }
                // A joint that could not be made still takes a null slot, which keeps allJoint in
                // step with allJointDef and allJointParams.
                initParams->allJoint.push_back(made);
            }
        }
    }
    isOutOfArea = false;
    resetVelocity();
    if (currentParams && initParams) {
        currentParams->angle = initParams->angle;
        currentParams->location = initParams->location;
    }
    updateMylook();
}

void Actor::resetVelocity() {
    if (body == nullptr) return;
    body->SetLinearVelocity(b2Vec2(0, 0));
    body->SetAngularVelocity(0);
}

void Actor::getJointsBodys(std::vector<b2Body*>& list) {}

void Actor::select(bool on) {}

void Actor::selected(bool on) {}

void Actor::show(bool on) {
    if (visible == on || !costume) return;
    if (on) {
        if (!isWaitRemove && parentFrame) parentFrame->addChild(costume);
    } else {
        if (parentFrame && parentFrame->contains(costume.get())) {
            if (host::Container* p = costume->parent()) p->removeChild(costume.get());
        }
    }
    // The flag follows the request even when an actor waiting for removal was not attached to its
    // frame.
    visible = on;
}

b2Body* Actor::resizeAdd(double dw, double dh) { return nullptr; }

// The base changes nothing, so without an override loadInitParams restores position and angle but
// not size.
b2Body* Actor::resize(double w, double h) { return nullptr; }

// Outline, pieces and recorded joints are left alone; only the placement values are copied.
void Actor::updateInitParams() {
    if (!initParams || !currentParams) return;
    initParams->angle = currentParams->angle;
    initParams->location = currentParams->location;
    initParams->size = currentParams->size;
}
