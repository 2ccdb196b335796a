"""Level 19 (2-4): the cart, the big ball in its notch, the see-saw, the hammer and the pit.

Header
- Finish height 250: the line at screen y 91 (the integer part of 91.667), its strip from y 86 to 96
  (heights 246.75 to 254.25). Gold 20 s, silver 30 s.

Active objects
- 1 triangle, 50 (66.667 px), centre (308, 30): on the pit's floor (5), base x 283 to 333, 3 units right
  of the pit's step; its apex (308, 55) lies 0.455 px under the flap's underside and its right flank
  2.99 px from the hidden eraser. One growth where it stands overlaps the eraser. Four growths.
- 2 rear wheel and 3 front wheel, balls of 30, centres (52, 45) and (103, 45), 51 units (68 px) apart,
  standing on the floor (30); each turns on a motorised hinge at its own centre, 4 units above the cart's
  bottom edge (41): below it their lowest 11 units (14.667 px) stick out, above it they lie inside the
  cart's bar. Six growths each; the first one re-creates a wheel without its hinge.
- 4 big ball, 90 (120 px), centre (64, 197): in the notch between the ledges, 0.225 px above the right
  ledge's inner face and 1.417 px above the left one's; its top at 242, 6.333 px below the strip. Its
  first tap rebuilds it at 119.997 px, later taps do nothing; 85 units across at the top, the notch
  never lets it through.
- 5 rider, 30, centre (259, 153): on the see-saw's left arm, 41 units (54.667 px) left of the fulcrum's
  peak, sunk 0.468 units (0.624 px) into the arm's sloping top; its top at 168, 105 px below the strip.

Terrain
- 6 floor (ground), 11 vertices, 9 triangles: the whole width at 30; the pit x 270 to 350, 80 wide
  (106.667 px) and 25 deep (33.333 px), with a step x 270 to 280 at 15 (20 px down) on its left and a
  straight wall at x 350 on its right; its floor at 5. The left rim is chamfered from (262, 30) down to
  (270, 22): the fallen flap's end rests on the chamfer, its top about 6 above the floor instead of 10,
  a kerb the cart's rear wheel climbs (on a square rim it stalls there).
- 7 shelf (ground), 8 vertices, 6 triangles: a tray from the left edge over the cart, its underside at 100
  (4 units, 5.333 px, above the cart's spike tips at 96); a lip x 0 to 6 up to 122, the low floor at 110
  to x 125, a step up to 116, then a ramp rising to (240, 128), 10 units (13.333 px) short of the
  see-saw's left end; its end stands 3 units above the tipped see-saw's left end, so that the rider
  rolling down the board stops in the corner between the two.
- 8 left ledge and 9 right ledge (ground), one piece of 4 vertices each: blocks x 6 to 26 and 101 to 121,
  heights 170 to 180, whose inner faces slope 5 over 10, so that the notch narrows downward from 85 units
  (113.333 px) at the top (x 21 to 106) to 75 (100 px) at the bottom (x 26 to 101).
- 10 fulcrum (ground), 7 vertices, 5 triangles: a thin slab x 250 to 365, heights 115 to 120, over the pit,
  with a peak at (300, 135), 15 units (20 px) high, 7.5 units (10 px) left of the slab's middle. The
  tipped see-saw's left end comes to rest on the slab's left end, 15 degrees from level. The slab's
  underside lies 19 units above the cart's spike tips, room for the cart to pitch as it climbs the flap.
- 11 stopper (ground triangle, 30), centre (453.74, 189.99), apex up: its left flank 3.537 px right of the
  hammer's bevelled head.
- 12 hidden eraser (isStatic 2), one triangle, stored at -350 degrees (turned 10 degrees counter-clockwise
  on the screen): its lowest corner (349.48, 5.42), 0.556 px above the pit's floor and 0.69 px from the
  wall; its upper tip (328.98, 18.05) points at the triangle's right flank.
- 13 flap (wood), one piece of 4 vertices, 85 x 10, stored at -39 degrees: from its hinge (349, 29) just
  inside the pit's upper right corner (2.216 in from the flap's end, 0.26 off the middle of its
  thickness) it rises 39 degrees toward the upper left, across most of the pit.
- 14 cart (wood), 15 vertices, 13 triangles: a bar x 20 to 135 (153.333 px), heights 41 to 61, carrying six
  spikes up to 96 (73.333 px tall in all): one up and to the left, four up, one up and to the right. Its
  bottom runs from x 26 to 116 and its nose rises from there to the right spike's tip (135, 86), so that
  it rides up onto the fallen flap's end instead of catching on it.
- 15 see-saw (wood), one piece of 4 vertices: 100 long and 5 thick with vertical ends, x 250 to 350, its
  right end 5 higher than its left; its middle's underside at 135.5, 0.667 px above the peak.
- 16 hammer (wood), 10 vertices, 8 triangles, stored at -11 degrees (leaning 11 degrees clockwise, head to
  the right): a handle 120 long and 10 wide, a head 75 wide and 23 thick across its top, reaching 53 left
  and 22 right of the handle, bevelled at its right end. Hinged to the world at (400, 110), 38.8 above
  the handle's foot and 81.2 below the head; its centroid lies 84.34 px above the hinge and 5.68 px right.

Joints (the editor's records in the order flap, eraser weld, rear wheel, front wheel, hammer)
1. Free hinge, world to flap at (349, 29).
2. Motorised hinge, front wheel to cart at (103, 45): speed -2, torque 200000.
3. Motorised hinge, cart to rear wheel at (52, 45): speed 2, torque 200000. Both wheels turn clockwise
   against the cart: the cart drives right toward the pit.
4. Locked hinge, hidden eraser to world at (342, 11), near the eraser's centroid.
5. Free hinge, world to hammer at (400, 110).

Behaviour
- The flap swings down onto the triangle's apex at once; the hammer topples clockwise onto the stopper
  (about 1.8 degrees); the rider tips the see-saw to the left and rolls down it into the corner between
  the see-saw's left end and the ramp's end, where it stays. The cart drives right and stops against the
  flap standing over the pit on the triangle.
- The way up: the triangle's one growth kills it on the hidden eraser, and the flap, 85 long with its
  hinge 79 units from the pit's left rim, falls across the pit onto the rim: a bridge. The cart climbs
  onto it, crosses the pit, and on the far floor its right spike strikes the hammer's handle below the
  hinge (about frame 310): the hammer swings counter-clockwise and its head slams the see-saw's right arm,
  which throws the rider over the ramp's end; it rolls down the tray to the low floor under the notch
  (about frame 450). Three growths there push the big ball up out of the notch into the strip (won about
  frame 545, 18.2 s). The triangle has to go before the cart reaches the standing flap: a tap on any frame
  up to about 135 works, later the cart is stopped against the flap.
"""

from leveldesign import Level

FLOOR = [(0, 0), (0, 30), (262, 30), (270, 22), (270, 15), (280, 15), (280, 5), (350, 5), (350, 30), (480, 30),
         (480, 0)]
SHELF = [(0, 100), (0, 122), (6, 122), (6, 110), (125, 110), (125, 116), (240, 128), (240, 100)]
FULCRUM = [(250, 115), (250, 120), (290, 120), (300, 135), (310, 120), (365, 120), (365, 115)]
# The cart relative to its bar's lower left corner (20, 41).
CART = [(6, 0), (0, 45), (8, 20), (16, 20), (24, 55), (32, 20), (44, 55), (52, 20), (64, 55), (72, 20),
        (84, 55), (92, 20), (100, 20), (115, 45), (96, 0)]
# The hammer before its tilt, relative to its origin (393, 81): the handle x -5 to 5 from its foot at -9.
HAMMER = [(-5, -9), (-5, 111), (-48, 111), (-48, 134), (16, 134), (24, 131), (27, 123), (27, 111), (5, 111),
          (5, -9)]


def build():
    lv = Level(19, finish=250, gold=20, silver=30)
    lv.triangle(1, at=(308, 30), size=50)
    rear = lv.ball(2, at=(52, 45), d=30)
    front = lv.ball(3, at=(103, 45), d=30)
    lv.ball(4, at=(64, 197), d=90)
    lv.ball(5, at=(259, 153), d=30)
    lv.ground(6, at=(0, 0), outline=FLOOR)
    lv.ground(7, at=(0, 100), outline=SHELF)
    lv.ground(8, at=(6, 170), outline=[(6, 170), (6, 180), (21, 180), (26, 170)])
    lv.ground(9, at=(101, 170), outline=[(101, 170), (106, 180), (121, 180), (121, 170)])
    lv.ground(10, at=(250, 115), outline=FULCRUM)
    lv.ground(11, triangle=30, at=(453.74, 189.99))
    eraser = lv.eraser(12, at=(310, 166), angle=-350, relative=True, static=2,
                       outline=[(11, -165), (-7, -149), (9, -159)])
    flap = lv.wood(13, at=(356, 23), angle=-39, relative=True, outline=[(-92, -5), (-92, 5), (-7, 5), (-7, -5)])
    cart = lv.wood(14, at=(77, 51), outline=[(20 + x, 41 + y) for x, y in CART])
    lv.wood(15, at=(300, 138), outline=[(250, 133), (250, 138), (350, 143), (350, 138)])
    hammer = lv.wood(16, at=(393, 81), angle=-11, relative=True, outline=HAMMER)
    lv.hinge(None, flap, at=(349, 29))
    lv.hinge(front, cart, at=(103, 45), motor=(-2, 200000))
    lv.hinge(cart, rear, at=(52, 45), motor=(2, 200000))
    lv.lock(eraser, None, at=(342, 11))
    lv.hinge(None, hammer, at=(400, 110))
    lv.manual_order = [0, 3, 2, 1, 4]
    return lv
