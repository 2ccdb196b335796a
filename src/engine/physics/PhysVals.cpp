/*
 * Publishes one world pointer and its ground body; a locked world is refused because Box2D cannot
 * create a body during a step, and null clears both.
 */
#include "engine/physics/PhysVals.h"

#include "host/trace.h"

b2World* PhysVals::world() { return world_; }

void PhysVals::setWorld(b2World* w) {
    if (w == world_) return;
    if (w != nullptr && w->IsLocked()) {
        host::trace("error: physics world not set inside its step");
        return;
    }
    world_ = w;
    ground_ = nullptr;
    if (world_ != nullptr) {
        b2BodyDef def;  // static, at the origin, no fixtures
        ground_ = world_->CreateBody(&def);
    }
}

b2Body* PhysVals::groundBody() { return ground_; }
