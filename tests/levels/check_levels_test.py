"""The level document checker passes level 1 and names the fault in broken copies of it."""

import pathlib
import re
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tools" / "leveldesign"))

import check_levels  # noqa: E402
import leveldesign  # noqa: E402

LEVEL1 = (ROOT / "src" / "maps" / "level1.xml").read_text()

# A locked hinge from the ball (id 5) to the world, at the ball's centre, with its editor record.
JOINT = """  <joint>
    <type>2</type>
    <body1>5</body1>
    <body2>-1</body2>
    <anchor1X>{x}</anchor1X>
    <anchor1Y>{y}</anchor1Y>
    <enableMotor>0</enableMotor>
    <collideConnected>0</collideConnected>
    <enableLimit>1</enableLimit>
  </joint>
"""
MANUAL = """  <ManualJoints>
    <location1X>245</location1X>
    <location1Y>173</location1Y>
    <type>1</type>
    <motor>0</motor>
  </ManualJoints>
"""


def with_joint(text, x=245 / 30, y=147 / 30, manual=True):
    text = text.replace("</map>", JOINT.format(x=x, y=y) + "</map>")
    if manual:
        text = text.replace("  <body>", MANUAL + "  <body>", 1)
    return text


def first_piece(text, replacement):
    """Replaces the hill's first piece, (0, 0) (62, 64) (31, 35)."""
    old = re.search(r"    <shapes>.*?</shapes>\n", text, re.S).group(0)
    new = "    <shapes>\n" + "".join(
        f"      <vertShapesCoordX>{x}</vertShapesCoordX>\n      <vertShapesCoordY>{y}</vertShapesCoordY>\n"
        for x, y in replacement) + "    </shapes>\n"
    return text.replace(old, new, 1)


def drop_first_piece(text):
    return re.sub(r"    <shapes>.*?</shapes>\n", "", text, count=1, flags=re.S)


BROKEN = [
    # (what is broken, the document, the line expected among the breaches)
    ("a piece turned clockwise", first_piece(LEVEL1, [(0, 0), (31, 35), (62, 64)]),
     "level 1: body 4: pieces: piece 0 is clockwise (y up)"),
    ("a piece vertex off the outline", first_piece(LEVEL1, [(0, 0), (62, 64), (30, 35)]),
     "level 1: body 4: pieces: piece 0 vertex (30, 35) is not an outline vertex"),
    ("pieces that leave a gap", drop_first_piece(LEVEL1),
     "level 1: body 4: pieces: the pieces leave a gap"),
    ("an anchor outside its body", with_joint(LEVEL1, x=300 / 30, y=147 / 30),
     "level 1: joint 0 (bodies 5 and -1): anchors: anchor (300.00, 147.00) lies outside body 5"),
    ("a missing ManualJoints", with_joint(LEVEL1, manual=False),
     "level 1: joint 0 (bodies 5 and -1): manual joints: no ManualJoints record matches"),
    ("a finish height off the table", LEVEL1.replace("<location1Y>177</location1Y>", "<location1Y>178</location1Y>"),
     "level 1: summary: summary: finish height 178.0 where the level has 177"),
    ("bodies out of id order", LEVEL1.replace("<id>4</id>", "<id>9</id>"),
     "level 1: body 5: ids: id 5 does not ascend (follows 9)"),
    ("a comment", LEVEL1.replace("<map>", "<map><!-- note -->"),
     "level 1: document: format: holds a comment"),
    ("a ball of a box's figure", LEVEL1.replace("<bodyFigureType>2</bodyFigureType>",
                                                "<bodyFigureType>1</bodyFigureType>"),
     "level 1: body 5: kind and figure: a ball has figure 1"),
    ("a body outside the field", LEVEL1.replace("<locationY>147</locationY>", "<locationY>240</locationY>"),
     "level 1: body 5: field bounds:"),
]


class CheckerTest(unittest.TestCase):
    def test_level_one_passes(self):
        self.assertEqual(check_levels.check_text(1, LEVEL1), [])

    def test_a_locked_hinge_with_its_record_is_only_off_the_summary(self):
        breaches = check_levels.check_text(1, with_joint(LEVEL1))
        self.assertEqual(breaches, ["level 1: summary: summary: locked hinges 1 where the level has 0"])

    def test_broken_copies_are_named(self):
        for what, text, line in BROKEN:
            with self.subTest(what):
                breaches = check_levels.check_text(1, text)
                self.assertTrue(any(b.startswith(line) for b in breaches), f"{line!r} not in {breaches}")


class BuilderTest(unittest.TestCase):
    def test_concave_outline_is_cut_into_triangles_that_tile_it(self):
        # An L of 6 vertices given clockwise (y up).
        outline = [(0, 0), (0, 40), (10, 40), (10, 10), (40, 10), (40, 0)]
        pieces = leveldesign.cut(outline, 4)
        self.assertEqual(len(pieces), 4)
        self.assertTrue(all(leveldesign.geometry.doubled_area(p) > 0 for p in pieces))
        self.assertIsNone(leveldesign.geometry.tiling_problem(outline, pieces))

    def test_convex_outline_stays_one_piece_where_the_world_allows(self):
        hexagon = [(0, 0), (20, -10), (40, 0), (40, 20), (20, 30), (0, 20)]
        self.assertEqual(len(leveldesign.cut(hexagon[:5], 20)), 1)
        self.assertEqual(len(leveldesign.cut(hexagon, 20)), 4)  # six vertices: triangles in the cave

    def test_written_level_passes_the_checker(self):
        lv = leveldesign.Level(3, finish=230, gold=15, silver=25)
        floor = lv.ground(1, outline=[(0, 0), (480, 0), (480, 60), (300, 60), (300, 20), (180, 20), (180, 60),
                                      (0, 60)], at=(0, 0))
        plank = lv.wood(2, outline=[(200, 30), (280, 30), (280, 40), (200, 40)], at=(200, 30))
        lv.eraser(3, outline=[(20, 60), (40, 60), (30, 70)], at=(20, 60))
        for k, x in enumerate((60, 100, 140, 380)):
            lv.box(10 + k, at=(x, 75), size=(30, 30))
        lv.hinge(None, plank, at=(240, 35), motor=(3, 100000))
        lv.lock(lv.bodies[2], floor, at=(30, 60))
        self.assertEqual(check_levels.check_text(3, lv.xml()), [])


if __name__ == "__main__":
    unittest.main()
