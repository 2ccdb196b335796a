"""Level 18 (2-3): the hill, the spinner and the cage over the pit.

Header
- Finish height 246: the line at screen y 97, its strip from y 92 to 102 (heights 242.25 to 249.75).
- Gold 15 s, silver 25 s.

Bodies (ids in document order)
- 1 ball, 30 across, centre (60, 175): on the plateau (height 160), its centre 12 units (16 px) short of
  the plateau's right end at x 72, where the slope begins; its top at 190, 69.667 px below the strip.
  Six growths; the first brings its top into the spinner's circle.
- 2 box, 30, centre (410, 20): on the pit's floor (5), its top touching the plank's underside at 35.
- 3 large triangle, 90 (120 px), centre (410, 185), over the middle of the pit: base x 365 to 455 at
  height 140 on the two ledges, its corners 4 units (5.333 px) and 1 unit (1.333 px) inside their inner
  ends; apex (410, 230), 16.333 px below the strip. Its first tap rebuilds it at 119.997 px; later taps change nothing.
- 5 hill (ground), 20 vertices, 18 triangles: from (0, 190) at the left edge down to the plateau x 40 to
  72 at 160; a curving slope, steep first, down to the flat stretch at 60 from x 250 to the pit's left
  wall at 350; the pit x 350 to 470, 120 wide, its floor at 5; the right wall x 470 to 480 (13.333 px) up
  to 185, with the cage's right ledge x 454 to 470, 135 to 140, on its inner face.
- 6 cage post (ground), 8 vertices, 6 triangles: x 340 to 350 directly above the pit's left wall, from its
  foot at 120 up to 185, level with the right wall's top; the left ledge x 350 to 369, 135 to 140. The
  ledges' inner ends are 85 apart (113.333 px), 6.667 px less than the triangle's base. Between the
  post's foot and the flat stretch an opening 60 tall (80 px) leads into the pit: a rolling ball passes
  it after at most three growths (79.999 px).
- 8 spinner (wood triangle, 30), centre (60.45, 214.25), apex up over the ball. Its hinge (60, 211) lies
  0.6 px left of and 2.333 px above the triangle's centroid; its far corner is 25.881 px from the hinge,
  so the circle it sweeps bottoms out at screen y 169.548, 2.119 px above the ball's top.
- 9 plank (wood), one piece of 4 vertices, 110 x 5: x 355 to 465 at 35 to 40, flat on the box, 5 units
  (6.667 px) short of each pit wall.

Joint
1. Motorised hinge, world to spinner at (60, 211): speed -3 (counter-clockwise), torque 100000.

Behaviour
- Grown once, the ball is struck by the spinner and sent down the slope, along the flat stretch and under
  the post into the pit. Grown there to 70 it fills most of the pit; the box's six growths then lift the
  plank and the ball, which lifts the triangle off its ledges into the strip, the cage's walls (45 above
  the ledges) keeping it from toppling off the ball.
"""

from leveldesign import Level

TOP = 185   # the cage's top: the post's and the right wall's

HILL = [(0, 0), (0, 190), (40, 160), (72, 160), (92, 152), (115, 138), (145, 114), (178, 90), (212, 70),
        (250, 60), (350, 60), (350, 5), (470, 5), (470, 135), (454, 135), (454, 140), (470, 140), (470, TOP),
        (480, TOP), (480, 0)]
POST = [(340, 120), (340, TOP), (350, TOP), (350, 140), (369, 140), (369, 135), (350, 135), (350, 120)]


def build():
    lv = Level(18, finish=246, gold=15, silver=25)
    lv.ball(1, at=(60, 175), d=30)
    lv.box(2, at=(410, 20), size=(30, 30))
    lv.triangle(3, at=(410, 185), size=90)
    lv.ground(5, at=(0, 0), outline=HILL)
    lv.ground(6, at=(340, 120), outline=POST)
    spinner = lv.wood(8, triangle=30, at=(60.45, 214.25))
    lv.wood(9, at=(410, 37), outline=[(355, 35), (355, 40), (465, 40), (465, 35)])
    lv.hinge(None, spinner, at=(60, 211), motor=(-3, 100000))
    return lv
