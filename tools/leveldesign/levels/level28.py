"""Level 28 (2-13): two balls under spinning pieces; a cage with the finish line in its ceiling plate.

Header
- Finish height 250: the finish line at screen y 91, its strip from 86 to 96; the strip's lower edge at
  height 246.75, its upper edge at 254.25. Gold 20 s, silver 30 s.

Ground
- Floor, id 2, 9 vertices: flat at 30 from the left edge to x 105 (22 per cent); a ramp rising 75 over 250
  to (355, 105); a drop of 15 into a notch x 355 to 475 at 90; a lip x 475 to 480 at 110, 5 above the
  ramp's top.
- Upper shelf, id 4, 8 vertices: from x 96 (20 per cent) to its tip at (406, 182) (85 per cent); a wall
  x 96 to 106 up to 234, 12.75 units (17 px) below the strip; the top flat at 182 from x 106 to 141, then
  rising 10 over 260 to (401, 192) (2.2 degrees: a ball on it rolls left) and falling 10 to the tip. A ball
  on the flat part reaches the strip at 70 across (four growths: top 252), not at 60 (three: top 242).
- Cage, id 5, 8 vertices, from x 341 (71 per cent) to the right edge, open to the left: the plate from its
  underside at 245 (1.75 units, 2.333 px, below the strip) up to 255 at x 341 and 260 at the right edge, so
  the strip runs inside it along its whole length; the wall x 470 to 480; the floor ledge x 435 to 470, its
  top rising from (435, 180) to (470, 185) at the wall, a wedge whose underside falls from its corner to
  the wall's foot at (470, 168), so a ball grown in the notch below can stand under the slot.
- Hidden eraser, id 9, isStatic 2: (380, 245), (400, 248), (390, 231), 20 across, pointing down from the
  plate's underside, its upper right corner 3 units (4 px) in the plate. Its tip is 39.42 units (52.6 px)
  above the shelf's top beneath it (191.58 at x 390): an ungrown ball rolling along the shelf passes with
  9.42 units (12.6 px) to spare; any growth touches it. Locked to the cage at (395, 246), the editor's
  record of it carrying motor -1.

Wood
- Cross, id 11, 12 vertices: a plus 25 x 25 with arms 5 wide, x 427 to 452 and heights 197 to 222, inside
  the cage. Motorised hinge from the world at (439, 209), in its centre square, speed 5 (clockwise, a turn
  in 1.26 s), torque 100000. Its far corners sweep 13.34 units (17.8 px) about the pivot, which is 30 from
  the upper ball's centre, up and to the right: the sweep passes 1.66 units (2.2 px) above the ball, and
  the ball's first growth puts its top inside it. Lifted 10 out of the slot, the ball is inside the sweep,
  where the arms move up and to the left: they sweep it over the tip onto the shelf. The sweep clears the
  wall by 17.66 units and the plate by 22.66.
- Paddle, id 13: x 50 to 70, heights 63 to 118, centred an eighth of the way across. Motorised hinge from
  the world at (60, 113), on its centre line 5 below its top, speed -7 (counter-clockwise, a turn in
  0.90 s), torque 100000. Its corners sweep 50.99 units about the pivot, passing 2.01 units (2.7 px) above
  the lower ball.

Active objects
- Upper ball, id 3, 30 across, centre (421, 185): top at 200, 46.75 units (62.3 px) below the strip. It
  touches the ledge's corner (435, 180) (14.866 from its centre, inside the contact skin) and lies
  15.297 from the shelf's tip (406, 182), 0.4 px clear; it settles about half a pixel onto the tip. The slot
  between tip and corner is 29.07 units (38.76 px), narrower than the ball.
- Lower ball grown once is struck by the paddle and rolls up the ramp into the notch; grown there to 90
  on the notch floor (90) its top reaches 180 and lifts the upper ball 10 out of the slot.
- Lower ball, id 6, 30 across, centre (60, 45): on the floor's flat part directly below the paddle, top at
  60 (249 px below the strip). Grown six times its top is at 120, still 169 px below the strip.
"""

from leveldesign import Level

FLOOR = [(0, 0), (0, 30), (105, 30), (355, 105), (355, 90), (475, 90), (475, 110), (480, 110), (480, 0)]
SHELF = [(96, 172), (96, 234), (106, 234), (106, 182), (141, 182), (401, 192), (406, 182), (386, 172)]
CAGE = [(341, 245), (341, 255), (480, 260), (480, 165), (470, 168), (435, 180), (470, 185), (470, 245)]
ERASER = [(380, 245), (400, 248), (390, 231)]
CROSS = [(427, 207), (427, 212), (437, 212), (437, 222), (442, 222), (442, 212), (452, 212), (452, 207),
         (442, 207), (442, 197), (437, 197), (437, 207)]
PADDLE = [(50, 63), (50, 118), (70, 118), (70, 63)]


def build():
    lv = Level(28, finish=250, gold=20, silver=30)
    lv.ground(2, outline=FLOOR)
    lv.ball(3, at=(421, 185), d=30)
    lv.ground(4, outline=SHELF)
    cage = lv.ground(5, outline=CAGE)
    lv.ball(6, at=(60, 45), d=30)
    eraser = lv.eraser(9, outline=ERASER, static=2)
    cross = lv.wood(11, outline=CROSS)
    paddle = lv.wood(13, outline=PADDLE)
    lv.hinge(None, cross, at=(439, 209), motor=(5, 100000))
    lv.lock(eraser, cage, at=(395, 246), manual_motor=-1)
    lv.hinge(None, paddle, at=(60, 113), motor=(-7, 100000))
    return lv
