#pragma once
// The one registry of actors (Defs::actorManager): registration order, ids, the frame update, the removal
// protocol, lookups by id and by point, ropes, the mouse joint, joint makers and the restart facility.
//
// Removal protocol: markRemoveActor / removeAll mark actors (isWaitRemove), Actor::removeBody queues bodies
// (markRemoveBody); both are safe at any time, also inside physics callbacks. Destruction happens only in
// removeMarked (end of update(), and the level clear): marked actors first (Actor::destroy, out of actorsAll),
// then the queued bodies. The C++ objects of removed actors are kept alive until the queued bodies have been
// destroyed too, so the contact-end callbacks that destroying a body reports always see a live actor.
// Nothing is destroyed while the world is inside its step (traced and left for the next safe point).
#include <box2d/box2d.h>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Actor;
class Spring;

class CActorManager {
public:
    // A kind test for removeAll / setAllStartParam; an empty one means "no kind given".
    using ActorKind = std::function<bool(const Actor*)>;
    template <class T>
    static ActorKind kindOf() {
        return [](const Actor* a) { return dynamic_cast<const T*>(a) != nullptr; };
    }

    CActorManager();
    ~CActorManager();
    CActorManager(const CActorManager&) = delete;
    CActorManager& operator=(const CActorManager&) = delete;

    std::vector<Actor*> actorsAll;           // registration order

private:
    std::vector<Actor*> actorsToRemove;
    std::vector<b2Body*> bodysToRemove;

public:
    int32_t idCounter = 0;
    b2MouseJoint* m_mouseJoint = nullptr;
    std::vector<Spring*> elasticRopes;
    // Which actors getActorAtCoordBySprite treats as active objects (set by the game, e.g.
    // kindOf<ActorActiveObject>()); empty: none.
    ActorKind activeObjectKind;

    void add(Actor* actor);
    void markRemoveActor(Actor* actor);
    void removeActors();
    void removeMarked();
    void removeElasticRope(Spring* rope);
    void update();
    void removeAll(const ActorKind& onlyType = {}, const ActorKind& exceptType = {});
    void removeAllJoint();
    b2Body* getBodyAtID(int32_t id, bool includeWaiting = false) const;
    void initCounterIds();
    void normalizeIds();
    void markRemoveBody(b2Body* body);
    void removeBodys();
    b2Body* GetBodyAtCoord(double _x, double _y, bool includeStatic = false) const;
    void show(bool on);

    // Facilities the game flow does not call.
    void setAllStartParam(const ActorKind& onlyType = {});
    void joingMouse(b2Body* body);
    void joingMouseDestroy();
    b2Joint* joingRevoluteToCenter(b2Body* bodyA, b2Body* bodyB);
    b2Joint* joingDist(b2Body* bodyA, b2Body* bodyB, b2Vec2 anchorA, b2Vec2 anchorB);
    b2Joint* joingPrismatic(b2Body* bodyA, b2Body* bodyB, b2Vec2 anchorA, b2Vec2 anchorB, b2Vec2 axis);
    void translateAll(double dx, double dy);
    void renderBodyAll();
    std::vector<b2Body*> GetBodysAtCoord(double _x, double _y, bool includeStatic = false) const;
    Actor* getActorAtCoordBySprite(double x, double y) const;
    void updateInitParams();
    void saveInitParams();
    void deleteOutOfAreaActors();

    // Ownership (used by Actor::create) and queue inspection.
    void adopt(std::unique_ptr<Actor> actor);
    bool isBodyQueued(const b2Body* body) const;
    bool isActorMarked(const Actor* actor) const;
    // Takes a body out of the queue (a body destroyed at once by its actor must not be destroyed again).
    void forgetQueuedBody(const b2Body* body);

private:
    b2Joint* recordJoint(uint32_t kind, std::shared_ptr<b2JointDef> def, b2Joint* joint);
    std::vector<std::unique_ptr<Actor>> owned_;
    std::vector<std::unique_ptr<Actor>> removed_;   // destroyed actors kept alive until the body queue is done
};
