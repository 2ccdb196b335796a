#pragma once
// A real physics world with the game's actors in it: registry, layers, contact rules (with the finish count
// kept here), sound engine and a record of every sound the actors ask for.
#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ActorParams.h"
#include "engine/CActorManager.h"
#include "engine/SoundEngine.h"
#include "game/actors/CContactListener.h"
#include "host/display.h"
#include "host/trace.h"

class CActorManager;
class SoundEngine;
class ActorActiveObject;
class ActorEraser;
class ActorGround;
class ActorFinish;

// The contact rules with the finish count kept in the test instead of the level in play.
class CountingContactListener : public CContactListener {
public:
    int finishCount = 0;
    int finishBegins = 0;
    int finishEnds = 0;
    int postSolves = 0;

    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
        ++postSolves;
        CContactListener::PostSolve(contact, impulse);
    }

protected:
    void finishCollide(int32_t delta) override {
        finishCount += delta;
        (delta > 0 ? finishBegins : finishEnds) += 1;
    }
};

enum class Shape { Box, Ball, Triangle };

class ActorWorld : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // One frame as the game runs it: physics step, then the registry's update and end-of-frame removal.
    void frame(int n = 1);
    // Only the physics step.
    void step();

    ActorActiveObject* makeActive(Shape shape, host::Point location, host::Point size, double angle = 0);
    ActorGround* makeGroundBox(host::Point location, host::Point size);
    ActorEraser* makeEraserBox(host::Point location, host::Point size, bool hidden = false);
    ActorFinish* makeFinish(int32_t y);

    // Sounds asked for since the last clearSounds(), by name.
    int played(const std::string& name) const;
    std::vector<std::string> sounds;
    void clearSounds() { sounds.clear(); }

    b2World* world = nullptr;
    std::unique_ptr<b2World> worldOwned;
    std::unique_ptr<CountingContactListener> listener;
    std::unique_ptr<CActorManager> manager;
    std::unique_ptr<SoundEngine> soundEngine;
    std::unique_ptr<host::TraceCapture> trace;
};
