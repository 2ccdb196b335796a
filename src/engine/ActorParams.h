#pragma once
// Placement record of an actor: location and size in pixels, angle in radians, outline, convex pieces,
// and the joints recorded for rebuilding.
#include <box2d/box2d.h>
#include <memory>
#include <vector>

#include "host/display.h"

class JointInitParams;

class ActorParams {
public:
    using Points = std::vector<host::Point>;
    using Pieces = std::vector<Points>;

    // Location, size, angle, outline, pieces (in this order). Outline and pieces are kept by reference
    // (shared), location and size are copied.
    ActorParams(host::Point location, host::Point size, double angle = 0,
                std::shared_ptr<Points> arraySpriteCoords = nullptr,
                std::shared_ptr<Pieces> arrayShapesCoords = nullptr);

    host::Point location;
    double angle = 0;
    host::Point size;
    std::shared_ptr<Points> arraySpriteCoords;     // none by default
    std::shared_ptr<Pieces> arrayShapesCoords;     // none by default
    std::vector<std::shared_ptr<b2JointDef>> allJointDef;
    std::vector<std::shared_ptr<JointInitParams>> allJointParams;
    std::vector<b2Joint*> allJoint;
    std::vector<host::Point> locations;
    std::vector<double> angles;

    void addLocations(const std::vector<host::Point>& points);
    void addAngles(const std::vector<double>& values);
    void addJointDef(std::shared_ptr<b2JointDef> def, b2Joint* madeJoint);
    void addJointParam(std::shared_ptr<JointInitParams> record);
    void removeAllJointParam();
    void removeJointDef(b2Joint* madeJoint);
};
