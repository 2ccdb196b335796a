"""Level 17 (2-2): the cage, the paddle and the pit.

Header
- Finish height 250: the line at screen y 91, its strip from y 86 to 96 (heights 246.75 to 254.25).
- Gold 15 s, silver 25 s.

Bodies (ids in document order)
- 15 ball, 30 across, centre (56, 105): on the wide box, its top at 120, 5 units (6.7 px) under the cage's
  roof and 169 px below the strip's lower edge. Six growths.
- 18 wide box, 70 x 30, centre (56, 75): x 21 to 91, heights 60 to 90, across the two ledges (it overlaps
  the left one by 4 and the right one by 6; the ledges leave a gap of 60, x 25 to 85). Its left end is
  3 units (4 px) from the cage spike's tip at x 18. High face; two growths would take it to
  119.997 x 66.666 px, but the first already carries its left end 2 units (2.7 px) past the tip.
- 23 lower pit box, 30 x 30, centre (420, 30): on the pit's floor (15) in the middle of the pit; its top
  at 45, 269 px below the strip.
- 25 upper pit box, 30 x 30, centre (420, 60): on the lower one; its top at 75, 229 px below the strip.
  Fully grown, still stacked, the two stand 240 px tall, their top at 195, 69 px below the strip.
- 26 main ground, 20 vertices, 18 triangles, 480 x 235, along the whole bottom:
  - the cage: left wall x 0 to 10, right wall x 96 to 106 from 55 up to the roof, the roof 125 to 130
    over both (inner height 65 from the roof's underside down to the ledges' tops at 60); the left ledge
    x 10 to 25 at the foot of the left wall, the right ledge x 85 to 96, 5 thick;
  - under the cage no floor: from the left ledge's face at 35 the ground slopes down to the right to the
    level floor at (125, 10), 35 units under the right ledge and 40 under the right wall's foot: the
    opening through which a ball rolls out;
  - the level floor at 10 from x 125 to 235; the ramp rising 70 over 135 to (370, 80);
  - the pit x 370 to 470, 100 wide (133.3 px: a 120 px box fits with 13.3 px to spare), floor at 15;
  - the right wall x 470 to 480, its top at 235, 15.7 px below the strip.
- 27 post (ground), one piece of 4 vertices, 10 x 65: x 365 to 375 over the pit's left rim, heights 164 to
  229 (its top 23.7 px below the strip); 84 units (112 px) of air between its foot and the ramp's top.
- 32 cage spike (hidden eraser), one triangle 10 x 20: its base 2 units inside the left wall, heights 65
  to 85, the tip at (18, 75) pointing right at the wide box's mid-height.
- 33 paddle (wood), one piece of 4 vertices, 10 x 40: upright over the middle of the level floor, x 177 to
  187, heights 55 to 95 (its lower end 60 px above the floor), hinged to the world at (182, 59), 4 above
  its lower end. Its far corners lie 36.35 from the hinge: a circle of 48.5 px radius, whose lowest point
  is 16.9 px above the floor; nothing else comes within it.

Joints (the editor's records in the order 2, 1)
1. Motorised hinge, world to paddle at (182, 59): speed -7 (counter-clockwise), torque 100000.
2. Locked hinge, main ground to cage spike at (9, 75).

Behaviour
- One growth of the wide box kills it on the spike; the ball, unsupported, drops through the gap onto the
  slope and rolls out under the cage's right wall toward the paddle, whose lower end sweeps to the right.
"""

from leveldesign import Level

GROUND = [(0, 0), (0, 130), (106, 130), (106, 55), (85, 55), (85, 60), (96, 60), (96, 125), (10, 125),
          (10, 60), (25, 60), (25, 35), (125, 10), (235, 10), (370, 80), (370, 15), (470, 15), (470, 235),
          (480, 235), (480, 0)]


def build():
    lv = Level(17, finish=250, gold=15, silver=25)
    lv.ball(15, at=(56, 105), d=30)
    lv.box(18, at=(56, 75), size=(70, 30))
    lv.box(23, at=(420, 30), size=(30, 30))
    lv.box(25, at=(420, 60), size=(30, 30))
    ground = lv.ground(26, at=(0, 0), outline=GROUND, static=2)
    lv.ground(27, at=(365, 164), outline=[(365, 164), (365, 229), (375, 229), (375, 164)])
    spike = lv.eraser(32, at=(8, 65), outline=[(8, 65), (18, 75), (8, 85)])
    paddle = lv.wood(33, at=(182, 75), outline=[(177, 55), (177, 95), (187, 95), (187, 55)])
    lv.hinge(None, paddle, at=(182, 59), motor=(-7, 100000))
    lv.lock(ground, spike, at=(9, 75))
    lv.manual_order = [1, 0]
    return lv
