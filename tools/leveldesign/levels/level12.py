"""Level 12 (1-12): the cage with the hidden spike, the pit, the seesaw and the hanging eraser.

- Finish height 218 (screen y 134; band from 214.5 up); gold 12 s, silver 24 s. Sixteen bodies: two boxes
  and two balls, five ground pieces, two erasers (one hidden), five wood pieces; three free hinges without
  motors, one locked hinge.
- Ground 2, the main ground, x 0 to 416: a wall 4 wide at the left edge up to 168; the floor at 16 from x 4
  to 180; a ramp rising 64 over 124 (27 degrees) to 80 at x 304; a sheer drop into the pit, 100 wide, floor
  at 4 (x 304 to 404); the pit's right wall x 404 to 416 up to 88. No floor right of x 416.
- Ground 0 (isStatic 5), the cage: its floor's underside from (360, 110) to (480, 115), its top level at 125
  from x 360 to 395, then climbing 20 over 80 (14 degrees) to 145 at x 475; a right wall x 475 to 480 up to
  205; a ceiling over x 350 to 480 at 195 to 205; a lip x 350 to 360 hanging from it down to 175. The cage
  is open to the left between 125 and 175.
- Ground 5, the slab, x 150 to 245: top at 105, underside at 100, a bulge down to 90 between x 160 and 185.
  Ground 10, a triangle of size 30 pointing up at (172, 107) (tip (172, 122), base at 92 from x 157 to 187),
  standing in it with its tip 17 above the slab. Ground 6, a block 10 x 10 at x 75 to 85, heights 150 to 160.
- Box 1, 30 x 60, just inside the cage's opening: x 362 to 392, heights 125 to 185 (centre (377, 155)).
- Ball 3, 30 across, at (457, 155) on the climbing floor (140.5 there) by the right wall; it rolls down
  against box 1 once play starts.
- Eraser 19, hidden (isStatic 4): a triangle pointing down, its top edge at 200 from x 365 to 385, its point
  at (375, 190), half inside the ceiling: the point hangs 5 below the ceiling and 5 above box 1. Locked at
  (375, 200), the cage (id 0) first and the eraser second; at play id 0 finds the finish line's static body,
  which holds it just as fixed.
- The pit: box 4, 50 x 50, on its floor at x 331 to 381, heights 5 to 55 (centre (356, 30)); wood 28, a
  thick plank 92 x 20 on it at 55 to 75 from x 309 to 401, 5 from the drop and 3 from the right wall.
- Wood 9, the seesaw, about its upper left end (139, 131), turned 16 degrees clockwise; its outline is given
  unturned (a plank 106 long, thinning to the right, with a lip 5 high at its right end) so that, as it
  lies, its underside runs from (140.4, 128.5) over the triangle's tip (121.7 at x 172, the tip at 122) to
  its right end (242.3, 106.6), 1.6 above the slab, and its top from (139, 131) to the lip's foot
  (237.1, 110.2), the lip rising 5 above it to 115.3. The seesaw's middle lies right of the tip: it tips right until its
  right end lies on the slab. The plank as it lies slopes 12 degrees: its local outline rises 4 degrees,
  so that the underside meets the tip and the right end the slab, as the seesaw needs.
- Ball 11, 30 across, at (227, 128) on the seesaw's lower part by the lip (the top there at 112.3).
- Wood 20, a triangle of size 90 pointing up at (80, 207) (base at 162 from x 35 to 125, tip (80, 252)),
  the middle of its base 2 above the floating block. Wood 24, a bar 5 x 25 (x 113 to 118, heights 142 to
  167), hangs from its base on a free hinge at (115, 165); eraser 26, drawn (isStatic 0), a square 10 x 10
  (x 110 to 120, heights 137 to 147), hangs from the bar's lower end on a free hinge at (115, 144).
- Wood 16, the lever: a bar 10 wide (x 12 to 22) from 55 to 205 with an arm at 180 to 185 reaching right to
  x 42, braced up to the bar's top; a free hinge to the world at (17, 88), 33 above its foot. Its weight lies
  right of the hinge: it leans right, its arm 2 (at 180) to 4.5 (at 185) from the big triangle's left side.
- Relations: box 1 is the only active object under the hidden eraser; one growth (40 x 70 about its centre)
  brings its top to the point, and it grows three times at most (about 60 x 90). Box 4 at the cap lifts the
  plank against the cage floor's underside (110 to 112 over x 360 to 401). Nothing lies above ball 11 below
  the band. The cage's ceiling tops out at 205, 9.5 below the band, box 1's top 29.5 below it.
"""

from leveldesign import Level


def build():
    lv = Level(12, finish=218, gold=12, silver=24)
    cage = lv.ground(0, static=5, outline=[(360, 110), (480, 115), (480, 205), (350, 205), (350, 175), (360, 175),
                                           (360, 195), (475, 195), (475, 145), (395, 125), (360, 125)])
    lv.box(1, at=(377, 155), size=(30, 60))
    lv.ground(2, outline=[(0, 0), (416, 0), (416, 88), (404, 88), (404, 4), (304, 4), (304, 80), (180, 16),
                          (4, 16), (4, 168), (0, 168)])
    lv.ball(3, at=(457, 155), d=30)
    lv.box(4, at=(356, 30), size=(50, 50))
    lv.ground(5, outline=[(150, 100), (160, 100), (160, 90), (185, 90), (185, 100), (245, 100), (245, 105),
                          (150, 105)])
    lv.ground(6, outline=[(75, 150), (85, 150), (85, 160), (75, 160)])
    lv.wood(9, at=(139, 131), outline=[(0, 0), (2, -2), (106, 5), (105, 12), (100, 12), (100, 7)], relative=True,
            angle=-16)
    lv.ground(10, triangle=30, at=(172, 107))
    lv.ball(11, at=(227, 128), d=30)
    lever = lv.wood(16, outline=[(12, 55), (22, 55), (22, 180), (42, 180), (42, 185), (22, 205), (12, 205)])
    spike = lv.eraser(19, static=4, outline=[(365, 200), (375, 190), (385, 200)])
    big = lv.wood(20, triangle=90, at=(80, 207))
    bar = lv.wood(24, outline=[(113, 142), (118, 142), (118, 167), (113, 167)])
    hanging = lv.eraser(26, hidden=False, outline=[(110, 137), (120, 137), (120, 147), (110, 147)])
    lv.wood(28, outline=[(309, 55), (401, 55), (401, 75), (309, 75)])
    lv.hinge(big, bar, at=(115, 165))
    lv.hinge(bar, hanging, at=(115, 144))
    lv.hinge(None, lever, at=(17, 88))
    lv.lock(cage, spike, at=(375, 200))
    return lv
