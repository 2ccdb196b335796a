#include "engine/physics/PhysVals.h"

b2World* PhysVals::world() { return world_; }

void PhysVals::setWorld(b2World* w) {
    if (w == world_) return;
    world_ = w;
    ground_ = nullptr;
    if (world_ != nullptr) {
        b2BodyDef def;  // static, at the origin, no fixtures
        ground_ = world_->CreateBody(&def);
    }
}

b2Body* PhysVals::groundBody() { return ground_; }
