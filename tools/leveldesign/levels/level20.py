"""Level 20 (2-5): the cart under the cage, the eraser bar and comb, the big triangle and the paddle.

Header
- Finish height 250: the line at screen y 91, its strip from y 86 to 96 (heights 246.75 to 254.25).
- Gold 30 s, silver 45 s: the level's star times.

Active objects
- 1, 2, 3 wheels, balls of 30, centres (35, 25), (140, 25), (245, 25): on the floor (10) under the plank,
  near both its ends and under its middle, each touching floor and plank. Six growths each.
- 4 big triangle, 90 (120 px), centre (402, 129): in its cradle, base x 357 to 447 at 84, apex (402, 174),
  97 px below the strip's lower edge and 21 units (28 px) below the comb's right-hand tooth. Its first tap
  rebuilds it in place at 119.997 px; later taps do nothing.
- 5 lower box and 6 upper box, 30 x 30, centres (130, 149) and (130, 179): stacked on the cage's floor
  (134), the stack's top at 194, 20 below the cage's rim. One growth of either leaves the stack 10 units
  under the eraser bar resting on the rim; a second one brings the upper box to the bar, and it dies. Six
  growths between the two make the stack 160 px (120 units) tall, its top at screen y 86.3, in the strip;
  after five it is 3.7 px short.

Terrain
- 0 floor (ground), one piece of 4 vertices, 480 x 10 along the bottom, its underside on the baseline.
- 7 cage (ground), 16 vertices, 14 triangles: a U with a flat floor x 80 to 180 at 134, 80 below the rim
  (214); the left wall x 75 to 80, the right wall x 180 to 190; a curved underside down to 106; a lip
  5 thick rising gently from the left wall's top to the screen's left edge (221); a shelf 5 thick level
  with the rim, x 190 to 325, 135 right of the right wall.
- 8 roof (ground), one piece of 4 vertices, 150 x 10 over the shelf, x 185 to 335, its right end slanted;
  its underside at 228, 3 above the eraser bar's top.
- 9 wedge (ground), one piece of 4 vertices, left of the triangle: its right face, parallel to the
  triangle's left side, leans over it 1.34 units inside.
- 10 notched block (ground), 6 vertices, 4 triangles, at the triangle's lower right: a ledge at 85 under the
  triangle's right corner (1 unit inside it) and a slanted cut along the block's right side.
- 11 plank (wood), one piece of 4 vertices, 240 x 10, x 20 to 260 at 40 to 50, on the three wheels.
- 12 cart eraser (visible eraser triangle, 30), centre (126, 62.2): on the plank just left of its middle,
  its base at 47.2, sunk 2.8 units into it.
- 13 eraser bar (visible eraser), one piece of 4 vertices, 135 x 10: x 75 to 210 at 215 to 225, across the
  cage's mouth from its left wall, 1 unit above the rim.
- 14 comb (wood), 14 vertices, 11 triangles (one triangle's edge runs along the comb's underside through
  the corner of its left tooth): 205 x 10, x 205 to 410 at 215 to 225, continuing the eraser bar with 5
  units of overlap, 1 unit above the shelf; its right 85 units carry three teeth 15 wide, hanging 20
  (x 395 to 410), 25 (x 360 to 375) and 30 (x 325 to 340, its left side slanted) below it, past the shelf.
- 15 paddle (wood), one piece of 4 vertices, 10 x 30, stored at -335 degrees: it leans 25 degrees from the
  vertical, upper end to the left, along the triangle's upper right side, its lower end 0.9 units
  (1.2 px) from it. Its hinge (410, 173) lies on its axis 2.6 below its upper end; its corners reach
  27.87 from it, a circle that takes in only the triangle and the lowest 5.8 units of the right tooth.

Joints (the editor's records in joint order)
1. Locked hinge, cart eraser to plank at (126, 48), where the eraser's base sinks into the plank.
2. Motorised hinge, world to paddle at (410, 173): speed 1 (clockwise, a turn in 6.3 s), torque 100000.
3. Locked hinge, eraser bar to comb at (207, 220), in their overlap.

Behaviour
- The paddle's lower end presses on the triangle from the first frame. The joined bar and comb drop 1 unit
  onto the cage's right wall and the shelf. The stack can reach the strip only once the eraser bar has
  left the cage's mouth.
"""

from leveldesign import Level

CAGE = [(0, 216), (0, 221), (80, 214), (80, 134), (180, 134), (180, 214), (325, 214), (325, 209), (190, 209),
        (190, 125), (175, 112), (150, 107), (130, 106), (90, 110), (75, 125), (75, 209)]
COMB = [(205, 215), (205, 225), (410, 225), (410, 195), (395, 195), (395, 215), (375, 215), (375, 190),
        (360, 190), (360, 215), (340, 215), (340, 185), (330, 185), (322, 215)]
# A fan from the bar's upper left corner over its underside, the first edge running from the comb's left
# end straight through the left tooth's slanted corner; two triangles for each tooth.
COMB_PIECES = [(1, 0, 10), (1, 10, 9), (1, 9, 6), (1, 6, 5), (1, 5, 2), (2, 3, 4), (2, 4, 5), (6, 7, 8),
               (6, 8, 9), (10, 11, 12), (10, 12, 13)]
BLOCK = [(432, 50), (432, 85), (452, 85), (462, 72), (462, 60), (450, 50)]


def build():
    lv = Level(20, finish=250, gold=30, silver=45)
    lv.ground(0, at=(0, 0), outline=[(0, 0), (0, 10), (480, 10), (480, 0)])
    for ident, x in ((1, 35), (2, 140), (3, 245)):
        lv.ball(ident, at=(x, 25), d=30)
    lv.triangle(4, at=(402, 129), size=90)
    lv.box(5, at=(130, 149), size=(30, 30))
    lv.box(6, at=(130, 179), size=(30, 30))
    lv.ground(7, at=(0, 216), outline=CAGE)
    lv.ground(8, at=(185, 228), outline=[(185, 228), (185, 238), (335, 238), (325, 228)])
    lv.ground(9, at=(330, 60), outline=[(330, 60), (330, 125), (376, 119), (355, 77)])
    lv.ground(10, at=(432, 50), outline=BLOCK)
    plank = lv.wood(11, at=(140, 45), outline=[(20, 40), (20, 50), (260, 50), (260, 40)])
    cart_eraser = lv.eraser(12, hidden=False, triangle=30, at=(126, 62.2))
    bar = lv.eraser(13, hidden=False, at=(142, 220), outline=[(75, 215), (75, 225), (210, 225), (210, 215)])
    comb = lv.wood(14, at=(307, 220), outline=COMB, pieces=COMB_PIECES)
    paddle = lv.wood(15, at=(433, 159), angle=-335, relative=True,
                     outline=[(-20, -5), (-20, 25), (-10, 25), (-10, -5)])
    lv.lock(cart_eraser, plank, at=(126, 48))
    lv.hinge(None, paddle, at=(410, 173), motor=(1, 100000))
    lv.lock(bar, comb, at=(207, 220))
    return lv
