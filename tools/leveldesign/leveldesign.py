"""The level builder: a level is written once, as bodies with outlines in design units and joints between
them, and this module derives what a hand would get wrong: the convex counter-clockwise pieces that tile
each outline, the `ManualJoints` records, the document order and the XML text of src/maps/levelN.xml.

Design units: x to the right from the field's left edge (480 across), y up from the baseline 20 screen
pixels above the screen's bottom; one unit is 4/3 screen pixel. A level source (levels/levelNN.py) builds
one `Level` and hands it back from `build()`:

    def build():
        lv = Level(4, finish=192, gold=10, silver=20)
        floor = lv.ground(0, outline=[(0, 0), (480, 0), (480, 60), ...])   # absolute points, origin (0, 0)
        box = lv.box(3, at=(134, 45), size=(40, 40))
        lv.lock(eraser, None, at=(17, 44))                                   # None: the world's ground
        return lv

Outlines are given in absolute design units; the body's origin is `at` (default: the outline's first
vertex) and the document stores the outline relative to it. Angles are whole degrees, negative turning
clockwise on the screen; an outline given with `angle` is the shape before the turn, relative to `at`
(give `relative=True`). Joint anchors are absolute design units. `lone=True` keeps a convex outline that has
three corners in a row as one piece, as it stands (the builder otherwise cuts it into triangles).
"""

from __future__ import annotations

import math
from dataclasses import dataclass, field
from typing import Optional, Sequence

import geometry

# Body kinds and figures as the documents number them.
BOX, TRIANGLE, BALL, GROUND, ERASER, WOOD = 2, 3, 4, 101, 104, 105
FT_RECTANGLE, FT_CIRCLE, FT_TRIANGLE, FT_POLYGON = 1, 2, 4, 8
FREE, LOCKED = 1, 2


def world_of(level: int) -> int:
    return 1 if level <= 15 else 2


def single_piece_sizes(level: int):
    """Outline vertex counts that stay one piece (more, or a concave outline, becomes triangles)."""
    return (3, 4, 5, 7) if world_of(level) == 1 else (3, 4, 5)


@dataclass
class Body:
    kind: int
    id: int
    x: float
    y: float
    size: tuple
    angle_deg: int
    figure: int
    static: int
    outline: Optional[list] = None        # relative whole-unit points, document order
    pieces: Optional[list] = None         # lists of relative points, counter-clockwise
    note: str = ""

    def __hash__(self):
        return hash(self.id)


@dataclass
class Joint:
    type: int
    a: Optional[Body]
    b: Optional[Body]
    at: tuple
    motor: Optional[tuple] = None         # (speed, torque)
    manual_motor: Optional[int] = None    # the editor's record of the motor, when not the usual one


def _whole(v, what):
    if isinstance(v, float):
        if abs(v - round(v)) > 1e-9:
            raise ValueError(f"{what} must be a whole number, got {v}")
        v = int(round(v))
    return v


class Level:
    def __init__(self, number: int, finish: int, gold: int, silver: int):
        self.number = number
        self.finish = finish
        self.gold = gold
        self.silver = silver
        self.bodies: list[Body] = []
        self.joints: list[Joint] = []
        self.manual_order: Optional[list] = None   # indices into joints, for the editor's own record order

    # --- bodies -------------------------------------------------------------------------------------------
    def _add(self, body: Body) -> Body:
        if any(b.id == body.id for b in self.bodies):
            raise ValueError(f"level {self.number}: id {body.id} used twice")
        self.bodies.append(body)
        return body

    def box(self, id, at, size, angle=0, static=0):
        return self._add(Body(BOX, id, at[0], at[1], tuple(size), angle, FT_RECTANGLE, static))

    def ball(self, id, at, d, static=0):
        return self._add(Body(BALL, id, at[0], at[1], (d, d), 0, FT_CIRCLE, static))

    def triangle(self, id, at, size, static=0):
        return self._add(Body(TRIANGLE, id, at[0], at[1], (size, size), 0, FT_TRIANGLE, static))

    def ground(self, id, **shape):
        return self._terrain(GROUND, id, shape, default_static=1)

    def eraser(self, id, hidden=True, **shape):
        return self._terrain(ERASER, id, shape, default_static=1 if hidden else 0)

    def wood(self, id, **shape):
        return self._terrain(WOOD, id, shape, default_static=0)

    def _terrain(self, kind, id, shape, default_static):
        static = shape.pop("static", default_static)
        angle = shape.pop("angle", 0)
        note = shape.pop("note", "")
        if "outline" in shape:
            pts = [tuple(p) for p in shape.pop("outline")]
            relative = shape.pop("relative", False)
            at = shape.pop("at", None)
            pieces_idx = shape.pop("pieces", None)
            lone = shape.pop("lone", False)
            if at is None:
                if relative:
                    raise ValueError("a relative outline needs `at`")
                at = pts[0]
            if relative:
                rel = [(_whole(p[0], "outline x"), _whole(p[1], "outline y")) for p in pts]
            else:
                rel = [(_whole(p[0] - at[0], "outline x"), _whole(p[1] - at[1], "outline y")) for p in pts]
            if shape:
                raise ValueError(f"unknown arguments {sorted(shape)}")
            pieces = cut(rel, self.number, pieces_idx, lone)
            return self._add(Body(kind, id, at[0], at[1], (30, 30), angle, FT_POLYGON, static, rel, pieces, note))
        figure = {"box": FT_RECTANGLE, "circle": FT_CIRCLE, "triangle": FT_TRIANGLE}
        for name, ft in figure.items():
            if name in shape:
                size = shape.pop(name)
                size = tuple(size) if isinstance(size, (tuple, list)) else (size, size)
                at = shape.pop("at")
                if shape:
                    raise ValueError(f"unknown arguments {sorted(shape)}")
                return self._add(Body(kind, id, at[0], at[1], size, angle, ft, static, note=note))
        raise ValueError("a terrain body needs an outline, a box, a circle or a triangle")

    # --- joints -------------------------------------------------------------------------------------------
    def hinge(self, a, b, at, motor=None, manual_motor=None):
        """A free hinge; motor = (speed, torque) drives b against a."""
        j = Joint(FREE, a, b, tuple(at), tuple(motor) if motor else None, manual_motor)
        self.joints.append(j)
        return j

    def lock(self, a, b, at, manual_motor=None):
        """A locked hinge: the two bodies keep the angle and place they have at the load."""
        j = Joint(LOCKED, a, b, tuple(at), None, manual_motor)
        self.joints.append(j)
        return j

    # --- the document -------------------------------------------------------------------------------------
    def xml(self) -> str:
        out = ["<map>"]

        def el(indent, name, value):
            out.append(f"{'  ' * indent}<{name}>{number(value)}</{name}>")

        out.append("  <FinishPos>")
        el(2, "location1X", 0)
        el(2, "location1Y", self.finish)
        el(2, "type", 0)
        out.append("  </FinishPos>")
        out.append("  <gameScore>")
        el(2, "scoreLevelGold", self.gold)
        el(2, "scoreLevelSilver", self.silver)
        out.append("  </gameScore>")
        order = self.manual_order if self.manual_order is not None else list(range(len(self.joints)))
        if sorted(order) != list(range(len(self.joints))):
            raise ValueError("manual_order must name every joint once")
        for k in order:
            j = self.joints[k]
            out.append("  <ManualJoints>")
            el(2, "location1X", _whole(j.at[0], "anchor x"))
            el(2, "location1Y", 320 - _whole(j.at[1], "anchor y"))
            el(2, "type", j.type - 1)
            el(2, "motor", manual_motor(j))
            out.append("  </ManualJoints>")
        for b in sorted(self.bodies, key=lambda b: b.id):
            out.append("  <body>")
            el(2, "type", b.kind)
            el(2, "id", b.id)
            el(2, "locationX", b.x)
            el(2, "locationY", b.y)
            el(2, "sizeX", b.size[0])
            el(2, "sizeY", b.size[1])
            el(2, "angle", math.radians(b.angle_deg) if b.angle_deg else 0)
            el(2, "bodyFigureType", b.figure)
            el(2, "isStatic", b.static)
            if b.figure == FT_POLYGON:
                for p in b.outline:
                    el(2, "vertSprCoordX", p[0])
                    el(2, "vertSprCoordY", p[1])
                for pc in b.pieces:
                    out.append("    <shapes>")
                    for p in pc:
                        el(3, "vertShapesCoordX", p[0])
                        el(3, "vertShapesCoordY", p[1])
                    out.append("    </shapes>")
            out.append("  </body>")
        for j in self.joints:
            out.append("  <joint>")
            el(2, "type", j.type)
            el(2, "body1", j.a.id if j.a is not None else -1)
            el(2, "body2", j.b.id if j.b is not None else -1)
            el(2, "anchor1X", j.at[0] / 30)
            el(2, "anchor1Y", j.at[1] / 30)
            el(2, "enableMotor", 1 if j.motor else 0)
            if j.motor:
                el(2, "motorTorque", j.motor[1])
                el(2, "motorSpeed", j.motor[0])
            el(2, "collideConnected", 0)
            el(2, "enableLimit", 1 if j.type == LOCKED else 0)
            if j.type == FREE:
                el(2, "lowerAngle", 0)
                el(2, "upperAngle", 0)
            out.append("  </joint>")
        out.append("</map>")
        return "\n".join(out) + "\n"


def manual_motor(j: Joint) -> int:
    if j.manual_motor is not None:
        return j.manual_motor
    if not j.motor:
        return 0
    speed, torque = j.motor
    return speed if torque == 100000 else abs(speed)


def number(v) -> str:
    if isinstance(v, bool):
        return str(int(v))
    if isinstance(v, int):
        return str(v)
    if abs(v - round(v)) < 1e-12:
        return str(int(round(v)))
    return repr(float(v))


def cut(outline: Sequence[tuple], level: int, pieces_idx=None, lone=False) -> list:
    """The convex counter-clockwise pieces of an outline: the outline itself where it is strictly convex and
    small enough, triangles otherwise (or the triangles given by outline index). With `lone`, an outline
    that is convex but has three corners in a row stays one piece, as it stands."""
    problem = geometry.simple_polygon_problem(outline)
    if problem:
        raise ValueError(f"outline is not simple: {problem}")
    ccw = list(outline) if geometry.doubled_area(outline) > 0 else list(reversed(outline))
    if pieces_idx is None and len(outline) in single_piece_sizes(level) and geometry.is_convex_ccw(ccw):
        return [ccw]
    if lone:
        if len(outline) not in single_piece_sizes(level) or not geometry.is_convex_ccw(ccw, strict=False):
            raise ValueError("a lone piece must be convex and of an allowed vertex count")
        return [ccw]
    if pieces_idx is not None:
        pieces = []
        for tri in pieces_idx:
            pc = [outline[i] for i in tri]
            if geometry.doubled_area(pc) < 0:
                pc.reverse()
            pieces.append(pc)
    else:
        pieces = [[outline[i] for i in tri] for tri in geometry.triangulate(outline)]
    problem = geometry.tiling_problem(outline, pieces)
    if problem:
        raise ValueError(f"pieces do not tile the outline: {problem}")
    return pieces
