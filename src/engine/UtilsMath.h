#pragma once
// Geometry on point lists (pixels, y down).
#include <cstdint>
#include <vector>

#include "host/display.h"

struct UtilsMath {
    using Points = std::vector<host::Point>;
    // Twice the signed area of the triangle, truncated toward zero (clamped to the 32-bit range).
    static int32_t getOpr(const host::Point& p1, const host::Point& p2, const host::Point& p3);
    // Doubled signed area: sum of getOpr(origin, p_i, p_i+1), each term truncated. Positive = clockwise on screen.
    static int32_t calcSofPolygon(const Points& points);
    // 1 convex, -1 not convex, 0 fewer than three points or all on one line.
    static int32_t convex(const Points& points);
    // 1 when two non-adjacent segments of the open chain cross, else 0.
    static int32_t checkToSegmentCollide(const Points& points);
    // 1 when segment a-b and segment c-d meet in one point, else 0.
    static int32_t crossing(const host::Point& a, const host::Point& b, const host::Point& c, const host::Point& d);
    // Removes, in place, middle points lying on the line through their two neighbours; returns the same list.
    static Points& deleteEqualPointInPolygon(Points& groundShape);
};
