/*
 * Computes signed areas, convexity and segment crossings for point lists, and thins out points
 * lying on straight runs. The area and convexity checks treat the list as a closed ring, while the
 * crossing check and the thinning treat it as an open chain. Nothing is kept between calls, and
 * only the thinning changes its argument.
 */
#include "engine/UtilsMath.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "host/trace.h"

namespace {

// Truncation toward zero into a 32-bit integer; out-of-range values clamp, NaN gives 0.
int32_t truncInt(double v) {
    // NaN fails both comparisons below and would reach the cast, where converting it is undefined
    // behaviour.
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0) return std::numeric_limits<int32_t>::max();
    if (v <= -2147483648.0) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

}  // namespace

int32_t UtilsMath::getOpr(const host::Point& p1, const host::Point& p2, const host::Point& p3) {
    return truncInt(p1.x * p2.y + p1.y * p3.x + p2.x * p3.y - p3.x * p2.y - p2.x * p1.y - p1.x * p3.y);
}

int32_t UtilsMath::calcSofPolygon(const Points& points) {
    const host::Point origin{0, 0};
    uint32_t sum = 0;  // a 32-bit sum that wraps
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i) {
        const size_t j = (i + 1 < n) ? i + 1 : 0;
        // Unsigned addition wraps where signed overflow would be undefined. The square (0,0),
        // (10,0), (10,10), (0,10) adds 0, 100, 100 and 0, giving 200 for an area of 100.
        sum += static_cast<uint32_t>(getOpr(origin, points[i], points[j]));
    }
    return static_cast<int32_t>(sum);
}

int32_t UtilsMath::convex(const Points& points) {
    const size_t n = points.size();
    if (n < 3) return 0;
    bool negative = false, positive = false;
    for (size_t i = 0; i < n; ++i) {
        const host::Point& a = points[i];
        const host::Point& b = points[(i + 1) % n];
        const host::Point& c = points[(i + 2) % n];
        const double z = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        // Each corner turns one way or the other, and one of each kind proves a dent. Straight
        // corners give zero and count for neither.
        if (z < 0) negative = true;
        else if (z > 0) positive = true;
        if (negative && positive) return -1;
    }
    return (negative || positive) ? 1 : 0;
}

int32_t UtilsMath::crossing(const host::Point& a, const host::Point& b, const host::Point& c, const host::Point& d) {
    const double den = (b.y - a.y) * (c.x - d.x) - (c.y - d.y) * (b.x - a.x);
    // Also zero when a segment has no length; overlapping segments on one line count as not
    // crossing too.
    if (den == 0) {
        host::trace("error:parallel lines");
        return 0;
    }
    // u is the position along c-d and v along a-b, each from 0 to 1, so touching at an end counts.
    // For (0,0)-(10,0) and (5,-5)-(5,5) both are 0.5.
    const double u = ((b.y - a.y) * (c.x - a.x) - (c.y - a.y) * (b.x - a.x)) / den;
    const double v = ((c.y - a.y) * (c.x - d.x) - (c.y - d.y) * (c.x - a.x)) / den;
    if (u >= 0 && u <= 1 && v >= 0 && v <= 1) {
        host::trace("error: point of collision found!");
        return 1;
    }
    return 0;
}

int32_t UtilsMath::checkToSegmentCollide(const Points& points) {
    const size_t n = points.size();
    if (n <= 3) return 0;
    // Starting j two after i skips segments that share a point. Four points leave one pair to
    // test, 0-1 against 2-3.
    for (size_t i = 0; i + 1 < n; ++i)
        for (size_t j = i + 2; j + 2 <= n; ++j)
            if (crossing(points[i], points[i + 1], points[j], points[j + 1]) == 1) return 1;
    return 0;
}

UtilsMath::Points& UtilsMath::deleteEqualPointInPolygon(Points& groundShape) {
    for (size_t i = 2; i < groundShape.size(); ++i) {
        const host::Point& p0 = groundShape[i - 2];
        const host::Point& p1 = groundShape[i - 1];
        const host::Point& p2 = groundShape[i];
        const double k = (p2.y - p0.y) / (p2.x - p0.x);
        // The line through the outer points is y = k * x + b1. For (0,0), (5,5), (10,10) k is 1
        // and b1 is 0, so the middle point is removed.
        const double b1 = p2.y - k * p2.x;
        // With a shared x the slope is infinite or undefined and the comparison fails.
        if (std::fabs(p1.y - k * p1.x - b1) <= 0.0001) {
            host::trace("error: same points", static_cast<int64_t>(i));
            // The references above point into the vector and must not be used after this.
            groundShape.erase(groundShape.begin() + static_cast<std::ptrdiff_t>(i - 1));
        }
    }
    return groundShape;
}
