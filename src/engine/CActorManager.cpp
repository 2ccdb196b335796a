/*
 * Registers actors, owns those made through create(), and handles the joints and point lookups
 * that work on their bodies. Removal is deferred: actors and bodies are first marked or queued,
 * and update() carries this out after the actors, ropes and mouse joint have had their turn.
 * Removed actors are destroyed first but stay in memory until the queued bodies are gone, because
 * a body's user slot may still name them. Operations that would change the world check its lock,
 * and then trace and skip or postpone the work.
 */
#include "engine/CActorManager.h"

#include <algorithm>
#include <cmath>

#include "engine/Actor.h"
#include "engine/CInputMouse.h"
#include "engine/Defs.h"
#include "engine/JointInitParams.h"
#include "engine/Spring.h"
#include "engine/physics/PhysVals.h"
#include "host/display.h"
#include "host/trace.h"

namespace {

// Having no world counts as unlocked, so callers that need one must check for it themselves.
bool worldLocked() {
    b2World* w = PhysVals::world();
    return w != nullptr && w->IsLocked();
}

}  // namespace

CActorManager::CActorManager() {
    // The screen size in world units: a width of 600 pixels at a ratio of 30 gives a box width of
    // 20 and a half width of 10. Defs::scrWidth and Defs::scrHeight must be set before the manager
    // is made.
    PhysVals::boxWidth = Defs::scrWidth / PhysVals::ratioValue;
    PhysVals::boxHeight = Defs::scrHeight / PhysVals::ratioValue;
    PhysVals::boxWidthHalf = PhysVals::boxWidth / 2;
    PhysVals::boxHeightHalf = PhysVals::boxHeight / 2;
}

CActorManager::~CActorManager() {
    // The world outlives nothing here: leave bodies to the world's owner, but make sure no body still refers
    // to an actor that is about to be freed.
    auto forget = [](b2Body* b) {
        if (b != nullptr) b->GetUserData().pointer = 0;
    };
    for (Actor* a : actorsAll)
        if (a != nullptr) forget(a->body);
    // Queued bodies were already dropped by their actors, so the loop over actorsAll cannot reach
    // them.
    for (b2Body* b : bodysToRemove) forget(b);
}

// Runs from the Actor base constructor, when the derived part does not exist yet, so overrides
// must not be called or the final type asked for here.
void CActorManager::add(Actor* actor) {
    if (actor == nullptr) return;
    actorsAll.push_back(actor);
    actor->id = idCounter++;
    host::trace("[ADD] actorCnt:", static_cast<int64_t>(actorsAll.size()), "ID", actor->id);
}

void CActorManager::adopt(std::unique_ptr<Actor> actor) {
    if (actor) owned_.push_back(std::move(actor));
}

// Only marks: the actor stays in actorsAll and its pointer stays valid until removeActors. Marking
// twice has no effect, so it is destroyed once.
void CActorManager::markRemoveActor(Actor* actor) {
    if (actor == nullptr || isActorMarked(actor)) return;
    actorsToRemove.push_back(actor);
    actor->isWaitRemove = true;
}

bool CActorManager::isActorMarked(const Actor* actor) const {
    return std::find(actorsToRemove.begin(), actorsToRemove.end(), actor) != actorsToRemove.end();
}

void CActorManager::removeActors() {
    if (worldLocked()) {
        host::trace("error: actor removal inside the physics step deferred");
        return;
    }
    // Index loop: destroying a body reports contact ends, whose handlers may mark further actors.
    for (size_t i = 0; i < actorsToRemove.size(); ++i) {
        Actor* a = actorsToRemove[i];
        if (a == nullptr) continue;
        a->destroy();
        auto it = std::find(actorsAll.begin(), actorsAll.end(), a);
        if (it != actorsAll.end()) actorsAll.erase(it);
        host::trace("[REMOVE] actorCnt:", static_cast<int64_t>(actorsAll.size()));
        auto own = std::find_if(owned_.begin(), owned_.end(), [a](const auto& p) { return p.get() == a; });
        if (own != owned_.end()) {
            // Moved, not freed, since a queued body can still name this actor and the contact
            // handlers that run when that body is destroyed may read it. removeBodys frees it
            // afterwards.
            removed_.push_back(std::move(*own));
            owned_.erase(own);
        }
    }
    actorsToRemove = {};
    // With no actors left, ids start again from 0.
    if (actorsAll.empty()) initCounterIds();
}

void CActorManager::removeMarked() {
    // Actors go first because destroying them can queue more bodies, and because removeBodys ends
    // by freeing the removed actors. In the other order both would wait for the next pass.
    removeActors();
    removeBodys();
}

void CActorManager::removeElasticRope(Spring* rope) {
    auto it = std::find(elasticRopes.begin(), elasticRopes.end(), rope);
    if (it != elasticRopes.end()) elasticRopes.erase(it);
}

void CActorManager::update() {
    // An update may create actors, and the growing vector would invalidate iterators. With an
    // index the loop goes on and also updates the newcomers in the same pass.
    for (size_t i = 0; i < actorsAll.size(); ++i)
        if (actorsAll[i] != nullptr) actorsAll[i]->update();
    for (size_t i = 0; i < elasticRopes.size(); ++i) elasticRopes[i]->update();
    if (m_mouseJoint != nullptr)
        m_mouseJoint->SetTarget(b2Vec2(static_cast<float>(CInputMouse::cameraScrX / PhysVals::ratioValue),
                                       static_cast<float>(CInputMouse::cameraScrY / PhysVals::ratioValue)));
    removeMarked();
}

// An empty filter does not restrict anything, and exceptType wins when an actor matches both. The
// chosen actors are only marked and leave at the next removeActors.
void CActorManager::removeAll(const ActorKind& onlyType, const ActorKind& exceptType) {
    for (size_t i = 0; i < actorsAll.size(); ++i) {
        Actor* a = actorsAll[i];
        if (a == nullptr) continue;
        if (onlyType && !onlyType(a)) continue;
        if (exceptType && exceptType(a)) continue;
        markRemoveActor(a);
    }
}

void CActorManager::removeAllJoint() {
    b2World* world = PhysVals::world();
    if (world == nullptr) return;
    if (world->IsLocked()) {
        host::trace("error: joint removal inside the physics step skipped");
        return;
    }
    b2Joint* j = world->GetJointList();
    while (j != nullptr) {
        // The successor is read first because DestroyJoint frees the joint that holds the link.
        b2Joint* next = j->GetNext();
        world->DestroyJoint(j);
        j = next;
    }
    // The mouse joint was in the world's list too, so it is already freed. Joint pointers recorded
    // by actors are not cleared here; loadInitParamsJoint looks them up in the world before using
    // them.
    m_mouseJoint = nullptr;
}

// The id -1 stands for no actor. An actor waiting for removal is passed over by default and the
// search goes on, so a later one with the same id can be found. The result is also null when the
// matching actor has no body.
b2Body* CActorManager::getBodyAtID(int32_t id, bool includeWaiting) const {
    if (id == -1) return nullptr;
    for (Actor* a : actorsAll) {
        if (a == nullptr || a->id != id) continue;
        if (a->isWaitRemove && !includeWaiting) continue;
        return a->body;
    }
    return nullptr;
}

void CActorManager::initCounterIds() { idCounter = 0; }

// Continues numbering above the highest id in use: ids 0, 4 and 9 make the next one 10. An empty
// registry continues from 1.
void CActorManager::normalizeIds() {
    int32_t highest = 0;
    for (Actor* a : actorsAll)
        if (a != nullptr && a->id > highest) highest = a->id;
    idCounter = highest + 1;
}

// The duplicate check matters because a body queued twice would be destroyed twice.
void CActorManager::markRemoveBody(b2Body* body) {
    if (body == nullptr || isBodyQueued(body)) return;
    bodysToRemove.push_back(body);
}

bool CActorManager::isBodyQueued(const b2Body* body) const {
    return std::find(bodysToRemove.begin(), bodysToRemove.end(), body) != bodysToRemove.end();
}

// The entry is nulled rather than erased, so the indices stay put when a contact handler gets here
// in the middle of removeBodys.
void CActorManager::forgetQueuedBody(const b2Body* body) {
    for (auto& b : bodysToRemove)
        if (b == body) b = nullptr;
}

void CActorManager::removeBodys() {
    b2World* world = PhysVals::world();
    // Returning here also skips the clearing of removed_, so actors that queued bodies still name
    // stay in memory until a later pass.
    if (world != nullptr && world->IsLocked()) {
        host::trace("error: body removal inside the physics step deferred");
        return;
    }
    // Index loop: contact-end handlers of a destroyed body may queue further bodies.
    for (size_t i = 0; i < bodysToRemove.size(); ++i) {
        b2Body* b = bodysToRemove[i];
        if (b == nullptr || world == nullptr) continue;
        // The slot is emptied before the body is freed, so the queue does not keep its old address
        // while contact handlers run.
        bodysToRemove[i] = nullptr;
        if (m_mouseJoint != nullptr && (m_mouseJoint->GetBodyA() == b || m_mouseJoint->GetBodyB() == b))
            joingMouseDestroy();
        world->DestroyBody(b);
    }
    bodysToRemove = {};
    // Every body that could refer to a removed actor is gone now.
    removed_.clear();
}

namespace {

// Box query around a point; calls visit(fixture) until it returns false.
template <class Visit>
void queryPoint(double px, double py, Visit visit) {
    // The query compares bounding boxes, not shapes, so a reported fixture is merely near the
    // point. Visitors confirm a hit with TestPoint.
    b2World* world = PhysVals::world();
    if (world == nullptr) return;
    struct Callback : b2QueryCallback {
        Visit* v;
        bool ReportFixture(b2Fixture* f) override { return (*v)(f); }
    } cb;
    cb.v = &visit;
    const b2Vec2 p(static_cast<float>(px / PhysVals::ratioValue), static_cast<float>(py / PhysVals::ratioValue));
    b2AABB box;
    box.lowerBound = p - b2Vec2(0.001f, 0.001f);
    box.upperBound = p + b2Vec2(0.001f, 0.001f);
    world->QueryAABB(&cb, box);
}

}  // namespace

// Takes pixels and returns the first body hit in the order the query reports them, which is not
// the drawing order. Static bodies are passed over unless asked for.
b2Body* CActorManager::GetBodyAtCoord(double _x, double _y, bool includeStatic) const {
    b2Body* result = nullptr;
    const b2Vec2 p(static_cast<float>(_x / PhysVals::ratioValue), static_cast<float>(_y / PhysVals::ratioValue));
    queryPoint(_x, _y, [&](b2Fixture* f) {
        b2Body* b = f->GetBody();
        if (b->GetType() == b2_staticBody && !includeStatic) return true;
        if (f->TestPoint(p)) {
            result = b;
            return false;
        }
        return true;
    });
    return result;
}

std::vector<b2Body*> CActorManager::GetBodysAtCoord(double _x, double _y, bool includeStatic) const {
    std::vector<b2Body*> result;
    const b2Vec2 p(static_cast<float>(_x / PhysVals::ratioValue), static_cast<float>(_y / PhysVals::ratioValue));
    queryPoint(_x, _y, [&](b2Fixture* f) {
        b2Body* b = f->GetBody();
        if (b->GetType() == b2_staticBody && !includeStatic) return true;
        // A body is added once for each of its fixtures that covers the point, so it can appear
        // more than once.
        if (f->TestPoint(p)) result.push_back(b);
        return true;
    });
    return result;
}

void CActorManager::show(bool on) {
    for (size_t i = 0; i < actorsAll.size(); ++i)
        if (actorsAll[i] != nullptr) actorsAll[i]->show(on);
}

void CActorManager::setAllStartParam(const ActorKind& onlyType) {
    std::vector<Actor*> chosen;
    for (Actor* a : actorsAll)
        if (a != nullptr && (!onlyType || onlyType(a))) chosen.push_back(a);
    // Two full passes are needed: loading may resize an actor and so replace its body, and the
    // joints find their bodies by id. Rebuilding joints within the first loop could tie one to a
    // body that a later actor then replaces.
    for (Actor* a : chosen) a->loadInitParams();
    for (Actor* a : chosen) a->loadInitParamsJoint();
}

void CActorManager::joingMouse(b2Body* body) {
    // At most one mouse joint is kept. If the world is locked the old one survives this call, but
    // the lock check below then returns before its pointer could be overwritten.
    joingMouseDestroy();
    b2World* world = PhysVals::world();
    b2Body* ground = PhysVals::groundBody();
    if (world == nullptr || body == nullptr || ground == nullptr) return;
    if (world->IsLocked() || body == ground) {
        host::trace("error: mouse joint skipped");
        return;
    }
    b2MouseJointDef def;
    def.bodyA = ground;
    def.bodyB = body;
    // The joint holds the body at the point under the pointer at this moment, so the grabbed spot,
    // not the centre, follows the mouse.
    def.target.Set(static_cast<float>(CInputMouse::cameraScrX / PhysVals::ratioValue),
                   static_cast<float>(CInputMouse::cameraScrY / PhysVals::ratioValue));
    // Force and stiffness scale with mass, so light and heavy bodies follow alike: a mass of 2
    // gets a limit of 1000. The spring is tuned to 5 Hz with damping ratio 0.7; the static ground
    // has no mass, so the body's own mass is used.
    def.maxForce = 500.0f * body->GetMass();
    b2LinearStiffness(def.stiffness, def.damping, 5.0f, 0.7f, ground, body);
    // Creating a joint does not wake a body, and a sleeping one would not follow the pointer.
    body->SetAwake(true);
    m_mouseJoint = static_cast<b2MouseJoint*>(world->CreateJoint(&def));
}

void CActorManager::joingMouseDestroy() {
    if (m_mouseJoint == nullptr) return;
    b2World* world = PhysVals::world();
    if (world != nullptr && world->IsLocked()) {
        // Kept, not lost: it goes with its body, with removeAllJoint or with the next joingMouse.
        host::trace("error: mouse joint not destroyed inside the physics step");
        return;
    }
    if (world != nullptr) world->DestroyJoint(m_mouseJoint);
    m_mouseJoint = nullptr;
}

b2Joint* CActorManager::recordJoint(uint32_t kind, std::shared_ptr<b2JointDef> def, b2Joint* joint) {
    // The actor of body A keeps the record. If that body has no actor, the joint still works but
    // is not recorded, so a reset does not rebuild it.
    Actor* owner = Actor::fromBody(def->bodyA);
    if (owner != nullptr && owner->initParams) {
        // A joint record by ids goes with the definition, so a rebuild can find bodies made again.
        owner->initParams->addJointDef(def, joint);
        owner->initParams->addJointParam(std::make_shared<JointInitParams>(kind, *def, joint));
    }
    return joint;
}

namespace {

// A true result also means that a world exists, which lets the joint makers use PhysVals::world()
// without another check.
bool jointBodiesOk(b2Body* a, b2Body* b, const char* what) {
    b2World* world = PhysVals::world();
    if (world == nullptr || a == nullptr || b == nullptr) {
        host::trace("error:", what, "skipped: a body is missing");
        return false;
    }
    if (a == b) {
        host::trace("error:", what, "skipped: both ends on the same body");
        return false;
    }
    if (world->IsLocked()) {
        host::trace("error:", what, "skipped: the world is inside its step");
        return false;
    }
    return true;
}

}  // namespace

b2Joint* CActorManager::joingRevoluteToCenter(b2Body* bodyA, b2Body* bodyB) {
    if (!jointBodiesOk(bodyA, bodyB, "hinge")) return nullptr;
    auto def = std::make_shared<b2RevoluteJointDef>();
    // The hinge sits at the origin of body A. Initialize derives the local anchors and the
    // reference angle from the present placement, so both bodies must already be in position.
    def->Initialize(bodyA, bodyB, bodyA->GetPosition());
    b2Joint* j = PhysVals::world()->CreateJoint(def.get());
    return recordJoint(PhysVals::JOINT_REVOLUTE, def, j);
}

b2Joint* CActorManager::joingDist(b2Body* bodyA, b2Body* bodyB, b2Vec2 anchorA, b2Vec2 anchorB) {
    if (!jointBodiesOk(bodyA, bodyB, "distance joint")) return nullptr;
    auto def = std::make_shared<b2DistanceJointDef>();
    def->Initialize(bodyA, bodyB, anchorA, anchorB);
    // A frequency of 0 makes stiffness and damping 0 whatever the ratio, which gives a rigid rod
    // of the length Initialize measured between the anchors.
    b2LinearStiffness(def->stiffness, def->damping, 0.0f, 1.0f, bodyA, bodyB);  // damping ratio 1
    b2Joint* j = PhysVals::world()->CreateJoint(def.get());
    return recordJoint(PhysVals::JOINT_DISTANCE, def, j);
}

b2Joint* CActorManager::joingPrismatic(b2Body* bodyA, b2Body* bodyB, b2Vec2 anchorA, b2Vec2 anchorB, b2Vec2 axis) {
    if (!jointBodiesOk(bodyA, bodyB, "slider")) return nullptr;
    // Written as a negated comparison so that a NaN axis is refused along with a zero one. An axis
    // of (3, 4) passes and is normalized to (0.6, 0.8).
    if (!(axis.LengthSquared() > 0)) {
        host::trace("error: slider skipped: zero axis");
        return nullptr;
    }
    auto def = std::make_shared<b2PrismaticJointDef>();
    axis.Normalize();
    def->Initialize(bodyA, bodyB, anchorA, axis);
    // The motor speed stays at its default of 0, so the motor works as a brake that resists
    // sliding with a force of up to 0.5.
    def->enableMotor = true;
    def->maxMotorForce = 0.5f;
    b2Joint* j = PhysVals::world()->CreateJoint(def.get());
    return recordJoint(PhysVals::JOINT_PRISMATIC, def, j);
}

// The offsets are in world units, not pixels. Bodies that belong to no actor stay where they are,
// and the placement records are not changed.
void CActorManager::translateAll(double dx, double dy) {
    if (worldLocked()) {
        host::trace("error: moving every body skipped inside the physics step");
        return;
    }
    for (Actor* a : actorsAll) {
        if (a == nullptr || a->body == nullptr) continue;
        const b2Vec2 p = a->body->GetPosition();
        a->body->SetTransform(b2Vec2(p.x + static_cast<float>(dx), p.y + static_cast<float>(dy)), a->body->GetAngle());
    }
    // The costumes are moved at once instead of lagging behind their bodies.
    renderBodyAll();
}

void CActorManager::renderBodyAll() {
    for (Actor* a : actorsAll)
        if (a != nullptr) a->renderBody();
}

// Actors are tried in registry order, so where pictures overlap the earliest registered match
// wins, not the one drawn on top.
Actor* CActorManager::getActorAtCoordBySprite(double x, double y) const {
    for (Actor* a : actorsAll) {
        if (a == nullptr || !a->costume) continue;
        if (activeObjectKind && activeObjectKind(a)) {
            // active objects: the drawn shape of the picture
            if (a->costume->hitTestPoint(x, y, true)) return a;
            continue;
        }
        if (dynamic_cast<host::Clip*>(a->costume.get()) != nullptr) continue;
        // Other actors qualify only if the first child of their costume is a bitmap. The point is
        // converted to that bitmap's own coordinates and rounded, so 10.4 reads column 10.
        auto* holder = dynamic_cast<host::Container*>(a->costume.get());
        if (holder == nullptr || holder->numChildren() == 0) continue;
        auto bmp = std::dynamic_pointer_cast<host::Bitmap>(holder->getChildAt(0));
        if (!bmp || !bmp->bitmapData) continue;
        const host::Point local = bmp->globalToLocal(host::Point{x, y});
        const int px = static_cast<int>(std::lround(local.x));
        const int py = static_cast<int>(std::lround(local.y));
        // A pixel counts when its 32-bit value is not zero, so even a faint one is a hit.
        if (bmp->bitmapData->getPixel32(px, py) != 0) return a;
    }
    return nullptr;
}

// Takes the placement from currentParams without looking at the bodies; saveInitParams reads the
// bodies first and also stops their motion.
void CActorManager::updateInitParams() {
    for (Actor* a : actorsAll)
        if (a != nullptr) a->updateInitParams();
}

void CActorManager::saveInitParams() {
    for (Actor* a : actorsAll)
        if (a != nullptr) a->saveInitParams();
}

// Marking does not change actorsAll, so the loop may run over it directly. The actors leave at the
// next removeActors.
void CActorManager::deleteOutOfAreaActors() {
    for (Actor* a : actorsAll)
        if (a != nullptr && a->isOutOfArea) markRemoveActor(a);
}
