"""Level 9 (1-9): the shelf, the gap and the pit under the spinning paddle.

- Finish height 229 (screen y 119; band from 225.75 up); gold 25 s, silver 35 s. Eleven bodies: four boxes
  and a ball, four ground pieces, two wood pieces; one free hinge with a motor.
- Ground 1, the left base, x 0 to 275: a wall 20 wide at the left edge up to 120; the shelf, top at 50 from
  x 20 to 120; a sheer drop at x 120 to 10; a slope falling 10 over 155 (3.7 degrees) to the baseline at
  x 275. Between x 275 and 380 there is no floor at all.
- Ground 2, the wedge, x 225 to 375: a triangle 10 thick at its left end and pointed at its right, its
  outline given unturned with its underside rising 5 over 150 and turned 2 degrees clockwise about its lower
  left corner (225, 82), so that its underside runs almost level from (225, 82) to (375.1, 81.8).
- Ground 4, the ledge, x 215 to 380: underside level at 140; top rising from 145 (x 215) to 150 (x 380),
  with a tooth on it whose base runs from x 220 to 250 and whose tip is (235, 175).
- Ground 5, the pit, x 380 to 480: floor 5 thick; left wall x 380 to 385 up to 65; right wall x 475 to 480
  up to 170; inside 90 wide (x 385 to 475), floor at 5.
- Box 22, 60 x 50, in the corner on the shelf: x 20 to 80, heights 50 to 100 (centre (50, 75)).
- Ball 3, 30 across, on the shelf at x 97 (centre (97, 65)): 2 right of box 22, its right side 8 short of
  the shelf's drop.
- Box 26, 30 x 30, turned 4 degrees clockwise, flat on the slope at x 152 (centre (152, 23); the slope lies
  at 7.9 there, and the box's underside 15.03 below its centre along the vertical).
- Box 16, 30 x 30, on the pit floor in the middle, x 415 to 445 (centre (430, 20)), 30 from each wall; box 9,
  30 x 30, on it (heights 35 to 65, centre (430, 50)).
- Wood 15, a plank 85 x 5 across the pit's mouth, x 383 to 468, heights 65 to 70: its left end on the left
  wall's top, its middle on box 9, its right end 7 short of the right wall.
- Wood 17, a paddle 10 x 30 (x 443 to 453, heights 177 to 207), on a free hinge to the world at (447, 206),
  1 below its top; motor speed 2, torque 100000, the world first: it spins clockwise through a circle of
  radius about 30 (heights 176 to 236, x 417 to 477), through the band.
- Relations: box 22 is wedged against the wall and pushes ball 3 to the right as it grows; nothing lies
  above the shelf below the band, 125.75 above box 22's top. A box grown to the cap (89.998 across) fits the
  90-wide pit with 0.002 to spare, so two grown boxes cannot stand side by side in it. Growing box 16 or
  box 9 lifts the plank toward the paddle's circle.
"""

from leveldesign import Level


def build():
    lv = Level(9, finish=229, gold=25, silver=35)
    lv.ground(1, outline=[(0, 0), (275, 0), (120, 10), (120, 50), (20, 50), (20, 120), (0, 120)])
    lv.ground(2, at=(225, 82), outline=[(0, 0), (150, 5), (0, 10)], relative=True, angle=-2)
    lv.ground(4, outline=[(215, 140), (380, 140), (380, 150), (250, 146), (235, 175), (220, 145), (215, 145)])
    lv.ground(5, outline=[(380, 0), (480, 0), (480, 170), (475, 170), (475, 5), (385, 5), (385, 65), (380, 65)])
    lv.ball(3, at=(97, 65), d=30)
    lv.box(9, at=(430, 50), size=(30, 30))
    lv.wood(15, outline=[(383, 65), (468, 65), (468, 70), (383, 70)])
    lv.box(16, at=(430, 20), size=(30, 30))
    paddle = lv.wood(17, outline=[(443, 177), (453, 177), (453, 207), (443, 207)])
    lv.box(22, at=(50, 75), size=(60, 50))
    lv.box(26, at=(152, 23), size=(30, 30), angle=-4)
    lv.hinge(None, paddle, at=(447, 206), motor=(2, 100000))
    return lv
