/*
 * Simulates an elastic link by applying equal and opposite forces to two bodies, and shows it as
 * one line that is moved, turned and scaled. The constructor fixes the rest and breaking lengths,
 * and each update() measures the gap, applies the forces, checks for overstretching and redraws.
 * Deactivation stops the forces and hides the line together.
 */
#include "engine/Spring.h"

#include <cmath>

#include "engine/CActorManager.h"
#include "engine/Defs.h"
#include "engine/Utils.h"
#include "engine/physics/PhysVals.h"
#include "host/display.h"

Spring::Spring(b2Body* body1_, b2Body* body2_, double power_, double damping_, double breakFactor, double length,
               std::optional<b2Vec2> a1, std::optional<b2Vec2> a2)
    : body1(body1_), body2(body2_), power(power_), damping(damping_) {
    // The anchors serve only to measure a length when none is given; the forces act at the mass
    // centres.
    anchor1 = a1 ? *a1 : (body1 ? body1->GetWorldCenter() : b2Vec2(0, 0));
    anchor2 = a2 ? *a2 : (body2 ? body2->GetWorldCenter() : b2Vec2(0, 0));
    if (length == 0) length = b2Distance(anchor1, anchor2);
    distance = length * PhysVals::ropeStartDistance;
    currDistance = length;
    // The line is drawn at the original length but draw() measures stretch against the rest
    // length, and this factor converts between them. With length 4 and rest length 2, a gap of 6
    // gives 6 / 2 * 0.5 = 1.5, and 4 * 1.5 = 6.
    lengthCoeff = length != 0 ? distance / length : PhysVals::ropeStartDistance;
    maxDistance = length * breakFactor;
    inActiveCounter = 0;
    active = true;
    visible = true;
    costume = std::make_shared<host::Container>();
    costume->graphics().lineStyle(2, 0xFF9000, 1);
    costume->graphics().moveTo(0, 0);
    costume->graphics().lineTo(length * PhysVals::ratioValue, 0);
    if (Defs::OBJECTS) Defs::OBJECTS->addChild(costume);
    if (Defs::actorManager != nullptr) Defs::actorManager->elasticRopes.push_back(this);
    draw();
}

Spring::~Spring() {
    // The manager's list holds a raw pointer, so it has to go before the object does.
    if (Defs::actorManager != nullptr) Defs::actorManager->removeElasticRope(this);
    remove();
}

void Spring::activate(bool on) {
    if (on) showRope();
    else remove();
    active = on;
}

void Spring::showRope() {
    if (!visible && Defs::OBJECTS) Defs::OBJECTS->addChild(costume);
    if (body1 != nullptr && body2 != nullptr) currDistance = b2Distance(body1->GetPosition(), body2->GetPosition());
    draw();
    visible = true;
}

void Spring::remove() {
    if (visible && costume) {
        if (host::Container* p = costume->parent()) p->removeChild(costume.get());
    }
    visible = false;
}

void Spring::update() {
    if (!active) return;
    if (body1 != nullptr && body2 != nullptr) {
        const b2Vec2 pA = body1->GetWorldCenter();
        const b2Vec2 pB = body2->GetWorldCenter();
        const b2Vec2 d = pB - pA;
        currDistance = d.Length();
        // The rope acts unless both of its bodies sleep.
        if (currDistance > 0 && (body1->IsAwake() || body2->IsAwake())) {
            // Unit vector from body1 to body2; the test above keeps the divisor from being zero.
            const b2Vec2 u = (1.0f / static_cast<float>(currDistance)) * d;
            // Positive when stretched, pulling the bodies together, and negative when shorter than
            // the rest length, pushing them apart. With rest length 2, gap 5 and power 10, body1
            // is pulled toward body2 with 30.
            const b2Vec2 F = static_cast<float>((currDistance - distance) * power) * u;
            body1->ApplyForce(F, pA, true);
            body2->ApplyForce(-F, pB, true);
            if (damping != 0) {
                const b2Vec2 vA = body1->GetLinearVelocityFromWorldPoint(pA);
                const b2Vec2 vB = body2->GetLinearVelocityFromWorldPoint(pB);
                // Only the speed at which the bodies part or close along the rope is damped;
                // sideways motion is left alone.
                const b2Vec2 G = static_cast<float>(b2Dot(vB - vA, u) * damping) * u;
                body1->ApplyForce(G, pA, true);
                body2->ApplyForce(-G, pB, true);
            }
        }
    }
    checkForDamage();
    draw();
}

void Spring::checkForDamage() {
    if (!active) return;
    if (currDistance > maxDistance) {
        ++inActiveCounter;
        if (inActiveCounter > 2) activate(false);
    } else {
        // One frame within the limit restarts the count, so over, over, within, over leaves it at
        // 1.
        inActiveCounter = 0;
    }
}

void Spring::draw() {
    if (!costume || body1 == nullptr || body2 == nullptr) return;
    const b2Vec2 p1 = body1->GetPosition();
    const b2Vec2 p2 = body2->GetPosition();
    costume->rotation = Utils::getAngle(p1.x, p1.y, p2.x, p2.y);
    costume->x = static_cast<double>(p1.x) * PhysVals::ratioValue;
    costume->y = static_cast<double>(p1.y) * PhysVals::ratioValue;
    if (currDistance != 0 && distance != 0) {
        // The line thins as it stretches: at twice the rest length it has half its thickness.
        costume->scaleY = distance / currDistance;
        costume->scaleX = currDistance / distance * lengthCoeff;
    }
}
