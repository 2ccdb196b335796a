"""Level 16 (2-1): the cliff, the see-saw and the turning cross.

Header
- Finish height 233: the line at screen y 114, its strip from y 109 to 119 (heights 229.5 to 237).
- Gold 10 s, silver 20 s.

Bodies (ids in document order)
- 1 ball, 30 across, centre (117, 175): it rests on the cliff's step (height 160), 2 units (2.7 px) from the
  cliff's upper face at x 100; its top at 190, 52.7 px below the strip's lower edge. Its right half lies
  beyond the step's edge at x 120. Six growths to 119.997 px.
- 2 triangle, 30, centre (272, 35): base on the board's top (20) from x 257 to 287, 2 units past the
  board's right end; its top at 50, 239.3 px below the strip's lower edge. Six growths.
- 3 cliff (ground), 8 vertices, 6 triangles, 335 x 205: the block x 0 to 100 up to 205; the step at 160
  from x 100 to 120 (45 below the top, 20 wide); the lower face at x 120 down to the floor strip, which is
  5 thick and reaches x 335. Right of x 335 the bottom of the screen is open.
- 4 fulcrum (ground triangle, 30), centre (200, 2): point up at (200, 17), its base below the strip's top
  and partly under the baseline, in the screen's bottom band.
- 11 see-saw board (wood), 130 x 5, x 155 to 285, heights 15 to 20: level across the fulcrum's point, which
  sinks 2 units into it; hinged at (200, 16), 45 from its left end, so the right arm (85) is the longer.
- 13 cross (wood), 12 vertices in 10 triangles: a plus 65 x 65 with bars 15 thick, x 188 to 253 and
  heights 169 to 234 about the hinge (220, 201), its centre half a unit off the hinge on each axis. The
  upper arm's top (234) lies inside the strip. Its farthest corners are 33.96 from the hinge: the arms
  sweep a circle of 45.3 px radius.
- 14 hook (ground), 10 vertices, 8 triangles, 130 x 70 (x 170 to 300, heights 179 to 249): a post
  x 170 to 180 from 179 to 235; from it an arm rises to the right over the cross and runs level from x 214
  to 300, its underside at 239 (above the strip's top at 237); its top stays at 241 as far as x 280, below
  the level's label, and rises to 249 at its right end. The arm's underside comes 37.17 from the cross's
  hinge: 4.3 px outside the sweep circle, the nearest of all pieces.
- 15 hook spike (hidden eraser), one triangle 25 x 10: its base 2 units inside the post's left face,
  heights 220 to 230, its tip at (147, 225) pointing left.
- 16 foot spike (hidden eraser), one triangle 10 x 20, point up: base x 125 to 135 sunk 1 unit into the
  floor strip, tip at (130, 24); 5 units (6.7 px) right of the cliff's foot, under the ball's right half.
- 17 right shelf (ground), 11 vertices, 9 triangles, 155 x 115 (x 325 to 480, heights 140 to 255): a lip
  that slopes up to the right into a flat top at 180 (66 px below the strip) from x 360 to 460, and a
  wall x 460 to 480 whose top at 255 is 24 px above the strip.

Joints (the editor's records in the order 2, 3, 1, 4)
1. Motorised hinge, world to cross at (220, 201): speed -5 (counter-clockwise on the screen), torque 100000.
2. Locked hinge, hook spike to hook at (171, 225).
3. Locked hinge, foot spike to world at (130, 8).
4. Free hinge, fulcrum to board at (200, 16), just below the point, inside both.

Behaviour
- The board's weight and the triangle lie right of its hinge: it tips right until its right end rests on
  the floor strip, 6.8 degrees from level, its left end 7.1 px higher.
- The cross's arms pass through the strip at every quarter turn; wood counts nothing for the finish.
- Dropped straight down from the step, the ball falls onto the foot spike.
- A ball or triangle resting on the shelf's top reaches the strip once it is 50 units (two growths) tall.
- The way up: two quick growths push the ball off the step past the foot spike onto the board's raised
  left end; the board flings the triangle up under the cross, whose lower arm, moving right, bats it onto
  the shelf, where three growths make it reach the strip whichever side it lies on.
"""

from leveldesign import Level

CLIFF = [(0, 0), (0, 205), (100, 205), (100, 160), (120, 160), (120, 5), (335, 5), (335, 0)]
CROSS = [(-7, 33), (8, 33), (8, 8), (33, 8), (33, -7), (8, -7), (8, -32), (-7, -32), (-7, -7), (-32, -7),
         (-32, 8), (-7, 8)]
# The hook relative to the cross's hinge.
HOOK = [(-50, -22), (-50, 34), (-35, 40), (60, 40), (80, 48), (80, 38), (-6, 38), (-13, 35), (-40, 22),
        (-40, -22)]
CROSS_AT = (220, 201)
FULCRUM_X = 200
SHELF = [(325, 162), (335, 168), (348, 175), (360, 180), (460, 180), (460, 255), (480, 255), (480, 140),
         (370, 140), (340, 148), (329, 153)]


def build():
    lv = Level(16, finish=233, gold=10, silver=20)
    lv.ball(1, at=(117, 175), d=30)
    fx = FULCRUM_X
    lv.triangle(2, at=(fx + 72, 35), size=30)
    lv.ground(3, at=(0, 0), outline=CLIFF)
    fulcrum = lv.ground(4, triangle=30, at=(fx, 2))
    board = lv.wood(11, at=(fx + 20, 17), outline=[(fx - 45, 15), (fx - 45, 20), (fx + 85, 20), (fx + 85, 15)])
    cx, cy = CROSS_AT
    cross = lv.wood(13, at=CROSS_AT, outline=CROSS, relative=True)
    hook = lv.ground(14, at=(cx - 50, cy - 22), outline=[(cx + x, cy + y) for x, y in HOOK], static=2)
    hook_spike = lv.eraser(15, at=(cx - 48, cy + 19),
                           outline=[(cx - 48, cy + 19), (cx - 73, cy + 24), (cx - 48, cy + 29)])
    foot_spike = lv.eraser(16, at=(125, 4), outline=[(125, 4), (130, 24), (135, 4)])
    lv.ground(17, at=(325, 140), outline=SHELF)
    lv.hinge(None, cross, at=CROSS_AT, motor=(-5, 100000))
    lv.lock(hook_spike, hook, at=(cx - 49, cy + 24))
    lv.lock(foot_spike, None, at=(130, 8))
    lv.hinge(fulcrum, board, at=(fx, 16))
    lv.manual_order = [1, 2, 0, 3]
    return lv
