#pragma once
// Every rule about bodies meeting: eraser contacts kill and splash, other contacts of an active object play
// its hit sound, overlaps of active objects with the finish line are counted for the finish timer, and the
// averaged contact points after each solve feed the active objects' crush tests.
// CEngine installs one instance on the world (world->SetContactListener).
#include <box2d/box2d.h>
#include <cstdint>

class CContactListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override;

protected:
    // An active object begins (+1) or ends (-1) an overlap with the finish line: Defs::game->finishCollide.
    virtual void finishCollide(int32_t delta);
};
