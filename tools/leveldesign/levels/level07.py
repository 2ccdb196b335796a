"""Level 7 (1-7): a turning paddle with an eraser on its short arm, a ball under it, two boxes in a shaft.

- Finish height 245 (screen y 98; the band from 241.5 up); gold 10 s, silver 20 s. Seven bodies; one free
  hinge with motor, one locked hinge.
- Ground id 1, the main piece: at the left edge a wall 20 wide rising to 210 at the edge and 190 on its
  inner side; a shaft 95 wide (x 20 to 115) with its floor at 10; right of the shaft a plateau at 90 from
  x 115 to 300; from there to the right edge a row of four spikes whose tips climb from left to right, at
  (315, 125), (360, 160), (405, 180) and (450, 200), with notches at heights 100, 115 and 115 between them
  (at x 338, 383 and 428) and the ground ending at 105 at the right edge.
- Ground id 2, a hook floating above the plateau's left end: a post 5 wide (x 115 to 120) from 155 to 183,
  going on as an arm 10 thick that rises to the right to x 140 (heights 195 to 205). It stands just right
  of the shaft, above its right wall.
- Paddle id 3, wood, 9 points, on a free hinge to the world at (220, 172): an upright bar 10 wide (x 215 to
  225) from 140 to 180, the hinge 8 below its top; from the bar's foot a short arm to the left (to x 200,
  heights 135 to 140) and a longer arm slanting down to the right to its tip at (245, 122). The hinge has a
  motor of torque 100000 and speed 4, the world first: the paddle turns clockwise on the screen, a full
  turn about every 1.6 s, and sweeps a disc of radius 56 about the hinge (down to height 116).
- Eraser id 4, drawn, a triangle 20 across centred at (193, 137) and turned by -270 degrees so that its
  point faces left: point at (183, 137), upright base at x 203 from 127 to 147; locked at (203, 138) (on its
  base, inside the short arm's tip) to the paddle, with which it turns. Its point reaches 51 from the hinge.
- Boxes ids 5 and 6, 30 x 30, in the shaft at x 53 to 83: one at heights 40 to 70, one at 130 to 160. When
  play starts both drop and settle on the floor, one on the other (10 to 70). Grown to the cap (just under
  90) both fit the 95-wide shaft and stack up to 190, 51.5 below the band.
- Ball id 7, 30 across, on the plateau at x 176 to 206 (heights 90 to 120), under the short arm, the
  eraser 7 above it. Its nearest point lies 58 from the hinge, so the paddle just clears it; grown by one
  tap (40 across) and settled on the plateau its nearest point comes to about 48 from the hinge, inside
  the sweep.
"""

from leveldesign import Level

MAIN = [(0, 0), (480, 0), (480, 105), (450, 200), (428, 115), (405, 180), (383, 115), (360, 160), (338, 100),
        (315, 125), (300, 90), (115, 90), (115, 10), (20, 10), (20, 190), (0, 210)]
HOOK = [(115, 155), (120, 155), (120, 183), (140, 195), (140, 205), (115, 190)]
PADDLE = [(215, 180), (225, 180), (225, 140), (247, 126), (245, 122), (222, 135), (200, 135), (200, 140),
          (215, 140)]


def build():
    lv = Level(7, finish=245, gold=10, silver=20)
    lv.ground(1, outline=MAIN, at=(0, 0))
    lv.ground(2, outline=HOOK, at=(115, 155))
    paddle = lv.wood(3, outline=PADDLE, at=(220, 172))
    eraser = lv.eraser(4, hidden=False, triangle=20, at=(193, 137), angle=-270)
    lv.box(5, at=(68, 55), size=(30, 30))
    lv.box(6, at=(68, 145), size=(30, 30))
    lv.ball(7, at=(191, 105), d=30)
    lv.hinge(None, paddle, at=(220, 172), motor=(4, 100000))
    lv.lock(eraser, paddle, at=(203, 138))
    return lv
