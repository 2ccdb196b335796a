/*
 * Stores an actor's placement and three parallel joint lists, in which one index stands for one
 * joint: its definition, its joint in the world and its id record. addJointDef and addJointParam
 * must therefore be called in pairs. The lists do not own the world's joints, so clearing or
 * erasing entries destroys none of them.
 */
#include "engine/ActorParams.h"

#include "engine/JointInitParams.h"

ActorParams::ActorParams(host::Point location, host::Point size, double angle, std::shared_ptr<Points> arraySpriteCoords,
                         std::shared_ptr<Pieces> arrayShapesCoords)
    : location(location),
      angle(angle),
      size(size),
      arraySpriteCoords(std::move(arraySpriteCoords)),
      arrayShapesCoords(std::move(arrayShapesCoords)) {}

void ActorParams::addLocations(const std::vector<host::Point>& points) { locations = points; }

void ActorParams::addAngles(const std::vector<double>& values) { angles = values; }

void ActorParams::addJointDef(std::shared_ptr<b2JointDef> def, b2Joint* madeJoint) {
    allJointDef.push_back(std::move(def));
    allJoint.push_back(madeJoint);
}

void ActorParams::addJointParam(std::shared_ptr<JointInitParams> record) { allJointParams.push_back(std::move(record)); }

void ActorParams::removeAllJointParam() {
    allJoint = {};
    allJointDef = {};
    allJointParams = {};
}

// Erasing the same index from the three lists keeps them aligned: after index 1 of 3 goes, the old
// index 2 is index 1 in each. An unknown joint changes nothing.
void ActorParams::removeJointDef(b2Joint* madeJoint) {
    for (size_t i = 0; i < allJoint.size(); ++i) {
        if (allJoint[i] != madeJoint) continue;
        allJoint.erase(allJoint.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < allJointDef.size()) allJointDef.erase(allJointDef.begin() + static_cast<std::ptrdiff_t>(i));
        if (i < allJointParams.size()) allJointParams.erase(allJointParams.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}
