#pragma once
// Base of every object in the physics world: one body, one picture (costume), two placement records.
//
// Creating an actor: derive from Actor, keep the C++ constructor to plain field values, and put every step
// that calls overridable operations (createStuff, createBody, show, updateMylook, init, ...) into an
// override of construct(), calling the base class's construct() first. Then make it with
//     auto* a = Actor::create<MyActor>(args...);
// which constructs it (registering it with Defs::actorManager: id and "[ADD] actorCnt:" trace), hands its
// ownership to the registry, and then runs construct() on the complete object, so the most-derived overrides
// run. Never delete an actor yourself: mark it with CActorManager::markRemoveActor (or removeAll).
#include <box2d/box2d.h>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/ActorParams.h"

namespace host {
class DisplayObject;
class Container;
}  // namespace host

class Actor {
public:
    Actor();
    virtual ~Actor();
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    template <class T, class... Args>
    static T* create(Args&&... args) {
        std::unique_ptr<T> owned(new T(std::forward<Args>(args)...));
        T* raw = owned.get();
        if (!adoptByRegistry(std::unique_ptr<Actor>(std::move(owned)))) return nullptr;
        static_cast<Actor*>(raw)->construct();
        return raw;
    }

    // The actor whose body this is (the body's user slot), or none.
    static Actor* fromBody(const b2Body* body);

    // What the contact rules tell apart, set by the constructors of those kinds: the listener reads it on
    // every contact instead of asking the type.
    enum class ContactKind : uint8_t { Other, ActiveObject, Eraser, Finish };
    ContactKind contactKind = ContactKind::Other;

    int32_t id = 0;
    b2Body* body = nullptr;
    std::shared_ptr<host::DisplayObject> costume;
    std::shared_ptr<ActorParams> initParams;
    std::shared_ptr<ActorParams> currentParams;
    bool isStatic = false;

protected:
    bool isSelect = false;

public:
    bool isSelected = false;
    std::shared_ptr<host::Container> parentFrame;
    bool isWaitRemove = false;
    uint32_t typeFigure = 0;
    bool visible = false;
    bool isOutOfArea = false;
    int32_t spriteWidth = 0;
    int32_t spriteHeight = 0;

    // Construction steps that call overridable operations (run by create() after construction).
    virtual void construct() {}

    virtual void init();
    virtual void createStuff();
    virtual void createBody();
    virtual void stretchCostumeToBody();
    virtual void renderBody();
    virtual void updateMylook();
    virtual void update();

protected:
    virtual void childSpecUpdate();
    virtual void outOfArea();
    virtual void removeStaff();
    virtual void removeCostume();

public:
    virtual void removeBody(bool immediate = false);
    virtual void destroy();
    virtual void destroyCostume();
    virtual void destroyBody();
    virtual void wakeUp(bool awake);
    virtual void saveInitParams();
    virtual void loadInitParams();
    virtual void loadInitParamsJoint();
    virtual void resetVelocity();
    virtual void getJointsBodys(std::vector<b2Body*>& list);
    virtual void select(bool on);
    virtual void selected(bool on);
    virtual void show(bool on);
    virtual b2Body* resizeAdd(double dw, double dh);
    virtual b2Body* resize(double w, double h);
    virtual void updateInitParams();

    // Sets the body's user slot to this actor (call it whenever the actor makes a body).
    void attachBody(b2Body* b);

private:
    static bool adoptByRegistry(std::unique_ptr<Actor> actor);
};
