"""Level 29 (2-14): two balls on a low ledge under spinning paddles; a plank to the plateau over a pit.

Header
- Finish height 160: the finish line at screen y 211, its strip from 206 to 216; the strip's lower edge at
  height 156.75, its upper edge at 164.25. Gold 10 s, silver 20 s.

Landscape, id 1, ground, 17 vertices
- The ledge, flat at 35 over x 0 to 139 (29 per cent), 121.75 units (162.3 px) below the strip; a notch 10
  deep at its end whose floor climbs from (139, 25) to the pit's left rim at (154, 30); the pit, x 156 to
  256, its floor at 5; the plateau's left face steps up (a step at 55) to its upper-left corner (268, 70),
  86.75 units (115.7 px) below the strip; its top rises 10 degrees to the crest (353, 85), 95.7 px below the
  strip, and falls gently to 75 at the right wall; the wall x 460 to 480, its slanted top reaching 155 at
  the edge, 1.75 units (2.3 px) below the strip.
- A ball grown to 90 reaches 125 on the ledge (42.3 px short of the strip), 95 in the pit (82.3 px short),
  and at least 160 anywhere on the plateau, 3.25 units (4.3 px) into the strip.

Plank, id 8, wood, one piece, stored at -22 degrees
- Its outline before the turn, about its hinge (265, 74): (4, -3), (-119, -38), (-123, -30), (2, 6). Turned,
  it runs from its right end at the plateau's corner, which lies 0.32 units (0.43 px) inside its underside,
  to its free end over the notch near x 140, 86 to 98 px below the strip; about 130 long and 9 thick, its
  upper face rising 6 degrees toward the free end (so that the free end hangs this low over the post).
- Free hinge from the world at (265, 74), 3 units (4 px) left of the corner. Its far corners lie 166.6 and
  168.8 px from the hinge, the pit's left rim 159.2 px: the swing down ends on the rim or the fallen post.

Post, id 10, wood, and its eraser, id 15, visible
- The post: 50 tall, 5 wide at its foot, 10 at its top, stored at -10 degrees (leaning right), its foot at
  (153, 29) in the notch beside the rim; its top 3.55 units (4.7 px) below the plank's underside. Free hinge
  from the landscape at its foot.
- The eraser: a block 25 x 10 stored at -180 degrees, x 158 to 183 and heights 68 to 78, across the post's
  top and reaching 20 right of it; at its right end it lies 0.8 units below the plank, at its left end 4.1.
  Locked from the post at (161, 72). The plank's first touch on the way down is the eraser's far end, well
  right of the post's foot, which tips the post into the pit (resting on the post's own top, the plank
  would hold it up by friction). With the eraser the post's centre of mass lies right of its foot.

Paddles, wood, 15 x 30 each, upright, motorised hinges from the world, torque 100000
- Left, id 18: x 18 to 33, heights 55 to 85, 10 units left of the left ball, its bottom 10 below the ball's
  top; pivot (27, 81), 4 below its top; speed -13. Its disc, 27.51 units (36.7 px), misses the left ball by
  1.33 units (1.8 px); the ball's first growth reaches into it.
- Middle, id 19: x 91 to 106, heights 81 to 111, over the gap between the balls and the right ball's left
  edge, its bottom 16 units (21.3 px) above that ball's top; pivot (99, 108), 3 below its top; speed -5. Its
  disc, 28.16 units (37.5 px), misses the right ball by 16.28 units (21.7 px); the ball's second growth on
  the ledge reaches into it.
- Right, id 23: x 250 to 265, heights 99 to 129, above the plank's hinged end, its bottom 17.4 to 19.8 units
  above the plank's upper face; pivot (258, 127), 2 below its top; speed -2. Its disc, 29.12 units
  (38.8 px), passes 17.56 units (23.4 px) above the plank's upper face, less than the smallest ball.
All three turn counter-clockwise, their lower ends sweeping from left to right.

Active objects
- Left ball, id 16, 30 across, centre (58, 50), 12 per cent of the width, on the ledge; 122.3 px below the
  strip.
- Right ball, id 9, 30 across, centre (112, 50), on the ledge 24 units (32 px) right of the left ball.

The editor records the joints in the order: the lock, the plank's hinge, the middle, left and right
paddles, the post's hinge.
"""

from leveldesign import Level

LANDSCAPE = [(0, 0), (0, 35), (139, 35), (139, 25), (154, 30), (156, 5), (256, 5), (256, 55), (262, 55),
             (268, 70), (353, 85), (405, 81), (460, 75), (460, 148), (470, 151), (480, 155), (480, 0)]
PLANK = [(4, -3), (-119, -38), (-123, -30), (2, 6)]          # about (265, 74), before its -22 degree turn
POST = [(-2, -1), (-4, 49), (6, 49), (3, -1)]                # about its foot (153, 29), before -10 degrees
POST_ERASER = [(12, 5), (12, -5), (-13, -5), (-13, 5)]       # about (170, 73), before its half turn


def paddle(x, y):
    return [(x, y), (x, y + 30), (x + 15, y + 30), (x + 15, y)]


def build():
    lv = Level(29, finish=160, gold=10, silver=20)
    land = lv.ground(1, outline=LANDSCAPE)
    plank = lv.wood(8, outline=PLANK, at=(265, 74), relative=True, angle=-22)
    lv.ball(9, at=(112, 50), d=30)
    post = lv.wood(10, outline=POST, at=(153, 29), relative=True, angle=-10)
    eraser = lv.eraser(15, hidden=False, outline=POST_ERASER, at=(170, 73), relative=True, angle=-180)
    lv.ball(16, at=(58, 50), d=30)
    left = lv.wood(18, outline=paddle(18, 55))
    middle = lv.wood(19, outline=paddle(91, 81))
    right = lv.wood(23, outline=paddle(250, 99))
    lv.hinge(None, left, at=(27, 81), motor=(-13, 100000))
    lv.hinge(None, middle, at=(99, 108), motor=(-5, 100000))
    lv.hinge(None, right, at=(258, 127), motor=(-2, 100000))
    lv.hinge(None, plank, at=(265, 74))
    lv.hinge(land, post, at=(153, 29))
    lv.lock(post, eraser, at=(161, 72))
    lv.manual_order = [5, 3, 1, 0, 2, 4]
    return lv
