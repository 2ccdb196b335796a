/*
 * Copies a joint's settings out of its definition and its anchors out of the live joint, replacing
 * body pointers with actor ids.
 */
#include "engine/JointInitParams.h"

#include "engine/Actor.h"
#include "engine/physics/PhysVals.h"

namespace {
int32_t idOf(const b2Body* body) {
    const Actor* a = Actor::fromBody(body);
    return a != nullptr ? a->id : -1;
}
}  // namespace

JointInitParams::JointInitParams(uint32_t kind, const b2JointDef& def, const b2Joint* madeJoint)
    : type(kind), body1(idOf(def.bodyA)), body2(idOf(def.bodyB)), collideConnected(def.collideConnected) {
    if (madeJoint != nullptr) anchor1 = madeJoint->GetAnchorA();
    if (kind == PhysVals::JOINT_REVOLUTE) {
        // The cast is valid only for a revolute definition; with another type the angles and
        // torque stay 0.
        if (def.type == e_revoluteJoint) {
            const auto& rd = static_cast<const b2RevoluteJointDef&>(def);
            lowerAngle = rd.lowerAngle;
            upperAngle = rd.upperAngle;
            motorTorque = rd.maxMotorTorque;
        }
    } else if (madeJoint != nullptr) {
        anchor2 = madeJoint->GetAnchorB();
    }
}

void JointInitParams::normalizeID(int32_t offset) {
    // Both ids shift by the same amount: 12 and 15 with offset 10 become 2 and 5.
    body1 -= offset;
    body2 -= offset;
}
