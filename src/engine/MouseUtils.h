#pragma once
// Picking operations: two remembered target bodies, the actor jointed to both, bodies under a stage point.
#include <box2d/box2d.h>
#include <vector>

class Actor;

class MouseUtils {
public:
    b2Body* target = nullptr;
    b2Body* target2 = nullptr;

    Actor* isJoint() const;
    void setTagret(b2Body* body);
    void clearTagret();
    std::vector<b2Body*> getBodyAtMouseInCostume(double x, double y) const;
};
