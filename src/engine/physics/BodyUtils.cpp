/*
 * Creates Box2D bodies with box, triangle, circle or polygon fixtures, testing the shapes first
 * because the engine asserts on degenerate ones. The single-shape makers check the size, fill a
 * fixture definition and hand it to createBody; a rejected shape still yields a body, without a
 * fixture. newBodyPolygon creates the bare body first and then adds each acceptable piece. A null
 * result means that createBody refused, so callers have to check for it.
 */
#include "engine/physics/BodyUtils.h"

#include <cfloat>
#include <cmath>
#include <string>

#include "engine/physics/PhysVals.h"
#include "host/trace.h"

namespace {

bool finite(b2Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

}  // namespace

// Repeats the engine's own preparation of a polygon and returns the reason it would fail, or null
// when it would pass. The steps have to match the engine's, or a shape passed here could still
// trip an assertion there.
const char* BodyUtils::polygonProblem(const b2Vec2* points, int count) {
    if (count < 3) return "fewer than 3 points";
    // Also protects the fixed-size arrays below, which hold no more than this many points.
    if (count > b2_maxPolygonVertices) return "more than 8 points";
    for (int i = 0; i < count; ++i)
        if (!finite(points[i])) return "a point that is not a number";
    // Welding, as the engine does it.
    b2Vec2 ps[b2_maxPolygonVertices];
    int n = 0;
    // Squared to match the squared distance: points closer than half of b2_linearSlop merge into
    // the first of them.
    const float weld = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
    for (int i = 0; i < count; ++i) {
        bool unique = true;
        for (int j = 0; j < n; ++j)
            if (b2DistanceSquared(points[i], ps[j]) < weld) {
                unique = false;
                break;
            }
        if (unique) ps[n++] = points[i];
    }
    if (n < 3) return "welded points";
    // Gift-wrapping hull, as the engine does it.
    int i0 = 0;
    float x0 = ps[0].x;
    // The rightmost point, with the smaller y on a tie, is certain to be a corner of the hull, so
    // the wrap can start and end there.
    for (int i = 1; i < n; ++i) {
        float x = ps[i].x;
        if (x > x0 || (x == x0 && ps[i].y < ps[i0].y)) {
            i0 = i;
            x0 = x;
        }
    }
    int hull[b2_maxPolygonVertices];
    int m = 0;
    int ih = i0;
    for (;;) {
        // Rounding could keep the wrap from returning to its start; this ends the loop before hull
        // overflows.
        if (m >= b2_maxPolygonVertices) return "no convex hull";
        hull[m] = ih;
        int ie = 0;
        for (int j = 1; j < n; ++j) {
            // The candidate is the current corner itself and gives no direction, so the next point
            // takes its place.
            if (ie == ih) {
                ie = j;
                continue;
            }
            b2Vec2 r = ps[ie] - ps[hull[m]];
            b2Vec2 v = ps[j] - ps[hull[m]];
            float c = b2Cross(r, v);
            // A negative cross product puts j clockwise of the candidate, so j replaces it. Once
            // all points are tried none lies outside the edge, and the corners come out
            // counter-clockwise.
            if (c < 0.0f) ie = j;
            // Of points in the same direction the farthest wins, which drops those in the middle
            // of an edge.
            if (c == 0.0f && v.LengthSquared() > r.LengthSquared()) ie = j;
        }
        ++m;
        ih = ie;
        if (ie == i0) break;
    }
    if (m < 3) return "points on one line";
    b2Vec2 vs[b2_maxPolygonVertices];
    for (int i = 0; i < m; ++i) vs[i] = ps[hull[i]];
    for (int i = 0; i < m; ++i) {
        b2Vec2 edge = vs[(i + 1) % m] - vs[i];
        // Written as a negated comparison so that NaN is rejected as well; the area test below
        // does the same.
        if (!(edge.LengthSquared() > b2_epsilon * b2_epsilon)) return "a zero-length edge";
    }
    // Area, as the engine's centroid and mass steps compute it (both from the first vertex).
    float area = 0.0f;
    b2Vec2 s = vs[0];
    for (int i = 0; i < m; ++i) {
        b2Vec2 e1 = vs[i] - s;
        b2Vec2 e2 = (i + 1 < m ? vs[i + 1] : vs[0]) - s;
        // Sums a fan of triangles from the first corner, positive for counter-clockwise order. A
        // unit square gives 0 + 0.5 + 0.5 + 0 = 1.
        area += 0.5f * b2Cross(e1, e2);
    }
    if (!(area > b2_epsilon)) return "no area";
    return nullptr;
}

b2FixtureDef BodyUtils::configureFixture(const b2Shape* shape, bool sensor, double density, double friction,
                                         double restitution, int32_t group, uint32_t category) {
    b2FixtureDef fd;
    // Only the pointer is stored, so the shape must outlive the CreateFixture call, which makes
    // its own copy.
    fd.shape = shape;
    fd.isSensor = sensor;
    fd.density = static_cast<float>(density);
    fd.friction = static_cast<float>(friction);
    fd.restitution = static_cast<float>(restitution);
    // Group and category are narrowed to 16 bits, so higher bits are lost.
    fd.filter.groupIndex = static_cast<int16>(group);
    fd.filter.categoryBits = static_cast<uint16>(category);
    // the mask keeps the engine's default (every category)
    return fd;
}

b2Body* BodyUtils::createBody(const b2FixtureDef* fixture, b2Vec2 position, double bodyAngle, b2BodyType bodyType,
                              bool continuous) {
    b2World* world = PhysVals::world();
    if (world == nullptr) {
        host::trace("error: no physics world, body skipped");
        return nullptr;
    }
    // Box2D does not allow bodies to be created during a step, for example from a contact
    // callback.
    if (world->IsLocked()) {
        host::trace("error: body skipped, the world is inside its step");
        return nullptr;
    }
    // The engine keeps the angle as a float: a huge real becomes infinite on the way in.
    if (!finite(position) || !std::isfinite(static_cast<float>(bodyAngle))) {
        host::trace("error: body skipped, position or angle is not a number");
        return nullptr;
    }
    b2BodyDef bd;
    bd.type = bodyType;
    bd.position = position;
    bd.angle = static_cast<float>(bodyAngle);
    // A bullet is also swept against other dynamic bodies, so that fast movers do not pass through
    // them.
    bd.bullet = continuous;
    b2Body* body = world->CreateBody(&bd);
    if (fixture != nullptr) body->CreateFixture(fixture);
    return body;
}

b2Body* BodyUtils::newBodyRectangle(b2Vec2 position, b2Vec2 size, double bodyAngle, b2BodyType bodyType, bool sensor,
                                    bool continuous, double density, double friction, double restitution,
                                    int32_t group, uint32_t category) {
    const float hx = size.x / 2, hy = size.y / 2;
    b2Vec2 corners[4] = {{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    // Negative sizes would still form a valid hull, so the sign is tested apart. NaN fails this
    // comparison too.
    const char* problem = (hx > 0 && hy > 0) ? polygonProblem(corners, 4) : "a zero or negative size";
    if (problem != nullptr) {
        host::trace("error: box piece skipped:", problem, "size", size.x, size.y);
        return createBody(nullptr, position, bodyAngle, bodyType, continuous);
    }
    b2PolygonShape shape;
    shape.SetAsBox(hx, hy);
    b2FixtureDef fd = configureFixture(&shape, sensor, density, friction, restitution, group, category);
    return createBody(&fd, position, bodyAngle, bodyType, continuous);
}

b2Body* BodyUtils::newBodyTriangle(b2Vec2 position, b2Vec2 size, double bodyAngle, b2BodyType bodyType, bool sensor,
                                   bool continuous, double density, double friction, double restitution,
                                   int32_t group, uint32_t category) {
    // size.x alone sets both width and height. A value of 2 gives the tip (0,-1) and a base from
    // (-1,1) to (1,1).
    const float h = size.x / 2;
    b2Vec2 pts[3] = {{0, -h}, {h, h}, {-h, h}};
    const char* problem = polygonProblem(pts, 3);
    if (problem != nullptr) {
        host::trace("error: triangle piece skipped:", problem, "size", size.x);
        return createBody(nullptr, position, bodyAngle, bodyType, continuous);
    }
    b2PolygonShape shape;
    shape.Set(pts, 3);
    b2FixtureDef fd = configureFixture(&shape, sensor, density, friction, restitution, group, category);
    return createBody(&fd, position, bodyAngle, bodyType, continuous);
}

b2Body* BodyUtils::newBodyCircle(b2Vec2 position, b2Vec2 size, double bodyAngle, b2BodyType bodyType, bool sensor,
                                 bool continuous, double density, double friction, double restitution, int32_t group,
                                 uint32_t category) {
    const float r = size.x / 2;
    // size.x is the diameter. The negated test catches NaN and the second one infinity.
    if (!(r > 0) || !std::isfinite(r)) {
        host::trace("error: circle piece skipped: a zero or negative size", size.x);
        return createBody(nullptr, position, bodyAngle, bodyType, continuous);
    }
    b2CircleShape shape;
    shape.m_radius = r;
    b2FixtureDef fd = configureFixture(&shape, sensor, density, friction, restitution, group, category);
    return createBody(&fd, position, bodyAngle, bodyType, continuous);
}

b2Body* BodyUtils::newBodyPolygon(b2Vec2 position, const Pieces& pieces, double bodyAngle, b2BodyType bodyType,
                                  bool sensor, bool continuous, double density, double friction, double restitution,
                                  int32_t group, uint32_t category) {
    b2Body* body = createBody(nullptr, position, bodyAngle, bodyType, continuous);
    // Pieces can be added only to a real body. If all of them are rejected, the body is still
    // returned without fixtures.
    if (body == nullptr) return nullptr;
    createFixturesToBody(body, pieces, FixtureSpec{sensor, density, friction, restitution, group, category});
    return body;
}

void BodyUtils::createFixturesToBody(b2Body* body, const Pieces& pieces, const FixtureSpec& spec) {
    const bool single = pieces.size() == 1;
    // Mass so far, as the engine sums it after each fixture of a dynamic body with density.
    const bool massive = body->GetType() == b2_dynamicBody && static_cast<float>(spec.density) > 0.0f;
    double mass = 0, inertia = 0, mx = 0, my = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        const Points& piece = pieces[i];
        // A lone piece uses all its points, but in a longer list each piece is taken as a
        // triangle: five points count as five alone and as the first three among others.
        const int use = single ? static_cast<int>(piece.size()) : 3;
        b2PolygonShape shape;
        std::string what = "polygon piece " + std::to_string(i);
        // On success the shape is filled and ready for the mass computation; a failure has been
        // traced already and costs only this piece.
        if (!createFixtureToBody(shape, piece, use, what.c_str())) continue;
        if (massive) {
            // The engine moves the body's inertia from its origin to its mass centre in floats and requires
            // a positive result: a tiny piece far from the origin leaves only rounding noise.
            b2MassData md;
            shape.ComputeMass(&md, static_cast<float>(spec.density));
            // md.I is measured about the body's origin, so it can be added up directly.
            // Subtracting mass times squared centre distance then gives the inertia about the
            // common mass centre.
            const double m = mass + md.mass, I = inertia + md.I;
            const double cx = (mx + md.mass * md.center.x) / m, cy = (my + md.mass * md.center.y) / m;
            const double central = I - m * (cx * cx + cy * cy);
            if (I > 0 && !(central > 16 * static_cast<double>(FLT_EPSILON) * I)) {
                host::trace("error:", what, "skipped: no turning inertia about the mass centre");
                continue;
            }
            // The sums advance only for accepted pieces, so a skipped one does not affect the test
            // of those after it.
            mass = m;
            inertia = I;
            mx += md.mass * md.center.x;
            my += md.mass * md.center.y;
        }
        b2FixtureDef fd = configureFixture(&shape, spec.sensor, spec.density, spec.friction, spec.restitution,
                                           spec.group, spec.category);
        body->CreateFixture(&fd);
    }
}

bool BodyUtils::createFixtureToBody(b2PolygonShape& out, const Points& points, int useCount, const char* what) {
    // On failure out is left untouched and must not be used. The count is checked here because the
    // loop below reads useCount points.
    if (static_cast<int>(points.size()) < useCount || useCount < 3) {
        host::trace("error:", what, "skipped: fewer than 3 points", static_cast<int64_t>(points.size()));
        return false;
    }
    if (useCount > b2_maxPolygonVertices) {
        host::trace("error:", what, "skipped: more than 8 points", useCount);
        return false;
    }
    b2Vec2 vs[b2_maxPolygonVertices];
    // Pixels become world units before the check, since welding and area limits apply to the
    // scaled shape that the engine receives.
    for (int k = 0; k < useCount; ++k)
        vs[k].Set(static_cast<float>(points[k].x / PhysVals::ratioValue),
                  static_cast<float>(points[k].y / PhysVals::ratioValue));
    if (const char* problem = polygonProblem(vs, useCount)) {
        host::trace("error:", what, "skipped:", problem);
        return false;
    }
    out.Set(vs, useCount);
    return true;
}
