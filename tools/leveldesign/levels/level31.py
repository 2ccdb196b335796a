"""Level 31: the closing scene. Six letters hang in a row from free hinges to the world and swing under
gravity: THE in wood on the left, END in visible erasers on the right. No active object: nothing grows,
nothing wins, nothing is stored.

Header
- Finish height 240: the finish line at screen y 105, its strip from 100 to 110, far above the letters.
  Star times 0 and 0.

Letters (straight edges, cut into triangles; size 30 x 30 stored, angle 0, isStatic 0), left to right,
as (left, bottom) of the letter's box and the pivot, absolute:
- T, id 1, wood, 52 x 52, 8 vertices: box from (40, 12); the bar 12 thick on a stem 12 wide. Pivot
  (63, 57), in the bar above the stem's left part. Centre of mass 10.73 units (14.3 px) from it, below and
  a little right: it first turns clockwise and hangs 16 degrees clockwise.
- H, id 2, wood, 44 x 56, 12 vertices: box from (104, 10); the crossbar from 24 to 34 up. Pivot (122, 43),
  in the crossbar near its upper edge, a little left of its middle. Centre of mass 6.3 units (8.4 px) away,
  below and right: clockwise, hanging 39 degrees clockwise.
- E, id 3, wood, 44 x 64, 12 vertices: box from (160, 8); arms 12 thick, the middle one shorter. Pivot
  (179, 63), in the top arm just right of the spine. Centre of mass 23 units (30.7 px) away, almost straight
  below, a little left: counter-clockwise, hanging 2 degrees counter-clockwise.
- E, id 4, visible eraser, 56 x 68, 12 vertices: box from (252, 11); spine and top arm 14 thick. Pivot
  (278, 67), in the top arm, 12 in from its inner corner with the spine. Centre of mass 21.4 units
  (28.6 px) away, below and a little left: counter-clockwise, hanging 8 degrees counter-clockwise.
- N, id 5, visible eraser, 80 x 72, 10 vertices: box from (318, 7); the diagonal from the top of the left
  stem to the foot of the right one. Pivot (355, 41), in the diagonal a little left of and below the
  letter's middle. Centre of mass 3.6 units (4.8 px) away, above and right: clockwise, and it tips over,
  hanging 124 degrees clockwise.
- D, id 7, visible eraser, 64 x 68, 12 vertices: box from (408, 4); a straight-edged bowl with its counter
  opened by a slit at the foot of the spine. Pivot (436, 68), in the middle of the top bar. Centre of mass
  29.5 units (39.3 px) away, below and a little left: counter-clockwise, hanging 5 degrees counter-clockwise.
  Its far corner is 69.9 units (93.2 px) from the pivot, so nothing of it rises above height 138 (screen y
  241); no letter rises above screen y 234.

Swinging from the start pose to twice its hanging angle, T and H sweep into each other's range, so do the
eraser E and the N, and the N and the D; the wooden E's range stays 3.5 units (4.7 px) from the H's and far
from the eraser E's. At the start no two letters touch. THE spans screen x 53 to 272 and END 336 to 629;
the words are 48 units (64 px) apart, the letters within a word 12 and 10 units.
"""

from leveldesign import Level

T = [(0, 40), (0, 52), (52, 52), (52, 40), (32, 40), (32, 0), (20, 0), (20, 40)]
H = [(0, 0), (0, 56), (12, 56), (12, 34), (32, 34), (32, 56), (44, 56), (44, 0), (32, 0), (32, 24), (12, 24),
     (12, 0)]
E_WOOD = [(0, 0), (0, 64), (44, 64), (44, 52), (12, 52), (12, 38), (36, 38), (36, 26), (12, 26), (12, 12),
          (44, 12), (44, 0)]
E_ERASER = [(0, 0), (0, 68), (56, 68), (56, 54), (14, 54), (14, 40), (44, 40), (44, 28), (14, 28), (14, 12),
            (56, 12), (56, 0)]
N = [(0, 0), (0, 72), (16, 72), (64, 22), (64, 72), (80, 72), (80, 0), (64, 0), (16, 50), (16, 0)]
D = [(0, 0), (0, 68), (40, 68), (64, 34), (40, 0), (16, 0), (16, 12), (36, 12), (52, 34), (36, 56), (12, 56),
     (12, 0)]

# id, kind, outline, (left, bottom), pivot in the letter's own frame
LETTERS = [
    (1, "wood", T, (40, 12), (23, 45)),
    (2, "wood", H, (104, 10), (18, 33)),
    (3, "wood", E_WOOD, (160, 8), (19, 55)),
    (4, "eraser", E_ERASER, (252, 11), (26, 56)),
    (5, "eraser", N, (318, 7), (37, 34)),
    (7, "eraser", D, (408, 4), (28, 64)),
]


def build():
    lv = Level(31, finish=240, gold=0, silver=0)
    for ident, kind, outline, (ox, oy), (px, py) in LETTERS:
        points = [(ox + x, oy + y) for x, y in outline]
        if kind == "wood":
            letter = lv.wood(ident, outline=points)
        else:
            letter = lv.eraser(ident, hidden=False, outline=points)
        lv.hinge(None, letter, at=(ox + px, oy + py))
    return lv
