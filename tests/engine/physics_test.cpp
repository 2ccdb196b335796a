/*
 * Checks the polygon arithmetic of UtilsMath and how BodyUtils turns positions, sizes and pixel
 * polygons into Box2D bodies. The geometry tests need no world: they compare return values and,
 * where a helper traces, the lines caught by a host::TraceCapture that must exist before the call.
 * The body tests work on the world of EngineFixture, then read shapes, filters and mass back
 * through Box2D. Unusable sizes or pieces must leave a body without that fixture, while numbers
 * that do not fit must give no body. The last test pins the unit constants and the rounding of
 * summed time steps.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/UtilsMath.h"

using Pts = std::vector<host::Point>;

// ------------------------------------------------------------------ geometry

TEST(UtilsMathTest, DoubledSignedAreaTruncatesEachTerm) {
    // The sign gives the winding, with y pointing down. For the first square the four cross terms
    // are 0, 100, 100 and 0, so the sum is 200, twice its area of 100. Fewer than three points
    // give 0.
    struct Case {
        const char* name;
        Pts points;
        int32_t expected;
    };
    const Case cases[] = {
        {"square clockwise on screen", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 200},
        {"square the other way", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, -200},
        {"empty", {}, 0},
        {"one point", {{5, 5}}, 0},
        {"two points", {{5, 5}, {7, 1}}, 0},
        // exact doubled area 1: terms 1.75, -3, 2.25 truncate to 1, -3, 2
        {"thin piece truncated to zero", {{-2, -1.5}, {-1.5, -2}, {-1.5, 0}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(UtilsMath::calcSofPolygon(c.points), c.expected) << c.name;
}

// The result is the cross product of (b - a) and (c - a) as an int32_t. Only differences enter it,
// so moving all three points by (1, 1) still gives 10 * 10 = 100.
TEST(UtilsMathTest, TriangleOperatorIsTranslationInvariantAndClamped) {
    EXPECT_EQ(UtilsMath::getOpr({0, 0}, {10, 0}, {0, 10}), 100);
    EXPECT_EQ(UtilsMath::getOpr({1, 1}, {11, 1}, {1, 11}), 100);
    EXPECT_EQ(UtilsMath::getOpr({0, 0}, {0.9, 0}, {0, 0.9}), 0);      // 0.81 truncates to 0
    EXPECT_EQ(UtilsMath::getOpr({0, 0}, {0.9, 0}, {0, -1.5}), -1);    // -1.35 truncates toward zero
    // The product is 1e20, far beyond int32_t. Casting such a double directly is undefined in C++,
    // so the result has to be clamped before the conversion.
    EXPECT_EQ(UtilsMath::getOpr({0, 0}, {1e10, 0}, {0, 1e10}), INT32_MAX);
    // A NaN cannot be clamped by comparing it with limits, so it needs its own answer, which is 0.
    EXPECT_EQ(UtilsMath::getOpr({0, 0}, {NAN, 0}, {0, 1}), 0);
}

// Three answers are possible: 1 for convex in either winding, -1 for a dent, 0 when there is
// nothing to decide. In the dent case the cross products at (2,1), (0,2), (1,1) and (0,0) are 4,
// 1, -2 and 1, and the one odd sign makes it -1.
TEST(UtilsMathTest, Convexity) {
    struct Case {
        const char* name;
        Pts points;
        int32_t expected;
    };
    const Case cases[] = {
        {"two points", {{0, 0}, {1, 1}}, 0},
        {"three on one line", {{0, 0}, {1, 1}, {2, 2}}, 0},
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1},
        {"square reversed", {{0, 10}, {10, 10}, {10, 0}, {0, 0}}, 1},
        {"dent", {{0, 0}, {2, 1}, {0, 2}, {1, 1}}, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(UtilsMath::convex(c.points), c.expected) << c.name;
}

// A shared end point counts as a crossing. Parallel segments return 0 whether or not they lie on
// one line. In the last case the two lines would meet at (2,0), which lies outside both segments,
// so the answer is 0 and nothing is traced.
TEST(UtilsMathTest, SegmentCrossingAndItsTraces) {
    struct Case {
        const char* name;
        host::Point a, b, c, d;
        int32_t expected;
        // The expected trace, or nullptr when the call must stay silent. A found crossing also
        // writes a line that starts with "error", so that word does not separate hits from misses.
        const char* traceLine;
    };
    const Case cases[] = {
        {"crossing X", {0, 0}, {2, 2}, {0, 2}, {2, 0}, 1, "error: point of collision found!"},
        {"touching at an end point", {0, 0}, {1, 1}, {1, 1}, {2, 0}, 1, "error: point of collision found!"},
        {"parallel", {0, 0}, {1, 0}, {0, 1}, {1, 1}, 0, "error:parallel lines"},
        {"on one line", {0, 0}, {1, 0}, {2, 0}, {3, 0}, 0, "error:parallel lines"},
        {"apart", {0, 0}, {1, 0}, {2, 1}, {2, 5}, 0, nullptr},
    };
    for (const Case& c : cases) {
        // A new capture for each row keeps the lines of earlier rows out of the count.
        host::TraceCapture cap;
        EXPECT_EQ(UtilsMath::crossing(c.a, c.b, c.c, c.d), c.expected) << c.name;
        if (c.traceLine != nullptr) {
            // ASSERT rather than EXPECT, because reading lines()[0] from an empty list would be
            // undefined.
            ASSERT_EQ(cap.lines().size(), 1u) << c.name;
            EXPECT_EQ(cap.lines()[0], c.traceLine) << c.name;
        } else {
            EXPECT_TRUE(cap.lines().empty()) << c.name;
        }
    }
}

// The points form an open chain, and neighbouring segments are not compared, since their shared
// point would count as a crossing.
TEST(UtilsMathTest, SelfCrossingChainIgnoresTheClosingSegment) {
    {
        host::TraceCapture cap;
        // The first segment (0,0)-(2,2) and the third (2,0)-(0,2) cross at (1,1).
        EXPECT_EQ(UtilsMath::checkToSegmentCollide({{0, 0}, {2, 2}, {2, 0}, {0, 2}}), 1);
    }
    {
        host::TraceCapture cap;
        // The closing segment (2,0)-(0,2) would cross (0,0)-(2,2) at (1,1), but it is not tested.
        // The only pair compared is the first and third segment, both vertical, which explains the
        // single parallel trace.
        EXPECT_EQ(UtilsMath::checkToSegmentCollide({{0, 2}, {0, 0}, {2, 2}, {2, 0}}), 0);
        ASSERT_EQ(cap.lines().size(), 1u);
        EXPECT_EQ(cap.lines()[0], "error:parallel lines");
    }
    host::TraceCapture cap;
    // Three points make two neighbouring segments, so no pair is left to compare and no trace
    // appears.
    EXPECT_EQ(UtilsMath::checkToSegmentCollide({{0, 0}, {2, 2}, {2, 0}}), 0);
    EXPECT_TRUE(cap.lines().empty());
}

// In the first row (1,1) is dropped as the middle of (0,0), (1,1), (2,2). The scan then moves on
// without looking at (0,0), (2,2), (3,3), so (2,2) survives although it lies on the same line. One
// pass therefore does not promise a result free of collinear points.
TEST(UtilsMathTest, CollinearPointRemoval) {
    struct Case {
        const char* name;
        Pts in;
        Pts out;
        std::vector<std::string> traces;
    };
    const Case cases[] = {
        {"removed point's new triple is not examined again",
         {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 0}},
         {{0, 0}, {2, 2}, {3, 3}, {4, 0}},
         {"error: same points 2"}},
        {"vertical line never removed", {{0, 0}, {0, 1}, {0, 2}}, {{0, 0}, {0, 1}, {0, 2}}, {}},
        {"triangle kept", {{0, 0}, {5, 0}, {0, 5}}, {{0, 0}, {5, 0}, {0, 5}}, {}},
    };
    for (const Case& c : cases) {
        host::TraceCapture cap;
        // The function edits its argument, so each row works on a copy of the const input.
        Pts pts = c.in;
        Pts& res = UtilsMath::deleteEqualPointInPolygon(pts);
        // The returned reference must be the caller's own vector, not a new one.
        EXPECT_EQ(&res, &pts) << c.name;
        // Equal sizes are required before the loop indexes both lists with the same i.
        ASSERT_EQ(pts.size(), c.out.size()) << c.name;
        for (size_t i = 0; i < pts.size(); ++i) {
            EXPECT_EQ(pts[i].x, c.out[i].x) << c.name << " " << i;
            EXPECT_EQ(pts[i].y, c.out[i].y) << c.name << " " << i;
        }
        EXPECT_EQ(cap.lines(), c.traces) << c.name;
    }
}

// ------------------------------------------------------------------ bodies

class BodyUtilsTest : public EngineFixture {};

// Counts by walking the linked list in which Box2D keeps a body's fixtures. A body without
// fixtures has a null head and gives 0.
int fixtureCount(const b2Body* b) {
    int n = 0;
    for (const b2Fixture* f = b->GetFixtureList(); f != nullptr; f = f->GetNext()) ++n;
    return n;
}

TEST_F(BodyUtilsTest, GroundBodyIsStaticWithoutFixturesAndBelongsToNoActor) {
    b2Body* g = PhysVals::groundBody();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetType(), b2_staticBody);
    EXPECT_EQ(g->GetFixtureList(), nullptr);
    // Code that maps a body back to its actor has to accept null, as the ground body shows.
    EXPECT_EQ(Actor::fromBody(g), nullptr);
    EXPECT_EQ(g->GetWorld(), world.get());
}

TEST_F(BodyUtilsTest, MakersBuildTheirShapesWithTheGivenSettings) {
    // After the body type come sensor, bullet, density, friction, restitution, group index and
    // category bits. The values differ where they can, so that two swapped arguments would show.
    b2Body* box = BodyUtils::newBodyRectangle({1, 2}, {3, 1.5f}, 0.5, b2_dynamicBody, false, true, 1, 0.5, 0.4, 1, 0);
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->GetPosition().x, 1);
    EXPECT_FLOAT_EQ(box->GetAngle(), 0.5f);
    EXPECT_TRUE(box->IsBullet());
    ASSERT_EQ(fixtureCount(box), 1);
    const b2Fixture* f = box->GetFixtureList();
    EXPECT_FLOAT_EQ(f->GetDensity(), 1);
    EXPECT_FLOAT_EQ(f->GetFriction(), 0.5f);
    EXPECT_FLOAT_EQ(f->GetRestitution(), 0.4f);
    EXPECT_EQ(f->GetFilterData().groupIndex, 1);
    EXPECT_EQ(f->GetFilterData().categoryBits, 0);
    EXPECT_EQ(f->GetFilterData().maskBits, 0xFFFF);
    // The mass shows that the size means full width and height: 3 * 1.5 at density 1 is 4.5. Taken
    // as Box2D half extents, the same numbers would give 6 * 3 = 18.
    EXPECT_FLOAT_EQ(box->GetMass(), 3 * 1.5f);

    // triangle: apex above the origin, base below; the second size value is not used
    b2Body* tri = BodyUtils::newBodyTriangle({0, 0}, {3, 99}, 0, b2_staticBody);
    ASSERT_EQ(fixtureCount(tri), 1);
    auto* ps = static_cast<const b2PolygonShape*>(tri->GetFixtureList()->GetShape());
    ASSERT_EQ(ps->m_count, 3);
    // Half of the size 3 is 1.5 in each direction. With y pointing down, the apex has the negative
    // y.
    const b2Vec2 expected[3] = {{0, -1.5f}, {1.5f, 1.5f}, {-1.5f, 1.5f}};
    // Box2D builds a hull and may reorder the vertices, so each corner is searched for instead of
    // compared by index.
    for (const b2Vec2& e : expected) {
        bool found = false;
        for (int i = 0; i < 3; ++i) found |= (b2Distance(ps->m_vertices[i], e) < 1e-6f);
        EXPECT_TRUE(found) << e.x << "," << e.y;
    }

    // The first size value is the diameter, so 2 gives radius 1, and the 7 has no effect.
    b2Body* ball = BodyUtils::newBodyCircle({0, 0}, {2, 7}, 0, b2_dynamicBody, true);
    ASSERT_EQ(fixtureCount(ball), 1);
    EXPECT_FLOAT_EQ(ball->GetFixtureList()->GetShape()->m_radius, 1);
    EXPECT_TRUE(ball->GetFixtureList()->IsSensor());
}

// A single piece keeps all its points, but among several pieces each one uses only its first
// three. Callers that pass more than one piece should therefore pass triangles.
TEST_F(BodyUtilsTest, PolygonRuleOnePieceAllPointsSeveralPiecesFirstThree) {
    // a 7-point convex piece (pixels)
    Pts seven;
    // Seven points stay below Box2D's usual limit of eight vertices for a polygon.
    for (int i = 0; i < 7; ++i) {
        const double a = i * 2 * 3.14159265358979 / 7;
        seven.push_back({60 * std::cos(a), 60 * std::sin(a)});
    }
    b2Body* one = BodyUtils::newBodyPolygon({5, 5}, {seven}, 0, b2_staticBody);
    ASSERT_EQ(fixtureCount(one), 1);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(one->GetFixtureList()->GetShape())->m_count, 7);

    Pts quad1 = {{0, 0}, {30, 0}, {30, 30}, {0, 30}};
    Pts quad2 = {{60, 0}, {90, 0}, {90, 30}, {60, 30}};
    // Each square is cut to a triangle: the first keeps (0,0), (30,0), (30,30) and loses (0,30),
    // half of its area.
    b2Body* two = BodyUtils::newBodyPolygon({5, 5}, {quad1, quad2}, 0, b2_staticBody);
    ASSERT_EQ(fixtureCount(two), 2);
    for (const b2Fixture* f = two->GetFixtureList(); f; f = f->GetNext())
        EXPECT_EQ(static_cast<const b2PolygonShape*>(f->GetShape())->m_count, 3);

    // An empty list is not an error: the body exists, only without a shape.
    b2Body* none = BodyUtils::newBodyPolygon({5, 5}, {}, 0, b2_staticBody);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(fixtureCount(none), 0);
}

TEST_F(BodyUtilsTest, ThreeCornersInARowStillLoad) {
    // the middle corner of (0,0) (30,0) (60,0) lies on the edge; the hull drops it
    Pts piece = {{0, 0}, {30, 0}, {60, 0}, {60, 30}, {0, 30}};
    b2Body* b = BodyUtils::newBodyPolygon({0, 0}, {piece}, 0, b2_dynamicBody, false, false, 0.7);
    ASSERT_EQ(fixtureCount(b), 1);
    EXPECT_EQ(static_cast<const b2PolygonShape*>(b->GetFixtureList()->GetShape())->m_count, 4);
}

// Box2D asserts on polygons it cannot use, which would end the program, so such pieces must be
// filtered out before they reach it.
TEST_F(BodyUtilsTest, DegeneratePiecesAreSkippedWithATraceInsteadOfAborting) {
    Pts nine;
    for (int i = 0; i < 9; ++i) {
        const double a = i * 2 * 3.14159265358979 / 9;
        nine.push_back({60 * std::cos(a), 60 * std::sin(a)});
    }
    struct Case {
        const char* name;
        BodyUtils::Pieces pieces;
        // The number of pieces that survive; one bad piece must not take the good ones with it.
        int fixtures;
        // Matched as part of a trace line. An empty text means that no piece may be reported as
        // skipped.
        const char* traceText;
    };
    // Pixels become metres at 1/30, so points 0.01 pixels apart are about 0.0003 m apart, well
    // under Box2D's slop of 0.005 m. The tiny far triangle has legs of 0.02 m and a mass near
    // 0.00014. Its inertia about the origin, 100 m away on each axis, is near 2.8, where a float
    // step is about 2e-7, while the true value about its centre is near 6e-9. Next to a large
    // piece the same triangle is kept.
    const Case cases[] = {
        {"welded points", {{{0, 0}, {0.01, 0}, {0, 0.01}}}, 0, "polygon piece 0 skipped: welded points"},
        {"more than eight points", {nine}, 0, "polygon piece 0 skipped: more than 8 points"},
        {"three points on one line", {{{0, 0}, {30, 0}, {60, 0}}}, 0, "polygon piece 0 skipped: points on one line"},
        {"near-zero area", {{{0, 0}, {30, 0}, {30, 0.0003}}}, 0, "polygon piece 0 skipped:"},
        {"too few points in a piece of several", {{{0, 0}, {30, 0}}, {{0, 0}, {30, 0}, {30, 30}}}, 1,
         "polygon piece 0 skipped: fewer than 3 points"},
        {"bad piece among good ones", {{{0, 0}, {30, 0}, {30, 30}}, {{0, 0}, {0, 0}, {0, 0}}}, 1,
         "polygon piece 1 skipped: welded points"},
        // 0.6 pixels wide, 3000 pixels from the origin: its inertia about the mass centre is rounding noise
        {"tiny piece far from the origin", {{{3000, 3000}, {3000.6, 3000}, {3000.6, 3000.6}}}, 0,
         "polygon piece 0 skipped: no turning inertia about the mass centre"},
        {"tiny far piece with a large one", {{{0, 0}, {60, 0}, {60, 60}}, {{3000, 3000}, {3000.6, 3000}, {3000.6, 3000.6}}},
         2, ""},
        {"a normal piece far from the origin", {{{3000, 3000}, {3060, 3000}, {3060, 3060}}}, 1, ""},
    };
    for (const Case& c : cases) {
        host::TraceCapture cap;
        // A dynamic type and a density above 0 make Box2D compute mass and inertia, which the last
        // rows depend on.
        b2Body* b = BodyUtils::newBodyPolygon({0, 0}, c.pieces, 0, b2_dynamicBody, false, false, 0.7);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(fixtureCount(b), c.fixtures) << c.name;
        if (*c.traceText != '\0') EXPECT_TRUE(cap.contains(c.traceText)) << c.name;
        else EXPECT_FALSE(cap.contains("skipped")) << c.name;
    }
    // a step with the survivors runs
    step();
}

TEST_F(BodyUtilsTest, ZeroSizedMakersGiveABodyWithoutFixture) {
    struct Case {
        const char* name;
        // Default arguments are not part of a function pointer's type, so the call below has to
        // pass all eleven values.
        b2Body* (*make)(b2Vec2, b2Vec2, double, b2BodyType, bool, bool, double, double, double, int32_t, uint32_t);
        b2Vec2 size;
        const char* traceText;
    };
    const Case cases[] = {
        {"box of zero width", &BodyUtils::newBodyRectangle, {0, 1}, "box piece skipped"},
        {"box of negative size", &BodyUtils::newBodyRectangle, {-1, -1}, "box piece skipped"},
        {"triangle of zero size", &BodyUtils::newBodyTriangle, {0, 0}, "triangle piece skipped"},
        {"circle of zero size", &BodyUtils::newBodyCircle, {0, 0}, "circle piece skipped"},
    };
    for (const Case& c : cases) {
        host::TraceCapture cap;
        b2Body* b = c.make({1, 1}, c.size, 0, b2_dynamicBody, false, false, 1, 0.5, 0.4, 1, 0);
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(fixtureCount(b), 0) << c.name;
        EXPECT_TRUE(cap.contains(c.traceText)) << c.name;
    }
    host::TraceCapture cap;
    // A NaN position differs from a bad size: there is no place to put a body, so the result is
    // null and callers must check for it.
    EXPECT_EQ(BodyUtils::newBodyRectangle({NAN, 0}, {1, 1}, 0, b2_dynamicBody), nullptr);
    EXPECT_TRUE(cap.contains("not a number"));
    // a real angle beyond the float range would reach the engine as infinity
    EXPECT_EQ(BodyUtils::newBodyCircle({0, 0}, {1, 1}, 1e39, b2_dynamicBody), nullptr);
    EXPECT_EQ(BodyUtils::newBodyPolygon({0, 0}, {}, -1e39, b2_staticBody), nullptr);
    step();
}

// Box2D looks at the group index first: two fixtures with the same positive group collide whatever
// their category and mask bits say. Group 1 therefore joins level and finish although their
// categories are 0 and 1.
TEST_F(BodyUtilsTest, DefaultFilterCollidesWithNothingGameFilterWithEverything) {
    b2ContactFilter filter;
    b2Body* a0 = BodyUtils::newBodyRectangle({0, 0}, {1, 1}, 0, b2_dynamicBody, false, false, 1);
    b2Body* b0 = BodyUtils::newBodyRectangle({0, 0}, {1, 1}, 0, b2_dynamicBody, false, false, 1);
    EXPECT_FALSE(filter.ShouldCollide(a0->GetFixtureList(), b0->GetFixtureList()));
    b2Body* level = BodyUtils::newBodyRectangle({0, 0}, {1, 1}, 0, b2_dynamicBody, false, false, 1, 0.5, 0.4, 1, 0);
    b2Body* finish = BodyUtils::newBodyRectangle({0, 0}, {1, 1}, 0, b2_staticBody, true, false, 0, 0, 0, 1, 1);
    EXPECT_TRUE(filter.ShouldCollide(level->GetFixtureList(), finish->GetFixtureList()));
    // The filter reads only the filter data of its two arguments, so one fixture can stand for two
    // alike.
    EXPECT_TRUE(filter.ShouldCollide(level->GetFixtureList(), level->GetFixtureList()));
}

// Written with integers, 1 / 30 would be 0 and 640 / 480 would be 1, and these checks would catch
// it.
TEST(PhysValsTest, ConstantsAreRealFractions) {
    EXPECT_DOUBLE_EQ(PhysVals::ratio, 1.0 / 30.0);
    EXPECT_DOUBLE_EQ(PhysVals::timeStepPhys, 1.0 / 30.0);
    EXPECT_DOUBLE_EQ(Defs::timeStep, 1.0 / 30.0);
    EXPECT_EQ(Defs::scrRatio, 640.0 / 480.0);
    EXPECT_DOUBLE_EQ(480 * Defs::scrRatio, 640);
    EXPECT_DOUBLE_EQ(PhysVals::elementSize * PhysVals::ratio, 3);
    EXPECT_EQ(Defs::GS_ALWAYS_SHOW & Defs::GS_LEVELFINISH_SPONSOR, Defs::GS_LEVELFINISH_SPONSOR);
    EXPECT_EQ(Defs::GS_NONE & Defs::GS_ALWAYS_SHOW, 0u);
    // timers are running sums of timeStep
    double t = 0;
    for (int i = 0; i < 30; ++i) t += Defs::timeStep;
    // Thirty steps add up to just under one second, so the cast still gives 0. A timer that waits
    // for a whole second fires one step later than 30 * (1/30) suggests.
    EXPECT_EQ(t, 0.9999999999999999);
    EXPECT_EQ(static_cast<int>(t), 0);
}
