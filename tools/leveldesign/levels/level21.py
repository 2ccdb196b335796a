"""Level 21 (2-6): the sweeping eraser. Our own level, between the cart of 2-5 and the bin of 2-7.

The idea: a ball on a box on a pedestal needs three growths to reach the strip, but the strip above it is
swept once a turn by a visible eraser on a slowly turning paddle; grown at once, the ball is caught before
it has held the strip for 2.5 s. Grown right after the eraser has passed, it holds the strip long before
the eraser comes round again. Growing the box instead kills it on the hidden spike beside it.

Header
- Finish height 240: the line at screen y 105, its strip from y 100 to 110 (heights 236.25 to 243.75).
- Gold 15 s, silver 25 s: the first safe window opens after 2.2 s, the second after 8.5 s; either wins
  within the gold time.

Bodies (ids in document order)
- 2 box, 70 x 30, centre (290, 165): on the pedestal (150), x 255 to 325, 2.6 units left of the spike.
  High face. Its first growth (80 wide) reaches the spike and it dies.
- 4 ball, 30, centre (290, 195): on the box, its top at 210. Grown once its top is at 220, twice 230, three
  times 240, inside the strip.
- 6 floor (ground), 8 vertices, 6 triangles: the bottom 20 units of the field with a pedestal x 250 to 345,
  its top at 150.
- 8 spike (hidden eraser, isStatic 1), one triangle 10 x 25: standing on the pedestal right of the box, its
  base x 327 to 337 sunk 3 units into the pedestal, its tip at (332, 172).
- 10 paddle (wood), one piece of 4 vertices, 60 x 8: at the start level, x 235 to 295 at 276 to 284, its
  hub (290, 280) 5 in from its right end, straight above the ball.
- 11 paddle eraser (visible), one triangle welded over the paddle's left end, its tip at (232, 280), 58
  from the hub: the circle it sweeps bottoms out at 222, 2 units above the once-grown ball's top and 18
  below the three times grown ball's top.

Joints
1. Motorised hinge, world to paddle at (290, 280): speed -1 (counter-clockwise, a turn in 6.3 s), torque
   100000. The eraser first passes low over the ball about 1.6 s after the start, again at 7.9 s.
2. Locked hinge, paddle eraser to paddle at (240, 280).
3. Locked hinge, spike to floor at (332, 148).
"""

from leveldesign import Level

FLOOR = [(0, 0), (0, 20), (245, 20), (250, 150), (345, 150), (350, 20), (480, 20), (480, 0)]


def build():
    lv = Level(21, finish=240, gold=15, silver=25)
    lv.box(2, at=(290, 165), size=(70, 30))
    lv.ball(4, at=(290, 195), d=30)
    floor = lv.ground(6, at=(0, 0), outline=FLOOR)
    spike = lv.eraser(8, at=(327, 147), outline=[(327, 147), (332, 172), (337, 147)])
    paddle = lv.wood(10, at=(265, 247), outline=[(235, 276), (235, 284), (295, 284), (295, 276)])
    eraser = lv.eraser(11, hidden=False, at=(240, 247), outline=[(244, 273), (232, 280), (244, 287)])
    lv.hinge(None, paddle, at=(290, 280), motor=(-1, 100000))
    lv.lock(eraser, paddle, at=(240, 280))
    lv.lock(spike, floor, at=(332, 148))
    return lv
