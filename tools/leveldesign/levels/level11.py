"""Level 11 (1-11): three rooms, the long plank on two boxes and the blade beside the stack.

- Finish height 234 (screen y 113; band from 230.25 up); gold 15 s, silver 25 s. Twelve bodies: six boxes
  and a ball, two ground pieces, one hidden eraser, two wood pieces; one free hinge with a motor, one
  locked hinge.
- Ground 3 (isStatic 2), the floor across the whole width, top at 20, with four walls 5 wide on it: x 0 to 5
  up to 160, x 90 to 95 up to 75, x 410 to 415 up to 120, x 475 to 480 up to 210. The left room is 85 wide
  (x 5 to 90), the middle room 315 (x 95 to 410), the right room 60 (x 415 to 475).
- Ground 4 (isStatic 1), a bar 5 wide at x 395 to 400 from 165 to 215, over the middle room's right end.
- Left room: box 6, 40 x 40, on the floor at x 32 to 72 (centre (52, 40)); ball 10, 30 across, on it at
  (52, 75), its top at 90. Wood 11, a triangle of size 30 pointing up at (51, 136) (base at 121 from x 36
  to 66, tip at 151), on a free hinge to the world at (51, 132), the world first, motor speed -13, torque
  100000: it spins counter-clockwise about two turns a second through a circle of radius 19 (heights 113
  to 151); ball 10's top lies 23 below that circle.
- Middle room: box 1 (x 116 to 146) and box 2 (x 340 to 370), both 30 x 30 on the floor (centres at
  height 35); wood 22, a plank 305 x 5 on both at 50 to 55 from x 98 to 403, 3 short of the room's left wall
  and 7 short of its right wall.
- Right room: boxes 14, 13 and 12, 30 x 30, stacked from the floor at x 431 to 461 (centres (446, 35),
  (446, 65), (446, 95)), 16 from the room's left wall and 14 from its right wall.
- Eraser 16, hidden (isStatic 1): a blade x 419 to 424, heights 4 to 34, 14 out of the floor, 4 from the
  room's left wall and 7 from the stack; locked to the floor at (422, 15).
- Relations: only the bottom box can reach the blade, whose top (34) lies below the second box (50); grown
  twice where it stands (50 wide, x 421 to 471) it meets it. A box wider than 60 no longer fits the right
  room. The stack's top (110) lies 120.25 below the band; above the right room nothing lies below the band,
  above the middle room only the bar.
"""

from leveldesign import Level


def build():
    lv = Level(11, finish=234, gold=15, silver=25)
    lv.box(1, at=(131, 35), size=(30, 30))
    lv.box(2, at=(355, 35), size=(30, 30))
    floor = lv.ground(3, static=2, outline=[(0, 0), (480, 0), (480, 210), (475, 210), (475, 20), (415, 20),
                                            (415, 120), (410, 120), (410, 20), (95, 20), (95, 75), (90, 75),
                                            (90, 20), (5, 20), (5, 160), (0, 160)])
    lv.ground(4, outline=[(395, 165), (400, 165), (400, 215), (395, 215)])
    lv.box(6, at=(52, 40), size=(40, 40))
    lv.ball(10, at=(52, 75), d=30)
    spinner = lv.wood(11, triangle=30, at=(51, 136))
    lv.box(12, at=(446, 95), size=(30, 30))
    lv.box(13, at=(446, 65), size=(30, 30))
    lv.box(14, at=(446, 35), size=(30, 30))
    blade = lv.eraser(16, outline=[(419, 4), (424, 4), (424, 34), (419, 34)])
    lv.wood(22, outline=[(98, 50), (403, 50), (403, 55), (98, 55)])
    lv.hinge(None, spinner, at=(51, 132), motor=(-13, 100000))
    lv.lock(floor, blade, at=(422, 15))
    return lv
