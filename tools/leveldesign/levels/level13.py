"""Level 13 (1-13): the motor cart with the tall box under the caged spike, driving toward the pit.

- Finish height 204 (screen y 153; band from 200.25 up); gold 10 s, silver 20 s. Eleven bodies; two free
  hinges with motors, four locked hinges. Every eraser is hidden (isStatic 2); the ground stores 1.
- Ground 1, the floor: solid from the left edge to x 285, its top at 80 as far as x 205, then a straight
  ramp to (285, 135); at x 285 it drops to the baseline. From x 285 to 380 a pit 95 wide with no ground.
- Ground 2, the platform: top at 135 from x 380 to 475 with a wall 5 thick at the right edge (x 475 to 480)
  up to 200, solid down to the baseline.
- Ground 4, the cage: an upside-down U, its roof over x 40 to 105 at 195 to 205, its legs 10 thick (x 40 to
  50 and 95 to 105) down to 135; inside 45 wide (x 50 to 95) and 60 high.
- Wood 6, the cart, x 6 to 76: a flat underside at 88; its ends slope up to two bumps at 103 (x 21 and 66)
  and between them a seat at 98 from x 31 to 56.
- Ball 8 and ball 10, 30 across, the wheels, centred at (12, 95) and (70, 95) on the floor (the left one
  reaching 3 past the left edge). Ball 11, 30 across, in the seat at (41, 106).
- Box 13, 30 x 70, centred at (72, 145) (x 57 to 87, heights 110 to 180), standing on ball 10's top alone,
  its upper part inside the cage, 7 from the left leg and 8 from the right one.
- Eraser 17, a spike under the cage roof: base x 57 to 87 at 195, point (72, 185), 5 above the box.
  Erasers 20 and 24, small spikes 10 wide and 5 high on the platform, points at (390, 140) and (458, 140):
  the first begins 5 from the platform's left edge, the second ends 12 from the wall.
- Hinges: ball 8 on a free hinge to the cart at (13, 95), 1 right of its centre, on the cart's sloping end;
  ball 10 at its centre (70, 95). Both name the ball first and the cart second, torque 200000, speed -20 on
  the left wheel and -15 on the right: each turns clockwise against the cart and drives it right from the
  first play frame. Ball 11 locked to the cart at (41, 95). Each spike locked to the world at a point inside
  it: (71, 194), (391, 137), (458, 137).
- Relations: the ramp leads up to the pit's left rim at 135, level with the platform over the 95-wide gap.
  Growing the box where it stands (40 x 80 about its centre) brings its top to the spike's point (185); it
  grows twice only (then 50 x 90, its height at the cap), and at 50 wide no longer fits between the cage's
  legs. The first growth leaves the box's top within the physics' contact skin of the point, so the box dies
  at once and the cart, no longer held by it against the cage's leg, drives on. A ball that grows comes
  off the cart, and a wheel loses its motor with it. The box's top lies 20.25
  below the band; the cage roof's top (205) reaches into it and the wall ends 0.25 below it.
"""

from leveldesign import Level


def build():
    lv = Level(13, finish=204, gold=10, silver=20)
    lv.ground(1, outline=[(0, 0), (285, 0), (285, 135), (205, 80), (0, 80)])
    lv.ground(2, outline=[(380, 0), (480, 0), (480, 200), (475, 200), (475, 135), (380, 135)])
    lv.ground(4, outline=[(40, 135), (50, 135), (50, 195), (95, 195), (95, 135), (105, 135), (105, 205), (40, 205)])
    cart = lv.wood(6, outline=[(6, 88), (76, 88), (66, 103), (56, 98), (31, 98), (21, 103)])
    left = lv.ball(8, at=(12, 95), d=30)
    right = lv.ball(10, at=(70, 95), d=30)
    seat = lv.ball(11, at=(41, 106), d=30)
    lv.box(13, at=(72, 145), size=(30, 70))
    hanging = lv.eraser(17, static=2, outline=[(57, 195), (72, 185), (87, 195)])
    first = lv.eraser(20, static=2, outline=[(385, 135), (395, 135), (390, 140)])
    second = lv.eraser(24, static=2, outline=[(453, 135), (463, 135), (458, 140)])
    lv.hinge(left, cart, at=(13, 95), motor=(-20, 200000))
    lv.hinge(right, cart, at=(70, 95), motor=(-15, 200000))
    lv.lock(cart, seat, at=(41, 95))
    lv.lock(None, hanging, at=(71, 194))
    lv.lock(None, first, at=(391, 137))
    lv.lock(None, second, at=(458, 137))
    return lv
