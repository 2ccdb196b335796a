#pragma once
// An elastic rope between two bodies: a damped spring force each frame, drawn as a stretched line in
// Defs::OBJECTS, snapping after three overstretched frames in a row. A new rope registers itself in
// Defs::actorManager->elasticRopes; its creator owns it (the destructor takes it out of the list and hides it).
#include <box2d/box2d.h>
#include <cstdint>
#include <memory>
#include <optional>

namespace host {
class Container;
}

class Spring {
public:
    Spring(b2Body* body1, b2Body* body2, double power, double damping, double breakFactor, double length,
           std::optional<b2Vec2> anchor1 = std::nullopt, std::optional<b2Vec2> anchor2 = std::nullopt);
    ~Spring();
    Spring(const Spring&) = delete;
    Spring& operator=(const Spring&) = delete;

    b2Body* body1 = nullptr;
    b2Body* body2 = nullptr;

private:
    double distance = 0;
    double power = 0;
    double damping = 0;

public:
    std::shared_ptr<host::Container> costume;
    double currDistance = 0;
    double maxDistance = 0;

private:
    double lengthCoeff = 1;
    bool active = false;
    bool visible = false;
    int32_t inActiveCounter = 0;
    b2Vec2 anchor1{0, 0};
    b2Vec2 anchor2{0, 0};

public:
    void activate(bool on);
    void remove();
    void update();
    void checkForDamage();

    bool isActive() const { return active; }
    bool isVisible() const { return visible; }
    double restLength() const { return distance; }

private:
    void showRope();
    void draw();
};
