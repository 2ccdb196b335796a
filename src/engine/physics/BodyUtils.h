#pragma once
// Factory of physics bodies: box, triangle, circle and polygon of convex pieces.
// Position and size in metres, piece points in pixels relative to the body's origin, angles in radians.
// Every maker returns the new body, already in PhysVals::world(); it returns none (nullptr) when there is no
// world, the world is inside its step, or the position or angle is not a finite number. A piece that the
// physics engine cannot take (welded points, more than b2_maxPolygonVertices points, no area, a zero or
// negative size, or a piece of a dynamic body that would leave it without turning inertia about its mass
// centre) is skipped with a trace line naming it; the body is made without that fixture.
#include <box2d/box2d.h>
#include <cstdint>
#include <vector>

#include "host/display.h"

struct BodyUtils {
    using Points = std::vector<host::Point>;
    using Pieces = std::vector<Points>;

    static b2Body* newBodyRectangle(b2Vec2 position, b2Vec2 size, double bodyAngle, b2BodyType bodyType,
                                    bool sensor = false, bool continuous = false, double density = 0,
                                    double friction = 0.5, double restitution = 0.5, int32_t group = 0,
                                    uint32_t category = 0);
    static b2Body* newBodyTriangle(b2Vec2 position, b2Vec2 size, double bodyAngle, b2BodyType bodyType,
                                   bool sensor = false, bool continuous = false, double density = 0,
                                   double friction = 0.5, double restitution = 0.5, int32_t group = 0,
                                   uint32_t category = 0);
    static b2Body* newBodyCircle(b2Vec2 position, b2Vec2 size, double bodyAngle, b2BodyType bodyType,
                                 bool sensor = false, bool continuous = false, double density = 0,
                                 double friction = 0.5, double restitution = 0.5, int32_t group = 0,
                                 uint32_t category = 0);
    static b2Body* newBodyPolygon(b2Vec2 position, const Pieces& pieces, double bodyAngle, b2BodyType bodyType,
                                  bool sensor = false, bool continuous = false, double density = 0,
                                  double friction = 0.5, double restitution = 0.5, int32_t group = 0,
                                  uint32_t category = 0);

    // Why the physics engine would refuse these polygon points (in metres), or nullptr when it takes them.
    // Mirrors the engine's own welding, hull and area rules.
    static const char* polygonProblem(const b2Vec2* points, int count);

private:
    struct FixtureSpec {
        bool sensor;
        double density, friction, restitution;
        int32_t group;
        uint32_t category;
    };
    static b2FixtureDef configureFixture(const b2Shape* shape, bool sensor = false, double density = 0,
                                         double friction = 0.5, double restitution = 0.5, int32_t group = 0,
                                         uint32_t category = 0);
    static b2Body* createBody(const b2FixtureDef* fixture, b2Vec2 position, double bodyAngle, b2BodyType bodyType,
                              bool continuous);
    static void createFixturesToBody(b2Body* body, const Pieces& pieces, const FixtureSpec& spec);
    static bool createFixtureToBody(b2PolygonShape& out, const Points& points, int useCount, const char* what);
};
