/*
 * Gives each test a fresh Box2D world, actor registry and three layers, and publishes them through
 * the globals that the engine code reads. The world is set before the registry and layers are
 * made, and teardown clears each global before freeing the object behind it. The box actor here
 * builds its picture and body in one construct() call, after which the tests can move, resize or
 * remove it.
 */
#pragma once
// A physics world set up as at start-up, the actor registry and the world layers, with the trace captured.
#include <gtest/gtest.h>

#include <memory>

#include "engine/Actor.h"
#include "engine/CActorManager.h"
#include "engine/Defs.h"
#include "engine/physics/BodyUtils.h"
#include "engine/physics/PhysVals.h"
#include "host/display.h"
#include "host/trace.h"

class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        world = std::make_unique<b2World>(PhysVals::gravity);
        world->SetAllowSleeping(true);
        world->SetContinuousPhysics(true);
        PhysVals::setWorld(world.get());
        manager = std::make_unique<CActorManager>();
        Defs::actorManager = manager.get();
        Defs::GROUND = std::make_shared<host::Container>();
        Defs::OBJECTS = std::make_shared<host::Container>();
        Defs::SKY = std::make_shared<host::Container>();
    }
    void TearDown() override {
        Defs::actorManager = nullptr;
        manager.reset();
        PhysVals::setWorld(nullptr);
        world.reset();
        Defs::GROUND.reset();
        Defs::OBJECTS.reset();
        Defs::SKY.reset();
    }
    void step() {
        world->Step(PhysVals::timeStepPhys, 10, 10);
        world->ClearForces();
    }

    host::TraceCapture traces;
    std::unique_ptr<b2World> world;
    std::unique_ptr<CActorManager> manager;
};

// A box actor in OBJECTS: size in pixels, location in pixels.
class TestBox : public Actor {
public:
    TestBox(host::Point location, host::Point size, b2BodyType kind = b2_dynamicBody)
        : location_(location), size_(size), kind_(kind) {}
    // The layer and costume must be set before show(true), which puts the costume into that layer.
    // Two separate parameter objects are made, so later changes to currentParams leave the start
    // values in initParams alone.
    void construct() override {
        Actor::construct();
        parentFrame = Defs::OBJECTS;
        typeFigure = PhysVals::FT_RECTANGLE;
        initParams = std::make_shared<ActorParams>(location_, size_, 0);
        currentParams = std::make_shared<ActorParams>(location_, size_, 0);
        auto shape = std::make_shared<host::Shape>();
        shape->graphics().beginFill(0xFF0000);
        // Drawn around the origin, so the costume's position is the centre of the box, as the
        // body's is.
        shape->graphics().drawRect(-size_.x / 2, -size_.y / 2, size_.x, size_.y);
        shape->graphics().endFill();
        costume = shape;
        spriteWidth = static_cast<int32_t>(size_.x);
        spriteHeight = static_cast<int32_t>(size_.y);
        createBody();
        show(true);
        init();
    }
    // Pixels become metres at 30 to 1: a 30 pixel box at x 90 gets a 1 metre body at 3.
    void createBody() override {
        Actor::createBody();
        body = BodyUtils::newBodyRectangle(
            b2Vec2(static_cast<float>(location_.x / 30), static_cast<float>(location_.y / 30)),
            b2Vec2(static_cast<float>(size_.x / 30), static_cast<float>(size_.y / 30)), 0, kind_, false, false,
            kind_ == b2_dynamicBody ? 1 : 0, 0.5, 0.4, 1, 0);
        attachBody(body);
    }
    void updateMylook() override {
        renderBody();
        Actor::updateMylook();
    }
    // The old body is destroyed at once and its joints go with it. Pointers to it are dead
    // afterwards, so callers must use the returned body. initParams keeps the old size.
    b2Body* resize(double w, double h) override {
        size_ = {w, h};
        if (currentParams) currentParams->size = size_;
        removeBody(true);
        createBody();
        return body;
    }
    // the out-of-area test alone (protected in Actor)
    void specUpdate() { childSpecUpdate(); }
    host::Point location_, size_;
    b2BodyType kind_;
};

class OtherKind : public TestBox {
public:
    using TestBox::TestBox;
};
