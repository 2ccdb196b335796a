"""Level 8 (1-8): two carts, two pits and a ball hanging under a shelf.

- Finish height 250 (screen y 91; the band from 246.75 up); gold 15 s, silver 25 s. Twelve bodies; five
  free hinges, three of them with motors.
- Ground id 1, the floor: level at 45 across the field, with two pits whose bottom lies at 5, the left one
  40 wide (x 145 to 185) and the right one 45 wide (x 265 to 310).
- Ground id 2, the shelf over the left part of the field: its underside level at 123 from the left edge to
  its tip at (350, 123); its top a ramp, level at 168 from x 25 to 70 and falling through 153 at x 155 and
  148 at x 230 to the tip; at the left edge a wall 25 wide rising to 238, the highest ground, 8.75 below
  the band.
- Lower cart id 3, wood, 20 points, x 4 to 109 and heights 48 to 108: a tower 30 wide (x 24 to 54) up to 108
  at its back, a deck falling gently from 78 to 73 toward its front (x 54 to 99) that ends in a stop 5 high
  (x 99 to 109, up to 78), a short overhang at its back (x 4 to 24 at heights 60 to 83, behind the tower),
  a chassis whose underside lies at 66, a tail under the overhang reaching down to 48 (x 6 to 10), and two
  narrow hangers whose tips are the wheel hinges, so that the cart covers little of its wheels, a tap on a
  wheel finds the wheel, and a grown wheel, loose, is pushed out from under the cart rather than wedged.
- Its wheels, balls 30 across (active objects): id 4 centred at (36, 60) on a free hinge at (36, 59), the
  ball first and the cart second, speed -3; id 5 centred at (85, 59) on a free hinge at (85, 58), the cart
  first and the ball second, speed 3; both motors of torque 200000. Both wheels turn clockwise on the
  screen and drive the cart right. Each hinge lies 1 below its wheel's centre; the rear wheel stands on the
  floor and the front one starts 1 into it, which the first step of play resolves.
- Box id 6, 30 x 30 turned 6 degrees clockwise (the deck's own slope), on the deck against the stop:
  centre (83, 90).
- Box id 7, 30 x 30 on the bottom of the left pit: x 150 to 180, heights 5 to 35, its top 10 below the
  floor. The pit is wider than a wheel (40 against 30); one tap makes the box about 40 x 40, as wide as
  the pit and level with the floor.
- Ball id 8, 30 across, hanging above the right pit under the shelf: x 271 to 301, heights 95 to 125, its
  top reaching the shelf's underside; on a free hinge to the world at (286, 119), 9 above its centre. The
  right pit, 45 wide, lies under it.
- Upper cart id 9, wood, 13 points: a frame 120 long (5 thick at its left end, 19 in the middle) with a
  slanting mast at its right end reaching 45 above the frame's underside and a flag 20 long pointing right
  from the mast's top, its end notched; its origin is the left end of its underside at (266, 146), and the whole is turned 14
  degrees clockwise: it spans x 266 to 413 and heights 117 to 161 and reaches past the shelf's tip, its
  underside passing 2 above the tip.
- Its left wheel id 10, a ball 30 across standing on the ramp at (305, 147), on a free hinge at (305, 148),
  1 above its centre and 37 along the frame, the cart first. Its right wheel id 11, a ball 30 across hinged
  at its centre (371, 124), 107 along the frame, hanging in the air beyond the tip; that hinge has a motor
  of torque 200000 and speed 15, the ball first and the frame second, which turns the wheel
  counter-clockwise on the screen, the way that would drive the cart back up the ramp.
- Box id 12, 30 x 30 turned 15 degrees clockwise, on the frame near the mast: centre (356, 159).
- All five balls are active objects: a ball that grows is rebuilt without its hinge and no longer holds to
  its cart or to the world.
"""

from leveldesign import Level

FLOOR = [(0, 0), (480, 0), (480, 45), (310, 45), (310, 5), (265, 5), (265, 45), (185, 45), (185, 5), (145, 5),
         (145, 45), (0, 45)]
SHELF = [(0, 123), (350, 123), (230, 148), (155, 153), (70, 168), (25, 168), (25, 238), (0, 238)]
LOWER_CART = [(4, 83), (24, 83), (24, 108), (54, 108), (54, 78), (99, 73), (99, 78), (109, 78), (109, 70),
              (106, 66), (84, 66), (85, 58), (80, 66), (41, 66), (36, 59), (37, 66), (14, 66), (10, 48), (6, 48),
              (4, 60)]
# The upper cart before its turn, relative to the left end of its underside.
UPPER_CART = [(0, 0), (0, 5), (25, 13), (55, 19), (104, 19), (114, 45), (140, 45), (136, 42), (140, 40), (118, 40),
              (110, 19), (120, 19), (120, 0)]


def build():
    lv = Level(8, finish=250, gold=15, silver=25)
    lv.ground(1, outline=FLOOR, at=(0, 0))
    lv.ground(2, outline=SHELF, at=(0, 123))
    lower = lv.wood(3, outline=LOWER_CART, at=(4, 48))
    rear = lv.ball(4, at=(36, 60), d=30)
    front = lv.ball(5, at=(85, 59), d=30)
    lv.box(6, at=(83, 90), size=(30, 30), angle=-6)
    lv.box(7, at=(165, 20), size=(30, 30))
    hanging = lv.ball(8, at=(286, 110), d=30)
    upper = lv.wood(9, outline=UPPER_CART, at=(266, 146), angle=-14, relative=True)
    left = lv.ball(10, at=(305, 147), d=30)
    right = lv.ball(11, at=(371, 124), d=30)
    lv.box(12, at=(356, 159), size=(30, 30), angle=-15)
    lv.hinge(rear, lower, at=(36, 59), motor=(-3, 200000))
    lv.hinge(lower, front, at=(85, 58), motor=(3, 200000))
    lv.hinge(None, hanging, at=(286, 119))
    lv.hinge(upper, left, at=(305, 148))
    lv.hinge(right, upper, at=(371, 124), motor=(15, 200000))
    return lv
