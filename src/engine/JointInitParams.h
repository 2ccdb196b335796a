#pragma once
// A joint recorded by the ids of the actors it joins, so it can be rebuilt after bodies were made again.
#include <box2d/box2d.h>
#include <cstdint>
#include <optional>

class JointInitParams {
public:
    // kind: a PhysVals::JOINT_ kind; def: the definition the joint was made from; madeJoint: that joint.
    JointInitParams(uint32_t kind, const b2JointDef& def, const b2Joint* madeJoint);

    uint32_t type = 0;
    int32_t body1 = -1;                  // id of the first body's actor, -1 for a body of no actor
    int32_t body2 = -1;
    b2Vec2 anchor1{0, 0};                // world metres
    std::optional<b2Vec2> anchor2;       // none for JOINT_REVOLUTE
    double motorTorque = 0;
    bool enableMotor = false;
    bool collideConnected = false;
    double lowerAngle = 0;
    double upperAngle = 0;

    void normalizeID(int32_t offset);
};
