#pragma once
// Physics world and physics constants.
#include <box2d/box2d.h>
#include <cstdint>

struct PhysVals {
    // The one physics world (owned by its creator, CEngine). Setting a world also makes the world's fixed
    // ground body: one static body without fixtures, at the origin, that belongs to no actor.
    static b2World* world();
    static void setWorld(b2World* w);
    // The world's fixed ground body (none while no world is set).
    static b2Body* groundBody();

    static inline double boxWidth = 0;       // set by CActorManager's constructor
    static inline double boxHeight = 0;
    static inline double boxWidthHalf = 0;
    static inline double boxHeightHalf = 0;
    static inline bool worldActive = false;
    static constexpr double timeStepPhys = 1.0 / 30.0;
    static constexpr int32_t ratioValue = 30;
    static constexpr double ratio = 1.0 / ratioValue;
    static inline const b2Vec2 gravity{0.0f, 10.0f};
    static constexpr uint32_t FT_RECTANGLE = 1;
    static constexpr uint32_t FT_CIRCLE = 2;
    static constexpr uint32_t FT_TRIANGLE = 4;
    static constexpr uint32_t FT_POLYGON = 8;
    static constexpr uint32_t JOINT_REVOLUTE = 1;
    static constexpr uint32_t JOINT_REVOLUTE_LIMITED = 2;
    static constexpr uint32_t JOINT_DISTANCE = 4;
    static constexpr uint32_t JOINT_PRISMATIC = 8;
    static inline int32_t elementSize = 90;
    static inline int32_t elementRadius = 45;
    static inline int32_t elementDensity = 1;
    static inline double eraserDensity = 0.7;
    static inline double woodDensity = 0.7;
    static inline double ropeStartDistance = 1;

private:
    static inline b2World* world_ = nullptr;
    static inline b2Body* ground_ = nullptr;
};
