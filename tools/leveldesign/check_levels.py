#!/usr/bin/env python3
"""The level document checker.

    python3 tools/leveldesign/check_levels.py [FILE ...]

Checks each document (default: every src/maps/levelN.xml) against the document format, the content rules
of its world (levels 1 to 15 the island, 16 to 31 the cave) and, for the levels whose layout is fixed, the
level's row of the world's summary: finish height, star times, the count of each kind of body and joint,
the motors. Levels 3, 6, 21 and 25 are our own and are held to the rules and ranges alone.

Prints one line per breach, "level N: body ID: RULE: what is wrong", and exits 1 when there is any.
A document's level number comes from its file name (levelN.xml), or from --level.
"""

from __future__ import annotations

import argparse
import math
import pathlib
import re
import sys
import xml.etree.ElementTree as ET
from collections import Counter

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import geometry  # noqa: E402

BOX, TRIANGLE, BALL, GROUND, ERASER, WOOD = 2, 3, 4, 101, 104, 105
ACTIVE = (BOX, TRIANGLE, BALL)
TERRAIN = (GROUND, ERASER, WOOD)
KIND_NAMES = {BOX: "box", TRIANGLE: "triangle", BALL: "ball", GROUND: "ground", ERASER: "eraser", WOOD: "wood"}
OUR_OWN = (3, 6, 21, 25)

BODY_FIELDS = ["type", "id", "locationX", "locationY", "sizeX", "sizeY", "angle", "bodyFigureType", "isStatic"]

# The island: finish, gold, silver, boxes, triangles, balls, ground, erasers, hidden erasers, wood,
# figures (box, circle, triangle, polygon), hinges with motor, free hinges without motor, locked hinges.
ISLAND = {
    1: (177, 10, 20, 0, 0, 1, 1, 0, 0, 0, (0, 1, 0, 1), 0, 0, 0),
    2: (270, 20, 30, 2, 0, 0, 1, 0, 0, 3, (2, 2, 0, 2), 2, 0, 0),
    4: (192, 10, 20, 2, 0, 1, 1, 2, 2, 1, (2, 1, 0, 4), 0, 0, 2),
    5: (263, 10, 20, 3, 0, 0, 1, 2, 2, 0, (3, 0, 0, 3), 0, 0, 2),
    7: (245, 10, 20, 2, 0, 1, 2, 1, 0, 1, (2, 1, 1, 3), 1, 0, 1),
    8: (250, 15, 25, 3, 0, 5, 2, 0, 0, 2, (3, 5, 0, 4), 3, 2, 0),
    9: (229, 25, 35, 4, 0, 1, 4, 0, 0, 2, (4, 1, 0, 6), 1, 0, 0),
    10: (217, 25, 35, 3, 0, 3, 6, 2, 1, 3, (3, 3, 2, 9), 2, 2, 2),
    11: (234, 15, 25, 6, 0, 1, 2, 1, 1, 2, (6, 1, 1, 4), 1, 0, 1),
    12: (218, 12, 24, 2, 0, 2, 5, 2, 1, 5, (2, 2, 2, 10), 0, 3, 1),
    13: (204, 10, 20, 1, 0, 3, 3, 3, 3, 1, (1, 3, 0, 7), 2, 0, 4),
    14: (247, 20, 30, 4, 0, 1, 1, 1, 1, 5, (4, 1, 0, 7), 1, 3, 4),
    15: (245, 15, 25, 4, 1, 2, 5, 5, 5, 4, (4, 2, 1, 14), 0, 1, 5),
}

# The cave: finish, gold, silver, boxes, triangles, balls, ground, visible erasers, hidden erasers, wood,
# bodies, free hinges, motorised hinges, locked hinges, motors as (speed, torque).
CAVE = {
    16: (233, 10, 20, 0, 1, 1, 4, 0, 2, 2, 10, 1, 1, 2, [(-5, 100000)]),
    17: (250, 15, 25, 3, 0, 1, 2, 0, 1, 1, 8, 0, 1, 1, [(-7, 100000)]),
    18: (246, 15, 25, 1, 1, 1, 2, 0, 0, 2, 7, 0, 1, 0, [(-3, 100000)]),
    19: (250, 20, 30, 0, 1, 4, 6, 0, 1, 4, 16, 2, 2, 1, [(-2, 200000), (2, 200000)]),
    20: (250, 30, 45, 2, 1, 3, 5, 2, 0, 3, 16, 0, 1, 2, [(1, 100000)]),
    22: (257, 10, 20, 3, 0, 1, 4, 0, 1, 1, 10, 0, 0, 1, []),
    23: (250, 18, 28, 7, 0, 2, 2, 2, 2, 6, 21, 3, 0, 5, []),
    24: (220, 20, 30, 3, 0, 2, 3, 0, 1, 0, 9, 0, 0, 1, []),
    26: (235, 15, 25, 5, 0, 1, 5, 0, 0, 3, 14, 1, 1, 0, [(-2, 100000)]),
    27: (250, 15, 25, 3, 0, 3, 5, 2, 2, 6, 21, 5, 3, 6, [(-2, 200000), (-2, 200000), (-1, 200000)]),
    28: (250, 20, 30, 0, 0, 2, 3, 0, 1, 2, 8, 0, 2, 1, [(5, 100000), (-7, 100000)]),
    29: (160, 10, 20, 0, 0, 2, 1, 1, 0, 5, 9, 2, 3, 1, [(-2, 100000), (-13, 100000), (-5, 100000)]),
    30: (242, 15, 25, 7, 0, 0, 9, 4, 0, 6, 26, 0, 2, 2, [(-2, 100000), (2, 100000)]),
    31: (240, 0, 0, 0, 0, 0, 0, 3, 0, 3, 6, 6, 0, 0, []),
}

# The few bodies that differ from their world's habits, by level.
CAVE_GROUND_BOXES = {27}
CAVE_GROUND_TRIANGLES = {16, 19, 26}
CAVE_WOOD_TRIANGLES = {18}
CAVE_ERASER_TRIANGLES = {20}
CAVE_DECIMAL_POSITIONS = {18, 19, 20, 24, 26}
CAVE_BIG_POLYGON_SIZE = {22}              # one eraser stores 90 x 90
CAVE_TRIANGLE_SHORT_OF_ONE = {20, 22, 27}  # a wood piece with one triangle fewer than n - 2
CAVE_HELD_ACTIVE = {23: BALL, 27: BOX}    # an active object storing a non-zero isStatic, locked to the world
CAVE_HELD_WOOD = {27}
ISLAND_FLAGGED = {14: (WOOD, BOX)}         # one wood piece and one box store a non-zero isStatic
ISLAND_GROUND_TRIANGLES = {12}
CAVE_BOX_SIZES = {(30, 30), (30, 40), (30, 50), (30, 60), (30, 80), (30, 90), (70, 30), (70, 40), (80, 40),
                  (80, 50), (90, 30)}

NUMBER = re.compile(r"^-?(\d+(\.\d*)?|\.\d+)([eE][-+]?\d+)?$")


class Body:
    def __init__(self, el):
        self.el = el
        self.values = {}
        self.kind = self.id = None
        self.outline = []
        self.pieces = []


class Checker:
    def __init__(self, level: int, label: str):
        self.level = level
        self.label = label
        self.world = 1 if level <= 15 else 2
        self.breaches: list[str] = []

    def breach(self, where, rule, message):
        self.breaches.append(f"level {self.level}: {where}: {rule}: {message}")

    # --- reading --------------------------------------------------------------------------------------------
    def number(self, el, where, rule="format"):
        text = (el.text or "").strip()
        if not NUMBER.match(text):
            self.breach(where, rule, f"<{el.tag}> holds '{text}', not a plain decimal number")
            return 0.0
        return float(text)

    def whole(self, value, where, what, rule="whole numbers"):
        if abs(value - round(value)) > 1e-9:
            self.breach(where, rule, f"{what} {value:g} is not a whole number")

    def fields(self, el, names, where):
        """The element's children must be exactly these, in this order, each a number."""
        got = [c.tag for c in el]
        if got != names:
            self.breach(where, "fields", f"fields {got} where {names} are expected")
        return {c.tag: self.number(c, where) for c in el if len(c) == 0}

    def check(self, text: str):
        try:
            parser = ET.XMLParser(target=ET.TreeBuilder(insert_comments=True, insert_pis=True))
            root = ET.fromstring(text, parser=parser)
        except ET.ParseError as e:
            self.breach("document", "format", f"not well-formed XML ({e})")
            return self.breaches
        self.check_plain(root)
        if root.tag != "map":
            self.breach("document", "format", f"the root is <{root.tag}>, not <map>")
            return self.breaches
        self.check_order(root)
        finish = root.findall("FinishPos")
        score = root.findall("gameScore")
        manual = root.findall("ManualJoints")
        bodies = [self.read_body(b) for b in root.findall("body")]
        joints = [self.read_joint(i, j) for i, j in enumerate(root.findall("joint"))]
        self.finish = self.check_finish(finish)
        self.gold, self.silver = self.check_score(score)
        self.check_bodies(bodies)
        by_id = {}
        for b in bodies:
            by_id.setdefault(b.id, b)
        self.check_joints(joints, by_id)
        self.check_manual(manual, joints)
        self.check_erasers(bodies, joints)
        self.check_summary(bodies, joints)
        return self.breaches

    def check_plain(self, root):
        for el in root.iter():
            if el.tag is ET.Comment or el.tag is ET.ProcessingInstruction:
                self.breach("document", "format", "holds a comment or processing instruction")
                continue
            if el.attrib:
                self.breach("document", "format", f"<{el.tag}> has attributes")
            if len(el) and (el.text or "").strip():
                self.breach("document", "format", f"<{el.tag}> mixes text and elements")

    def check_order(self, root):
        rank = {"FinishPos": 0, "gameScore": 1, "ManualJoints": 2, "body": 3, "joint": 4}
        last = -1
        for c in root:
            if c.tag not in rank:
                self.breach("document", "order", f"unknown element <{c.tag}> in <map>")
                continue
            if rank[c.tag] < last:
                self.breach("document", "order", f"<{c.tag}> comes after a later kind of element")
            last = max(last, rank[c.tag])

    # --- header ---------------------------------------------------------------------------------------------
    def check_finish(self, finish):
        if len(finish) != 1:
            self.breach("document", "finish", f"{len(finish)} <FinishPos> where exactly one is expected")
            if not finish:
                return None
        v = self.fields(finish[-1], ["location1X", "location1Y", "type"], "finish")
        if v.get("location1X", 0) != 0 or v.get("type", 0) != 0:
            self.breach("finish", "finish", "location1X and type must be 0")
        h = v.get("location1Y", 0)
        self.whole(h, "finish", "the finish height", "finish")
        lo, hi = ((192, 270) if self.level in OUR_OWN else (177, 270)) if self.world == 1 else \
            ((240, 240) if self.level == 31 else (160, 257))
        if not lo <= h <= hi:
            self.breach("finish", "finish", f"finish height {h:g} outside {lo} to {hi}")
        return h

    def check_score(self, score):
        if len(score) != 1:
            self.breach("document", "star times", f"{len(score)} <gameScore> where exactly one is expected")
            if not score:
                return None, None
        v = self.fields(score[-1], ["scoreLevelGold", "scoreLevelSilver"], "star times")
        gold, silver = v.get("scoreLevelGold", 0), v.get("scoreLevelSilver", 0)
        self.whole(gold, "star times", "the gold time", "star times")
        self.whole(silver, "star times", "the silver time", "star times")
        if self.level == 31:
            if gold != 0 or silver != 0:
                self.breach("star times", "star times", "the closing scene stores 0 and 0")
        elif self.world == 1:
            if (gold, silver) != (12, 24) and not (gold in (10, 15, 20, 25) and silver == gold + 10):
                self.breach("star times", "star times",
                            f"gold {gold:g} and silver {silver:g}: gold is 10, 15, 20 or 25 with silver 10 above "
                            "(or 12 and 24)")
        else:
            if (gold, silver) != (30, 45) and not (10 <= gold <= 30 and silver == gold + 10 and silver <= 45):
                self.breach("star times", "star times",
                            f"gold {gold:g} and silver {silver:g}: gold 10 to 30 with silver 10 above (or 30 and 45)")
        return gold, silver

    # --- bodies ---------------------------------------------------------------------------------------------
    def read_body(self, el):
        b = Body(el)
        ident = el.find("id")
        b.where = f"body {ident.text.strip() if ident is not None and ident.text else '?'}"
        tags = [c.tag for c in el]
        head = tags[:len(BODY_FIELDS)]
        if head != BODY_FIELDS:
            self.breach(b.where, "fields", f"fields begin {head} where {BODY_FIELDS} are expected")
        for c in el:
            if c.tag in BODY_FIELDS:
                b.values[c.tag] = self.number(c, b.where)
        b.kind = int(b.values.get("type", 0))
        b.id = b.values.get("id", 0)
        b.figure = int(b.values.get("bodyFigureType", 0))
        b.static = b.values.get("isStatic", 0)
        b.x, b.y = b.values.get("locationX", 0), b.values.get("locationY", 0)
        b.w, b.h = b.values.get("sizeX", 0), b.values.get("sizeY", 0)
        b.angle = b.values.get("angle", 0)
        rest = list(el)[len(BODY_FIELDS):]
        if b.figure == 8:
            i = 0
            while i + 1 < len(rest) and rest[i].tag == "vertSprCoordX" and rest[i + 1].tag == "vertSprCoordY":
                b.outline.append((self.number(rest[i], b.where), self.number(rest[i + 1], b.where)))
                i += 2
            while i < len(rest) and rest[i].tag == "shapes":
                pc = []
                kids = list(rest[i])
                ok = len(kids) % 2 == 0 and all(
                    kids[k].tag == ("vertShapesCoordX" if k % 2 == 0 else "vertShapesCoordY") for k in range(len(kids)))
                if not ok:
                    self.breach(b.where, "fields", f"piece {len(b.pieces)} is not pairs of vertShapesCoordX/Y")
                for k in range(0, len(kids) - 1, 2):
                    pc.append((self.number(kids[k], b.where), self.number(kids[k + 1], b.where)))
                b.pieces.append(pc)
                i += 1
            if i != len(rest):
                self.breach(b.where, "fields", f"<{rest[i].tag}> where outline pairs or pieces are expected")
        elif rest:
            self.breach(b.where, "fields", f"a body of figure {b.figure} carries <{rest[0].tag}>")
        return b

    def check_bodies(self, bodies):
        n = len(bodies)
        lo, hi = (6, 21) if self.world == 1 else (6, 26)
        if self.level == 1:
            lo = 2
        if not lo <= n <= hi:
            self.breach("document", "bodies", f"{n} bodies, outside {lo} to {hi}")
        last = None
        seen = set()
        for b in bodies:
            if b.id in seen:
                self.breach(b.where, "ids", f"id {b.id:g} is used twice")
            seen.add(b.id)
            if last is not None and b.id <= last:
                self.breach(b.where, "ids", f"id {b.id:g} does not ascend (follows {last:g})")
            last = b.id
            self.whole(b.id, b.where, "the id", "ids")
            if not 0 <= b.id <= 100:
                self.breach(b.where, "ids", f"id {b.id:g} outside 0 to 100")
            self.check_body(b)
        actives = sum(1 for b in bodies if b.kind in ACTIVE)
        if self.level == 31:
            if actives:
                self.breach("document", "bodies", "the closing scene has no active objects")
        elif self.world == 2 and not 2 <= actives <= 9:
            self.breach("document", "bodies", f"{actives} active objects, outside 2 to 9")
        elif actives == 0:
            self.breach("document", "bodies", "no active object")

    def check_body(self, b):
        w = b.where
        if b.kind not in KIND_NAMES:
            self.breach(w, "kind and figure", f"kind {b.kind} is not a box, triangle, ball, ground, eraser or wood")
            return
        name = KIND_NAMES[b.kind]
        # Kind and figure.
        if b.kind == BOX and b.figure != 1 or b.kind == BALL and b.figure != 2 or b.kind == TRIANGLE and b.figure != 4:
            self.breach(w, "kind and figure", f"a {name} has figure {b.figure}")
        if b.kind in TERRAIN:
            allowed = self.terrain_figures(b.kind)
            if b.figure not in allowed:
                self.breach(w, "kind and figure", f"{name} of figure {b.figure} (allowed here: {sorted(allowed)})")
        # Whole numbers and positions.
        decimals_ok = self.world == 2 and self.level in CAVE_DECIMAL_POSITIONS
        for what, v in (("locationX", b.x), ("locationY", b.y)):
            if not decimals_ok:
                self.whole(v, w, what)
            elif abs(v * 100 - round(v * 100)) > 1e-6:
                self.breach(w, "whole numbers", f"{what} {v:g} carries more than hundredths")
        if not 0 <= b.x <= 460 or not 0 <= b.y <= 247:
            self.breach(w, "field bounds", f"origin ({b.x:g}, {b.y:g}) outside x 0 to 460, y 0 to 247")
        for what, v in (("sizeX", b.w), ("sizeY", b.h), ("isStatic", b.static), ("bodyFigureType", b.figure)):
            self.whole(v, w, what)
        self.check_size(b, name)
        self.check_angle(b, name)
        self.check_static(b, name)
        if b.figure == 8:
            self.check_polygon(b)
        self.check_extent(b)

    def terrain_figures(self, kind):
        if self.world == 1:
            return {GROUND: {8, 4} if self.level in ISLAND_GROUND_TRIANGLES else {8},
                    ERASER: {8, 4}, WOOD: {8, 2, 4}}[kind]
        allowed = {8}
        if kind == GROUND and self.level in CAVE_GROUND_BOXES:
            allowed.add(1)
        if kind == GROUND and self.level in CAVE_GROUND_TRIANGLES:
            allowed.add(4)
        if kind == WOOD and self.level in CAVE_WOOD_TRIANGLES:
            allowed.add(4)
        if kind == ERASER and self.level in CAVE_ERASER_TRIANGLES:
            allowed.add(4)
        return allowed

    def check_size(self, b, name):
        w, size = b.where, (b.w, b.h)
        if b.figure == 8:
            if size != (30, 30) and not (self.world == 2 and self.level in CAVE_BIG_POLYGON_SIZE
                                         and b.kind == ERASER and size == (90, 90)):
                self.breach(w, "sizes", f"a polygon stores the size {b.w:g} x {b.h:g}, not 30 x 30")
            return
        if self.world == 1:
            if b.kind in ACTIVE:
                if not (30 <= b.w <= 90 and 30 <= b.h <= 90) or b.w % 10 or b.h % 10:
                    self.breach(w, "sizes", f"{name} {b.w:g} x {b.h:g}: sides are multiples of 10 from 30 to 90")
                if b.kind == BALL and (b.w != b.h or b.w not in (30, 40)):
                    self.breach(w, "sizes", f"ball {b.w:g} x {b.h:g}: balls are 30 or 40 across")
                if b.kind == TRIANGLE and (b.w, b.h) != (40, 40):
                    self.breach(w, "sizes", f"triangle {b.w:g} x {b.h:g}: the triangle is 40")
            elif b.w != b.h or not 20 <= b.w <= 90 or b.w % 10:
                self.breach(w, "sizes", f"{name} {b.w:g} x {b.h:g}: terrain figures are square, 20 to 90")
        else:
            if b.kind == BOX and size not in CAVE_BOX_SIZES:
                self.breach(w, "sizes", f"box {b.w:g} x {b.h:g} is not one of the world's box sizes")
            if b.kind in (BALL, TRIANGLE) and (b.w != b.h or b.w not in (30, 50, 90)):
                self.breach(w, "sizes", f"{name} {b.w:g} x {b.h:g}: balls and triangles are 30, 50 or 90")
            if b.kind in TERRAIN and size != (30, 30):
                self.breach(w, "sizes", f"{name} of figure {b.figure} is {b.w:g} x {b.h:g}, not 30 x 30")

    def check_angle(self, b, name):
        deg = math.degrees(b.angle)
        k = round(deg)
        if b.angle > 0 or abs(b.angle - math.radians(k)) > 1e-9:
            self.breach(b.where, "angles", f"angle {b.angle!r} is not a whole number of degrees at or below 0")
            return
        if k == 0:
            return
        if self.world == 1:
            if not -357 <= k <= -1:
                self.breach(b.where, "angles", f"turned {k} degrees, outside -1 to -357")
        else:
            if not (b.kind in (WOOD, ERASER) and b.figure == 8):
                self.breach(b.where, "angles", f"a {name} of figure {b.figure} is turned; only wood and eraser "
                            "polygons are")
            if not -360 <= k <= -10:
                self.breach(b.where, "angles", f"turned {k} degrees, outside -10 to -360")

    def check_static(self, b, name):
        s = b.static
        if not 0 <= s <= 7:
            self.breach(b.where, "isStatic", f"isStatic {s:g} outside 0 to 7")
        if b.kind == GROUND:
            allowed = range(1, 8) if self.world == 1 else (1, 2, 3, 5)
            if s not in allowed:
                self.breach(b.where, "isStatic", f"ground with isStatic {s:g}")
        elif b.kind == ERASER:
            if self.world == 2 and s not in (0, 1, 2):
                self.breach(b.where, "isStatic", f"eraser with isStatic {s:g} (0, 1 or 2)")
        elif s != 0:
            if self.world == 1 and b.kind in ISLAND_FLAGGED.get(self.level, ()):
                return
            if self.world == 2 and (CAVE_HELD_ACTIVE.get(self.level) == b.kind or
                                    (b.kind == WOOD and self.level in CAVE_HELD_WOOD)):
                if s == 2:
                    return
            self.breach(b.where, "isStatic", f"a {name} stores isStatic {s:g}")

    def check_polygon(self, b):
        w = b.where
        for p in b.outline + [v for pc in b.pieces for v in pc]:
            if p[0] != int(p[0]) or p[1] != int(p[1]):
                self.breach(w, "whole numbers", f"vertex ({p[0]:g}, {p[1]:g}) is not whole")
                return
        outline = [(int(x), int(y)) for x, y in b.outline]
        pieces = [[(int(x), int(y)) for x, y in pc] for pc in b.pieces]
        lo, hi = (3, 20) if self.world == 1 else (3, 36)
        if not lo <= len(outline) <= hi:
            self.breach(w, "outline", f"{len(outline)} outline vertices, outside {lo} to {hi}")
        if len(outline) < 3:
            return
        problem = geometry.simple_polygon_problem(outline)
        if problem:
            self.breach(w, "outline", f"the outline is not simple: {problem}")
            return
        plo, phi = (1, 18) if self.world == 1 else (1, 34)
        if not plo <= len(pieces) <= phi:
            self.breach(w, "pieces", f"{len(pieces)} pieces, outside {plo} to {phi}")
        if not pieces:
            return
        verts = set(outline)
        ok = True
        for i, pc in enumerate(pieces):
            if len(pc) < 3:
                self.breach(w, "pieces", f"piece {i} has {len(pc)} vertices")
                ok = False
                continue
            if geometry.doubled_area(pc) <= 0:
                self.breach(w, "pieces", f"piece {i} is clockwise (y up)")
                ok = False
            elif not geometry.is_convex_ccw(pc, strict=self.world == 2) and \
                    not geometry.is_convex_ccw(pc, strict=False):
                self.breach(w, "pieces", f"piece {i} is not convex")
                ok = False
            elif self.world == 2 and not geometry.is_convex_ccw(pc, strict=True):
                self.breach(w, "pieces", f"piece {i} has three points on a line")
                ok = False
            for v in pc:
                if v not in verts:
                    self.breach(w, "pieces", f"piece {i} vertex ({v[0]}, {v[1]}) is not an outline vertex")
                    ok = False
            if self.world == 2 and abs(geometry.doubled_area(pc)) * 16 / 9 < 44:
                self.breach(w, "pieces", f"piece {i} is too thin (doubled area under 44 square pixels)")
        if len(pieces) == 1:
            allowed = (3, 4, 5, 7) if self.world == 1 else (3, 4, 5)
            if set(pieces[0]) != verts or len(pieces[0]) != len(outline):
                self.breach(w, "pieces", "a lone piece must be the outline itself")
            elif len(outline) not in allowed:
                self.breach(w, "pieces", f"a lone piece of {len(outline)} vertices (allowed: {allowed})")
        else:
            for i, pc in enumerate(pieces):
                if len(pc) != 3:
                    self.breach(w, "pieces", f"piece {i} of a body of several pieces is not a triangle")
                    ok = False
            if self.world == 2:
                expected = {len(outline) - 2}
                if b.kind == WOOD and self.level in CAVE_TRIANGLE_SHORT_OF_ONE:
                    expected.add(len(outline) - 3)
                if len(pieces) not in expected:
                    self.breach(w, "pieces", f"{len(pieces)} triangles for an outline of {len(outline)} vertices")
        if ok:
            problem = geometry.tiling_problem(outline, pieces)
            if problem:
                self.breach(w, "pieces", problem)

    # --- shapes in design units -----------------------------------------------------------------------------
    def shape_parts(self, b):
        """The body's physics shape at load, as convex counter-clockwise polygons and circles, absolute."""
        deg = math.degrees(b.angle)

        def place(pts):
            return [(b.x + q[0], b.y + q[1]) for q in (geometry.rotate(p, deg) for p in pts)]

        if b.figure == 8:
            return [("poly", place(pc)) for pc in b.pieces if len(pc) >= 3 and geometry.doubled_area(pc) > 0], []
        if b.figure == 2:
            return [], [((b.x, b.y), b.w / 2)]
        if b.figure == 4:
            h = b.w / 2
            return [("poly", place([(0, h), (-h, -h), (h, -h)]))], []
        hw, hh = b.w / 2, b.h / 2
        return [("poly", place([(-hw, -hh), (hw, -hh), (hw, hh), (-hw, hh)]))], []

    def check_extent(self, b):
        polys, circles = self.shape_parts(b)
        xs, ys = [], []
        for _, pts in polys:
            xs += [p[0] for p in pts]
            ys += [p[1] for p in pts]
        for (cx, cy), r in circles:
            xs += [cx - r, cx + r]
            ys += [cy - r, cy + r]
        if not xs:
            return
        if self.world == 1:
            box = (-3, 480, 0, 252)
        else:
            box = (0, 480, -15, 318.75)
        eps = 1e-6
        if min(xs) < box[0] - eps or max(xs) > box[1] + eps or min(ys) < box[2] - eps or max(ys) > box[3] + eps:
            self.breach(b.where, "field bounds",
                        f"spans x {min(xs):.2f} to {max(xs):.2f}, heights {min(ys):.2f} to {max(ys):.2f}, "
                        f"beyond x {box[0]} to {box[1]}, heights {box[2]} to {box[3]}")

    def contains(self, b, p, tol=1e-3):
        polys, circles = self.shape_parts(b)
        for _, pts in polys:
            if geometry.point_in_convex(p, pts, tol):
                return True
        return any(math.hypot(p[0] - c[0], p[1] - c[1]) <= r + tol for c, r in circles)

    # --- joints ---------------------------------------------------------------------------------------------
    def read_joint(self, index, el):
        j = {"index": index, "values": {}}
        for c in el:
            j["values"][c.tag] = self.number(c, f"joint {index}")
        v = j["values"]
        j["type"] = int(v.get("type", 0))
        j["a"], j["b"] = v.get("body1", 0), v.get("body2", 0)
        j["motor"] = v.get("enableMotor", 0) != 0
        j["where"] = f"joint {index} (bodies {j['a']:g} and {j['b']:g})"
        expected = ["type", "body1", "body2", "anchor1X", "anchor1Y", "enableMotor"]
        if j["motor"]:
            expected += ["motorTorque", "motorSpeed"]
        expected += ["collideConnected", "enableLimit"]
        if v.get("enableLimit", 0) == 0:
            expected += ["lowerAngle", "upperAngle"]
        got = [c.tag for c in el]
        if got != expected:
            self.breach(j["where"], "joint fields", f"fields {got} where {expected} are expected")
        j["at"] = (v.get("anchor1X", 0) * 30, v.get("anchor1Y", 0) * 30)
        return j

    def check_joints(self, joints, by_id):
        lo, hi = (1, 8) if self.world == 1 else (1, 14)
        if self.level == 1:
            lo = 0
        if not lo <= len(joints) <= hi:
            self.breach("document", "joint fields", f"{len(joints)} joints, outside {lo} to {hi}")
        for j in joints:
            v, w = j["values"], j["where"]
            t = j["type"]
            if t not in (1, 2):
                self.breach(w, "joint fields", f"type {t} is neither a free (1) nor a locked (2) hinge")
                continue
            if v.get("collideConnected", 0) != 0:
                self.breach(w, "joint fields", "collideConnected must be 0")
            limit = v.get("enableLimit", 0)
            if t == 1 and (limit != 0 or v.get("lowerAngle", 0) != 0 or v.get("upperAngle", 0) != 0):
                self.breach(w, "joint fields", "a free hinge has enableLimit 0 and both angles 0")
            if t == 2 and (limit != 1 or j["motor"]):
                self.breach(w, "joint fields", "a locked hinge has enableLimit 1 and no motor")
            ends = []
            for key in ("a", "b"):
                ident = j[key]
                if ident == -1:
                    ends.append(None)
                elif ident in by_id:
                    ends.append(by_id[ident])
                else:
                    self.breach(w, "joint ends", f"no body has id {ident:g}")
                    ends.append(None)
            j["ends"] = ends
            if j["a"] == j["b"]:
                self.breach(w, "joint ends", "joins a body to itself" if j["a"] != -1 else "joins the world twice")
            if self.world == 2 and 0 in (j["a"], j["b"]):
                self.breach(w, "joint ends", "an end names id 0, which finds the finish line")
            # Anchors: whole design units, inside both bodies.
            ax, ay = j["at"]
            if abs(ax - round(ax)) > 1e-6 or abs(ay - round(ay)) > 1e-6:
                self.breach(w, "anchors", f"anchor ({ax:g}, {ay:g}) is not in whole design units")
            for body in ends:
                if body is not None and not self.contains(body, (ax, ay)):
                    self.breach(w, "anchors", f"anchor ({ax:.2f}, {ay:.2f}) lies outside body {body.id:g}")
            self.check_motor(j, ends)
            self.check_joint_kinds(j, ends)

    def check_motor(self, j, ends):
        v, w = j["values"], j["where"]
        if not j["motor"]:
            return
        if j["type"] != 1:
            return
        torque, speed = v.get("motorTorque", 0), v.get("motorSpeed", 0)
        lo, hi = (-20, 15) if self.world == 1 else (-13, 5)
        if speed == 0 or speed != int(speed) or not lo <= speed <= hi:
            self.breach(w, "motors", f"speed {speed:g}: a whole number from {lo} to {hi}, never 0")
        a, b = ends
        if torque == 100000:
            if a is not None or b is None or b.kind != WOOD:
                self.breach(w, "motors", "a motor of torque 100000 turns a wood piece (second) about the world (first)")
        elif torque == 200000:
            if a is None or b is None or a.kind == GROUND or b.kind == GROUND:
                self.breach(w, "motors", "a motor of torque 200000 joins two moving bodies")
            for body, other in ((a, b), (b, a)):
                if body is not None and body.figure == 2:
                    d = math.hypot(j["at"][0] - body.x, j["at"][1] - body.y)
                    if d > 1 + 1e-9:
                        self.breach(w, "motors", f"the wheel's hinge lies {d:.2f} from the centre of body {body.id:g}")
        else:
            self.breach(w, "motors", f"torque {torque:g} is neither 100000 nor 200000")

    def check_joint_kinds(self, j, ends):
        if self.world != 2:
            return
        kinds = sorted("world" if e is None else KIND_NAMES.get(e.kind, "?") for e in ends)
        pair = tuple(kinds)
        if j["type"] == 2:
            allowed = {("eraser", "ground"), ("eraser", "world"), ("eraser", "wood"), ("ball", "world"),
                       ("box", "world"), ("wood", "world")}
        elif j["motor"]:
            return
        else:
            allowed = {("wood", "world"), ("ground", "wood"), ("wood", "wood"), ("ball", "wood"),
                       ("eraser", "world")}
        if pair not in allowed:
            self.breach(j["where"], "joint ends", f"a {'locked' if j['type'] == 2 else 'free'} hinge between "
                        f"{kinds[0]} and {kinds[1]}")

    def check_manual(self, manual, joints):
        if len(manual) != len(joints):
            self.breach("document", "manual joints", f"{len(manual)} ManualJoints records for {len(joints)} joints")
        records = []
        for i, m in enumerate(manual):
            v = self.fields(m, ["location1X", "location1Y", "type", "motor"], f"ManualJoints {i}")
            records.append((v.get("location1X"), v.get("location1Y"), v.get("type"), v.get("motor")))
        left = Counter(records)
        for j in joints:
            v = j["values"]
            torque, speed = v.get("motorTorque", 0), v.get("motorSpeed", 0)
            x, y = round(j["at"][0], 6), round(320 - j["at"][1], 6)
            motors = {0} if not j["motor"] else ({speed} if torque == 100000 else {speed, -speed})
            if j["type"] == 2:
                motors = {0, -1}
            found = None
            for rec in left:
                if left[rec] and rec[0] == x and rec[1] == y and rec[2] == j["type"] - 1 and rec[3] in motors:
                    found = rec
                    break
            if found is None:
                self.breach(j["where"], "manual joints", f"no ManualJoints record matches (expected location "
                            f"({x:g}, {y:g}), type {j['type'] - 1}, motor in {sorted(motors)})")
            else:
                left[found] -= 1
        for rec, n in left.items():
            if n > 0:
                self.breach("document", "manual joints", f"ManualJoints record {rec} matches no joint")

    def check_erasers(self, bodies, joints):
        for b in bodies:
            if b.kind != ERASER:
                continue
            holding = [j for j in joints if b in j.get("ends", ())]
            locks = [j for j in holding if j["type"] == 2]
            if b.static:
                if len(locks) != 1:
                    self.breach(b.where, "hidden erasers", f"a hidden eraser is held by {len(locks)} locked hinges, "
                                "not exactly one")
                    continue
                other = [e for e in locks[0]["ends"] if e is not b]
                other = other[0] if other else None
                ok = other is None or other.kind == GROUND
                if not ok:
                    self.breach(b.where, "hidden erasers", "a hidden eraser is held to something that moves")
            elif self.world == 1:
                if not any(e is not None and e is not b and e.kind == WOOD for j in holding for e in j["ends"]):
                    self.breach(b.where, "visible erasers", "a drawn eraser is held by a hinge to a wood piece")

    # --- the level's row ------------------------------------------------------------------------------------
    def check_summary(self, bodies, joints):
        count = Counter(b.kind for b in bodies)
        hidden = sum(1 for b in bodies if b.kind == ERASER and b.static)
        visible = count[ERASER] - hidden
        figures = tuple(sum(1 for b in bodies if b.figure == f) for f in (1, 2, 4, 8))
        typed = [j for j in joints if j["type"] in (1, 2)]
        motor = sum(1 for j in typed if j["type"] == 1 and j["motor"])
        free = sum(1 for j in typed if j["type"] == 1 and not j["motor"])
        locked = sum(1 for j in typed if j["type"] == 2)
        motors = sorted((int(j["values"].get("motorSpeed", 0)), int(j["values"].get("motorTorque", 0)))
                        for j in typed if j["motor"])
        if self.world == 1:
            row = ISLAND.get(self.level)
            if row is None:
                return
            got = (self.finish, self.gold, self.silver, count[BOX], count[TRIANGLE], count[BALL], count[GROUND],
                   count[ERASER], hidden, count[WOOD], figures, motor, free, locked)
            names = ("finish height", "gold", "silver", "boxes", "triangles", "balls", "ground pieces", "erasers",
                     "hidden erasers", "wood pieces", "figures box/circle/triangle/polygon", "hinges with motor",
                     "free hinges without motor", "locked hinges")
        else:
            row = CAVE.get(self.level)
            if row is None:
                return
            row = row[:-1] + (sorted(row[-1]),)
            got = (self.finish, self.gold, self.silver, count[BOX], count[TRIANGLE], count[BALL], count[GROUND],
                   visible, hidden, count[WOOD], len(bodies), free, motor, locked, motors)
            names = ("finish height", "gold", "silver", "boxes", "triangles", "balls", "ground pieces",
                     "visible erasers", "hidden erasers", "wood pieces", "bodies", "free hinges", "motorised hinges",
                     "locked hinges", "motors (speed, torque)")
        for name, want, have in zip(names, row, got):
            if want != have:
                self.breach("summary", "summary", f"{name} {have} where the level has {want}")


def level_of(path: pathlib.Path):
    m = re.fullmatch(r"level(\d+)\.xml", path.name)
    return int(m.group(1)) if m else None


def check_text(level: int, text: str, label: str = ""):
    return Checker(level, label).check(text)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("files", nargs="*", type=pathlib.Path)
    parser.add_argument("--level", type=int, help="the level number of a single document")
    args = parser.parse_args(argv)
    files = args.files or sorted(HERE.parent.parent.glob("src/maps/level*.xml"), key=lambda p: level_of(p) or 0)
    breaches = []
    for path in files:
        level = args.level if args.level else level_of(path)
        if level is None or not 1 <= level <= 31:
            breaches.append(f"{path}: cannot tell the level number (name it levelN.xml or pass --level)")
            continue
        breaches += check_text(level, path.read_text(), str(path))
    for line in breaches:
        print(line)
    if not breaches:
        print(f"{len(files)} level documents pass")
    return 1 if breaches else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
