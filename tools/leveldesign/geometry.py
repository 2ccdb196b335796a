"""Plane geometry on level outlines, shared by the level builder and the document checker.

Points are (x, y) pairs in design units with y pointing up. Outline and piece coordinates are whole
numbers, so the tests on them (orientation, convexity, overlap) are exact integer arithmetic; body
positions, angles and joint anchors may be real.
"""

from __future__ import annotations

import math
from fractions import Fraction
from typing import Sequence

Point = tuple


def cross(o: Point, a: Point, b: Point):
    """Twice the signed area of the triangle o, a, b (positive when counter-clockwise, y up)."""
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])


def doubled_area(poly: Sequence[Point]):
    """Twice the signed area of a polygon (positive when counter-clockwise, y up)."""
    n = len(poly)
    return sum(poly[i][0] * poly[(i + 1) % n][1] - poly[(i + 1) % n][0] * poly[i][1] for i in range(n))


def is_convex_ccw(poly: Sequence[Point], strict: bool = True) -> bool:
    """True when every turn of the polygon is to the left (strict: no three consecutive points on a line)."""
    n = len(poly)
    if n < 3:
        return False
    for i in range(n):
        c = cross(poly[i - 1], poly[i], poly[(i + 1) % n])
        if c < 0 or (strict and c == 0):
            return False
    return doubled_area(poly) > 0


def _on_segment(p: Point, a: Point, b: Point) -> bool:
    return cross(a, b, p) == 0 and min(a[0], b[0]) <= p[0] <= max(a[0], b[0]) and \
        min(a[1], b[1]) <= p[1] <= max(a[1], b[1])


def segments_cross(a: Point, b: Point, c: Point, d: Point) -> bool:
    """True when the segments ab and cd share a point."""
    d1, d2 = cross(c, d, a), cross(c, d, b)
    d3, d4 = cross(a, b, c), cross(a, b, d)
    if ((d1 > 0 and d2 < 0) or (d1 < 0 and d2 > 0)) and ((d3 > 0 and d4 < 0) or (d3 < 0 and d4 > 0)):
        return True
    return _on_segment(a, c, d) or _on_segment(b, c, d) or _on_segment(c, a, b) or _on_segment(d, a, b)


def simple_polygon_problem(poly: Sequence[Point]):
    """None for a simple polygon (no repeated vertex, no two edges meeting but neighbours at their shared end),
    else a short description of the first fault."""
    n = len(poly)
    if n < 3:
        return "fewer than 3 vertices"
    if len(set(map(tuple, poly))) != n:
        return "a vertex repeats"
    if doubled_area(poly) == 0:
        return "no area"
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        for j in range(i + 1, n):
            if j == i or (j + 1) % n == i or j == (i + 1) % n:
                continue
            c, d = poly[j], poly[(j + 1) % n]
            if segments_cross(a, b, c, d):
                return f"edges {i} and {j} cross"
    # Neighbouring edges folding back onto each other.
    for i in range(n):
        a, b, c = poly[i - 1], poly[i], poly[(i + 1) % n]
        if cross(a, b, c) == 0 and (b[0] - a[0]) * (c[0] - b[0]) + (b[1] - a[1]) * (c[1] - b[1]) < 0:
            return f"edges meet back at vertex {i}"
    return None


def point_in_polygon(p: Point, poly: Sequence[Point]) -> bool:
    """Even-odd test; points on the boundary count as inside."""
    n = len(poly)
    for i in range(n):
        if _on_segment_real(p, poly[i], poly[(i + 1) % n], 0):
            return True
    inside = False
    x, y = p
    for i in range(n):
        x1, y1 = poly[i]
        x2, y2 = poly[(i + 1) % n]
        if (y1 > y) != (y2 > y):
            xi = x1 + (y - y1) * (x2 - x1) / (y2 - y1)
            if xi > x:
                inside = not inside
    return inside


def _on_segment_real(p, a, b, tol) -> bool:
    dx, dy = b[0] - a[0], b[1] - a[1]
    length2 = dx * dx + dy * dy
    if length2 == 0:
        return math.hypot(p[0] - a[0], p[1] - a[1]) <= tol
    t = ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2
    t = min(1, max(0, t))
    return math.hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy)) <= tol


def distance_to_polygon_edge(p, poly) -> float:
    best = math.inf
    n = len(poly)
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        dx, dy = b[0] - a[0], b[1] - a[1]
        length2 = dx * dx + dy * dy
        t = 0 if length2 == 0 else min(1, max(0, ((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / length2))
        best = min(best, math.hypot(p[0] - (a[0] + t * dx), p[1] - (a[1] + t * dy)))
    return best


def point_in_convex(p, poly, tol=1e-6) -> bool:
    """p inside the counter-clockwise convex polygon, or within tol of its edge."""
    n = len(poly)
    inside = True
    for i in range(n):
        a, b = poly[i], poly[(i + 1) % n]
        if (b[0] - a[0]) * (p[1] - a[1]) - (b[1] - a[1]) * (p[0] - a[0]) < 0:
            inside = False
            break
    return inside or distance_to_polygon_edge(p, poly) <= tol


def convex_interiors_overlap(p: Sequence[Point], q: Sequence[Point]) -> bool:
    """True when two counter-clockwise convex polygons share interior points (touching is fine)."""
    for poly in (p, q):
        n = len(poly)
        for i in range(n):
            a, b = poly[i], poly[(i + 1) % n]
            nx, ny = b[1] - a[1], a[0] - b[0]  # outward normal of a counter-clockwise edge
            pmin = min(nx * v[0] + ny * v[1] for v in p)
            pmax = max(nx * v[0] + ny * v[1] for v in p)
            qmin = min(nx * v[0] + ny * v[1] for v in q)
            qmax = max(nx * v[0] + ny * v[1] for v in q)
            if pmax <= qmin or qmax <= pmin:
                return False
    return True


def tiling_problem(outline: Sequence[Point], pieces: Sequence[Sequence[Point]]):
    """None when the convex counter-clockwise pieces cover the simple outline exactly, else the fault."""
    total = abs(doubled_area(outline))
    covered = sum(doubled_area(pc) for pc in pieces)
    for i, pc in enumerate(pieces):
        # Inside the outline: no piece edge leaves it, and a point well inside the piece lies inside it.
        cx = Fraction(sum(v[0] for v in pc), len(pc))
        cy = Fraction(sum(v[1] for v in pc), len(pc))
        if not point_in_polygon((cx, cy), outline):
            return f"piece {i} lies outside the outline"
        m = len(pc)
        for k in range(m):
            a, b = pc[k], pc[(k + 1) % m]
            mid = (Fraction(a[0] + b[0], 2), Fraction(a[1] + b[1], 2))
            if not point_in_polygon(mid, outline):
                return f"piece {i} crosses the outline"
    for i in range(len(pieces)):
        for j in range(i + 1, len(pieces)):
            if convex_interiors_overlap(pieces[i], pieces[j]):
                return f"pieces {i} and {j} overlap"
    if covered < total:
        return f"the pieces leave a gap of {(total - covered) / 2} square units"
    if covered > total:
        return f"the pieces cover {(covered - total) / 2} square units more than the outline"
    return None


def _angle_at(a, b, c) -> float:
    v1 = (a[0] - b[0], a[1] - b[1])
    v2 = (c[0] - b[0], c[1] - b[1])
    n1, n2 = math.hypot(*v1), math.hypot(*v2)
    if n1 == 0 or n2 == 0:
        return 0.0
    cosv = max(-1.0, min(1.0, (v1[0] * v2[0] + v1[1] * v2[1]) / (n1 * n2)))
    return math.acos(cosv)


def triangulate(outline: Sequence[Point]) -> list:
    """Cuts a simple polygon into counter-clockwise triangles of its own vertices (ear clipping, taking at each
    step the ear whose smallest angle is largest, so that thin slivers are avoided where they can be).
    Returns lists of outline indices."""
    n = len(outline)
    idx = list(range(n))
    if doubled_area(outline) < 0:
        idx.reverse()
    tris = []
    while len(idx) > 3:
        best, best_score = None, -1.0
        m = len(idx)
        for k in range(m):
            i0, i1, i2 = idx[k - 1], idx[k], idx[(k + 1) % m]
            a, b, c = outline[i0], outline[i1], outline[i2]
            if cross(a, b, c) <= 0:
                continue
            blocked = False
            for j in idx:
                if j in (i0, i1, i2):
                    continue
                p = outline[j]
                if cross(a, b, p) >= 0 and cross(b, c, p) >= 0 and cross(c, a, p) >= 0:
                    blocked = True
                    break
            if blocked:
                continue
            score = min(_angle_at(c, a, b), _angle_at(a, b, c), _angle_at(b, c, a))
            if score > best_score:
                best, best_score = k, score
        if best is None:
            raise ValueError("outline cannot be cut into triangles (is it simple?)")
        m = len(idx)
        tris.append([idx[best - 1], idx[best], idx[(best + 1) % m]])
        del idx[best]
    a, b, c = (outline[i] for i in idx)
    if cross(a, b, c) <= 0:
        raise ValueError("outline leaves a degenerate last triangle (three points on a line)")
    tris.append(list(idx))
    return tris


def rotate(p, degrees):
    """Turns a point about the origin counter-clockwise (y up) by the given angle."""
    r = math.radians(degrees)
    c, s = math.cos(r), math.sin(r)
    return (p[0] * c - p[1] * s, p[0] * s + p[1] * c)
