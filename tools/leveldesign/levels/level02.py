"""Level 2 (1-2): a truck carries two boxes up a bend to a plateau.

- Finish height 270 (screen y 65; the band from 266.25 up); gold 20 s, silver 30 s. Six bodies; two free
  hinges, both with motors.
- Ground id 1, one piece: level at 85 from the left edge to x 135, rising in a bend through 95 at x 210,
  105 at x 250, 120 at x 295 and 135 at x 330 to a plateau at 150 from x 380 to x 470; the last 10 units
  (x 470 to 480) are a lip at 170, 20 high, more than a wheel's radius (15).
- Truck id 2, wood, one outline of 20 points, 145 long (x 0 to 145): a flat bed at 124 from x 5 to 100
  between a tailgate (x 0 to 5, up to 144) and a cab (x 100 to 145, roof at 164 from x 100 to 125, the front
  sloping down through a windscreen and a bonnet to 144 at x 145); the underside at 114 (its two lower
  corners cut by 3 and 4), with two brackets reaching down to 99 at x 20 to 30 and x 70 to 80.
- Wheels ids 3 and 4, wood circles 30 across, centred in the brackets at (25, 100) and (75, 100), standing
  on the ground at 85. Each hangs on a free hinge at its centre, the truck first and the wheel second, with
  a motor of torque 200000 and speed 3: the wheels turn clockwise on the screen and the truck drives right
  from the first play frame.
- Flat box id 5, 90 x 30, on the bed: x 9 to 99, heights 124 to 154, 4 from the tailgate and 1 from the
  cab. Being wider than the cap (90 is 120 px), its first tap makes it just under 10 taller and trims its
  width to 119.997 px; a box grows only while both sides can, so later taps leave it unchanged.
- Upper box id 6, 40 x 40, over the flat box's right part: x 58 to 98, its bottom 3 above the flat box
  (157 to 197); it settles on the flat box with its top at 194, 72 below the band. It stands 2 from the
  cab's back wall (x 100), which rises 10 above the flat box (to 164): as it widens it presses on that wall.
- Once the wheels stand on the plateau (centres at 165) the bed lies at 189 instead of 124.
"""

from leveldesign import Level

GROUND = [(0, 0), (480, 0), (480, 170), (470, 170), (470, 150), (380, 150), (330, 135), (295, 120), (250, 105),
          (210, 95), (135, 85), (0, 85)]

TRUCK = [(0, 144), (5, 144), (5, 124), (100, 124), (100, 164), (125, 164), (137, 150), (145, 144), (145, 118),
         (141, 114), (80, 114), (80, 99), (70, 99), (70, 114), (30, 114), (30, 99), (20, 99), (20, 114), (3, 114),
         (0, 117)]


def build():
    lv = Level(2, finish=270, gold=20, silver=30)
    lv.ground(1, outline=GROUND, at=(0, 0))
    truck = lv.wood(2, outline=TRUCK, at=(0, 114))
    rear = lv.wood(3, circle=30, at=(25, 100))
    front = lv.wood(4, circle=30, at=(75, 100))
    lv.box(5, at=(54, 139), size=(90, 30))
    lv.box(6, at=(78, 177), size=(40, 40))
    lv.hinge(truck, rear, at=(25, 100), motor=(3, 200000))
    lv.hinge(truck, front, at=(75, 100), motor=(3, 200000))
    return lv
