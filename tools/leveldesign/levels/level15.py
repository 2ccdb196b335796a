"""Level 15 (1-15): the stack between the posts under the cut-cornered blades, the chamber and the lift.

- Finish height 245 (screen y 98, which puts the band's centre at 245.25; band from 241.5 up); gold 15 s,
  silver 25 s. Twenty-one bodies; one free hinge and five locked hinges. Every eraser is hidden and stores
  isStatic 6; the ground stores 1, the upper structure 7.
- Ground 10, the base, across the whole width: a floor slab at 2 to 12; a wall at the left edge (x 0 to 15)
  up to 62; the left pit (x 15 to 115, floor at 12); the middle block (x 130 to 300), top at 67, reached from
  the left pit by a slope from (115, 12) to (130, 32) and a straight face above it; the right pit (x 300 to
  465, floor at 12); a wall at the right edge (x 465 to 480) up to 237.
- Ground 12, a ledge 25 x 10 in the left pit (x 70 to 95, heights 52 to 62), level with the left wall's top.
- Ground 14 and 16, posts 10 x 110 above the left pit (x 10 to 20 and 61 to 71, heights 86 to 196), a shaft
  41 wide between them.
- Ground 18, the upper structure, x 155 to the right edge: a wall x 155 to 165 from 151 up to 236; the
  ceiling over x 155 to 480 at 226 to 236; a stub 10 x 10 hanging from it (x 225 to 235, down to 216) and a
  small point down to (470, 221) at the right edge; below, a solid wedge whose upper face is a ramp from
  (165, 206) down to (240, 156) (33.7 degrees), continued by a shelf 5 thick (top 156, underside 151) to
  x 400. Between ramp and shelf and the ceiling lies a chamber 70 high, open downward between x 400 and the
  right wall (465) into the right pit. Only the space left of x 155 is open up to the band.
- Wood 20, the bridge, a plank 80 x 5 (x 0 to 80, heights 62 to 67) with a pedestal 30 wide rising to 82 in
  its middle (x 25 to 55); its ends lie on the left wall's top and on the ledge.
- Wood 26, the top plank, 80 x 5 (x 1 to 81, heights 202 to 207), on the tall box's top, 6 above the posts.
- Wood 52, the lift plank, 155 x 20 (x 305 to 460, heights 52 to 72), 5 from each wall of the right pit, on
  box 50.
- Wood 100, the flap, an upright bar 10 x 85 (x 405 to 415, heights 105 to 190), on a free hinge to the world
  at (411, 161), the world first, 56 above its lower end; it hangs 5 right of the shelf's end and 33 above
  the lift plank.
- Box 22, 30 x 30, on the pedestal (x 25 to 55, heights 82 to 112, centre (40, 97)), between the posts' feet.
- Box 24, the tall box, 40 x 90, on box 22 (x 21 to 61, heights 112 to 202, centre (41, 157)), 1 from the left
  post and touching the right one; it carries the top plank.
- Box 28, 30 x 30, on the top plank (x 24 to 54, heights 207 to 237, centre (39, 222)), 5 from the left
  cut-cornered eraser and 4 from the right one; its top lies 4.5 below the band.
- Ball 40, 30 across, centred at (196, 203) on the ramp (14.7 from its line). Triangle 42, size 40, at
  (222, 201) (x 202 to 242, heights 181 to 221, point (222, 221)), its base's left corner on the ramp
  (181.3 at x 202), all but touching the ball.
- Box 50, 50 x 40, on the right pit's floor (x 356 to 406, heights 12 to 52, centre (381, 32)), under the lift
  plank. Ball 54, 30 across, centred at (383, 87) on the lift plank.
- Erasers 30 and 32, blocks 15 x 10 at the posts' feet, each with three corners in a row on one side: x 4 to
  19 at 81 to 91, 1 short of the left post's inner face, locked to that post at (15, 87), the post first;
  x 61 to 76 at 82 to 92, flush with the right post's inner face, locked to that post at (69, 86). Box 22
  has 6 to spare on each side between them: its one growth (4.9999 each way) leaves it 1 from each block.
  With 5 to spare the grown box would come within the physics' contact skin (0.45 units between two
  polygons) of both blocks and die at once, and the growth that lifts the stack would never hold.
- Erasers 34 and 36, blocks 10 wide and 15 high above the posts whose side facing the other block has both
  corners cut at 45 degrees by 5. Their outline about the origin, on the flat side: (0, -5), (0, 0),
  (0, 10), (-5, 10), (-10, 5), (-10, 0), (-5, -5) (three corners in a row on the flat side). Eraser 36 has
  its origin at (68, 226) and no turn: x 58 to 68, heights 221 to 236. Eraser 34 has its origin at (9, 230)
  and is turned half a turn (stored as -180 degrees): only so does it lie at x 9 to 19, heights 220 to 235.
  Locked to the world at (15, 226) and (62, 229).
- Eraser 44, a small four-cornered piece under the ceiling left of the stub: its left side upright at x 211
  from 224 to 229, its lowest corner (216, 219), its right corner (221, 224); its top corner reaches 3 into
  the ceiling. Locked to the upper structure at (213, 227), inside both: joined, the two do not collide,
  so the corner's overlap with the ceiling cannot push it out (locked to the world instead, the contact
  with the ceiling turns it 26 degrees about its lock at the first step, away from where the background
  draws it).
- Relations: the left side is one stack (bridge, box 22, the tall box, the top plank, box 28); nothing but
  the tall box holds the top plank. Box 22 widens toward the blocks at the posts' feet and, grown once,
  lifts the whole stack by 10, the top box's top into the band (4.5 below it at the start). The
  tall box grows once only (to 50 wide, its height at the cap) and fills the shaft's width (40 of 41). Box 28
  widens toward the cut-cornered blocks. Box 50, grown four times (about 90 x 80), lifts the lift plank and
  ball 54 by up to 40; the shelf's underside (151) lies over the pit's left part, the flap in the gap.
"""

from leveldesign import Level

CUT_BLOCK = [(0, -5), (0, 0), (0, 10), (-5, 10), (-10, 5), (-10, 0), (-5, -5)]


def build():
    lv = Level(15, finish=245, gold=15, silver=25)
    lv.ground(10, outline=[(0, 2), (480, 2), (480, 237), (465, 237), (465, 12), (300, 12), (300, 67), (130, 67),
                           (130, 32), (115, 12), (15, 12), (15, 62), (0, 62)])
    lv.ground(12, outline=[(70, 52), (95, 52), (95, 62), (70, 62)])
    left_post = lv.ground(14, outline=[(10, 86), (20, 86), (20, 196), (10, 196)])
    right_post = lv.ground(16, outline=[(61, 86), (71, 86), (71, 196), (61, 196)])
    upper = lv.ground(18, static=7, outline=[(155, 151), (400, 151), (400, 156), (240, 156), (165, 206), (165, 226),
                                     (225, 226), (225, 216), (235, 216), (235, 226), (460, 226), (470, 221),
                                     (480, 226), (480, 236), (155, 236)])
    lv.wood(20, outline=[(0, 62), (80, 62), (80, 67), (55, 67), (55, 82), (25, 82), (25, 67), (0, 67)])
    lv.box(22, at=(40, 97), size=(30, 30))
    lv.box(24, at=(41, 157), size=(40, 90))
    lv.wood(26, outline=[(1, 202), (81, 202), (81, 207), (1, 207)])
    lv.box(28, at=(39, 222), size=(30, 30))
    left_foot = lv.eraser(30, static=6, lone=True, outline=[(4, 81), (19, 81), (19, 86), (19, 91), (4, 91)])
    right_foot = lv.eraser(32, static=6, lone=True, outline=[(61, 82), (76, 82), (76, 92), (61, 92), (61, 87)])
    left_cut = lv.eraser(34, static=6, lone=True, at=(9, 230), outline=CUT_BLOCK, relative=True, angle=-180)
    right_cut = lv.eraser(36, static=6, lone=True, at=(68, 226), outline=CUT_BLOCK, relative=True)
    lv.ball(40, at=(196, 203), d=30)
    lv.triangle(42, at=(222, 201), size=40)
    corner = lv.eraser(44, static=6, outline=[(211, 224), (216, 219), (221, 224), (211, 229)])
    lv.box(50, at=(381, 32), size=(50, 40))
    lv.wood(52, outline=[(305, 52), (460, 52), (460, 72), (305, 72)])
    lv.ball(54, at=(383, 87), d=30)
    flap = lv.wood(100, outline=[(405, 105), (415, 105), (415, 190), (405, 190)])
    lv.hinge(None, flap, at=(411, 161))
    lv.lock(left_post, left_foot, at=(15, 87))
    lv.lock(right_post, right_foot, at=(69, 86))
    lv.lock(None, left_cut, at=(15, 226))
    lv.lock(None, right_cut, at=(62, 229))
    lv.lock(upper, corner, at=(213, 227))
    return lv
