"""Level 26 (2-11): a wide box on a wooden L-block hooked over a ledge, just under the finish line.

Header
- Finish height 235: the finish line at screen y 111, its strip from 106 to 116; the strip's lower edge at
  height 231.75 and its upper edge at 239.25. Gold 15 s, silver 25 s.

Ground
- Stepped floor, id 1: from the left edge to x 285 (60 per cent of the field), three steps falling to the
  right: x 0 to 35 at 95, x 35 to 155 at 75 (a drop of 20), x 155 to 285 at 65 (a drop of 10); its
  underside at 45, nothing below it. Eight vertices, six triangles.
- Ledge, id 2: x 120 to 170, heights 170 to 180.
- Corner shelf, id 5: the shelf's top at 179 from x 445 to 470 (25 deep), the wall x 470 to 480 up to 244,
  4.75 units (6.333 px) above the strip's upper edge.
- Slab, id 6: x 360 to 480, heights 0 to 10, on the baseline.
- Fulcrum, id 7: a ground triangle of size 30 at (410, 16.75), pointing up: apex at 31.75, its base at 1.75
  sunk into the slab.

Wood
- L-block, id 4: a bar x 120 to 205, heights 180 to 195, lying on the ledge, with a block x 170 to 205,
  heights 170 to 180, under its right end, flush against the ledge's right end. Its outline carries a
  seventh vertex at (170, 195) on the bar's top. Centre of mass at x 167.885, 2.115 units (2.82 px) inside
  the ledge's end.
- Plank, id 8: x 347 to 467, heights 25 to 30, across the fulcrum's apex (which pokes through it), its
  underside 15 units (20 px) above the slab. Free hinge fulcrum to plank at (410, 26): on the fulcrum's
  axis 5.75 below the apex, 1 above the plank's underside, 3 right of the plank's middle. The right arm
  (57 long) comes to rest on the slab about 15 degrees from level.
- Stick, id 20: x 20 to 25, heights 180 to 200, over the left tall box. Motorised hinge from the world at
  (24, 196), 4 below its top and 1 in from its right side, speed -2 (counter-clockwise, a turn in 3.14 s),
  torque 100000. Its far corner sweeps a circle of 16.49 units (22 px): lowest at 179.5, 4.5 units (6 px)
  above the left tall box's top; the box's growth lifts its top to 180, inside the sweep.

Active objects
- Wide box, id 0, 90 x 30 (120 px, above the cap: high face), centre (162, 210): on the bar, top at 225,
  6.75 units (9 px) below the strip. Its first tap caps the width (a change) and makes it 53.333 px tall;
  lying on the bar after that its top is at 235, 3.25 units (4.333 px) inside the strip. Later taps change
  nothing.
- Left tall box, id 13, 30 x 80, centre (35, 135): on the top step, its centre exactly above the step's
  right edge; top 175, 75.667 px below the strip.
- Middle tall box, id 3, 30 x 80, centre (80, 115): on the middle step, top 155 (102.333 px).
- Right tall box, id 14, 30 x 90, centre (240, 110): on the lowest step, top 155 (102.333 px).
  Each tall box grows once: the first tap caps its height.
- Small box, id 9, 30 x 30, centre (450, 45): on the plank's right arm, top 60 (229 px). Six growths.
- Ball, id 11, 30 across, centre (455, 194): in the shelf's corner, touching the shelf and the wall; top
  209 (30.333 px). Its centre stays above the shelf up to 50 units (66.7 px, two growths); it reaches the
  strip from 52.75 units (70.3 px, three growths).

Falling between the stepped floor (ends at 285) and the slab (starts at 360), or below the floor, leaves
the screen at the bottom. No joint names id 0, so the wide box sharing it with the finish line changes
nothing. The editor records the two joints in the reverse order.
"""

from leveldesign import Level

STEPS = [(0, 45), (0, 95), (35, 95), (35, 75), (155, 75), (155, 65), (285, 65), (285, 45)]
LEDGE = [(120, 170), (120, 180), (170, 180), (170, 170)]
L_BLOCK = [(120, 180), (120, 195), (170, 195), (205, 195), (205, 170), (170, 170), (170, 180)]
SHELF = [(445, 169), (445, 179), (470, 179), (470, 244), (480, 244), (480, 169)]
SLAB = [(360, 0), (360, 10), (480, 10), (480, 0)]
PLANK = [(347, 25), (347, 30), (467, 30), (467, 25)]
STICK = [(20, 180), (20, 200), (25, 200), (25, 180)]


def build():
    lv = Level(26, finish=235, gold=15, silver=25)
    lv.box(0, at=(162, 210), size=(90, 30))
    lv.ground(1, outline=STEPS)
    lv.ground(2, outline=LEDGE)
    lv.box(3, at=(80, 115), size=(30, 80))
    lv.wood(4, outline=L_BLOCK)
    lv.ground(5, outline=SHELF)
    lv.ground(6, outline=SLAB)
    fulcrum = lv.ground(7, triangle=30, at=(410, 16.75))
    plank = lv.wood(8, outline=PLANK)
    lv.box(9, at=(450, 45), size=(30, 30))
    lv.ball(11, at=(455, 194), d=30)
    lv.box(13, at=(35, 135), size=(30, 80))
    lv.box(14, at=(240, 110), size=(30, 90))
    stick = lv.wood(20, outline=STICK)
    lv.hinge(None, stick, at=(24, 196), motor=(-2, 100000))
    lv.hinge(fulcrum, plank, at=(410, 26))
    lv.manual_order = [1, 0]
    return lv
