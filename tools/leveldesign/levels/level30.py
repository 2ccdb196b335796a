"""Level 30 (2-15): a stack of three boxes in a deep basin under two spiked arms; paddles beside two tall
boxes; bottom boxes with planks and loose spikes under them. The halves nearly mirror each other.

Header
- Finish height 242: the finish line at screen y 102, its strip from 97 to 107; the strip's lower edge at
  height 238.5, its upper edge at 246. Gold 15 s, silver 25 s.

Ground (isStatic 1)
- Basin, id 0, 12 vertices, x 125 to 345 (26 to 72 per cent): walls x 150 to 160 and 305 to 315, the floor
  from 85 to its top at 95 (143.5 units, 191.3 px, below the strip), 145 wide and 115 deep inside; flanges
  10 thick at the walls' tops (200 to 210, 28.5 units or 38 px below the strip), reaching 25 out on the left
  (from x 125) and 30 on the right (to x 345).
- Upper ledges, ids 6 and 7, 35 x 10: x 125 to 160 and 310 to 345, heights 223 to 233, 3 units (4 px) above
  the arms' bars; their tops 5.5 units (7.3 px) below the strip, the highest terrain.
- Holders for the tall boxes: walls, ids 24 and 25, 6 vertices: x 130 to 140 (left) and 325 to 335 (right)
  along the boxes' inner faces, up to 155, 15 units (20 px) below the boxes' tops, each with a foot 10 x 5
  (x 120 to 130 and 335 to 345, heights 75 to 80) under the box's inner third, on which it stands. Wedges,
  ids 28 and 29, one triangle each, 15 x 15, the upright side on the box's outer face and the flat top
  outward: the left one from 84 to 99 (4 to 19 units, 5.3 to 25.3 px, above the box's bottom), the right
  one from 90 to 105 (13.3 to 33.3 px).
- Slabs, ids 31 and 32, 60 x 10: x 85 to 145 and 320 to 380, heights 1 to 11, 227.5 units (303.3 px)
  below the strip.

Wood
- Arms, ids 9 (left) and 10 (right): each a bar 140 x 10 at heights 210 to 220 (its top 18.5 units, 24.7 px,
  below the strip) lying across its flange, with a hook 15 wide reaching 25 down at its outer end. Left:
  the bar x 83 to 223, the hook x 83 to 98 down to 185; its outline carries a seventh vertex at (150, 220)
  on the bar's top. Right: the bar x 244 to 384, the hook x 369 to 384. The inner ends are 21 units (28 px)
  apart, over the stack. Centres of mass with the spikes: x 144.3 (19.3 inside the left flange's outer end)
  and 322.6 (22.4 inside the right one's): both arms rest on their flanges, held by no joint.
- Paddles, ids 14 and 15, 10 x 25, upright: x 85 to 95 and 369 to 379, heights 155 to 180 and 156 to 181,
  5 and 4 units (6.7 and 5.3 px) below the hooks' feet and as far from the tall boxes' outer faces.
  Motorised hinges from the world at (92, 177), 3 below the top and 2 right of the centre line, speed -2
  (counter-clockwise), and at (375, 176), 5 below the top and 1 right of the centre line, speed 2
  (clockwise); torque 100000. Discs of 23.09 units (30.8 px) and 20.88 units (27.8 px), each holding the
  hook's foot above and the tall box's upper outer corner beside it. Each lower end swings inward first and
  meets the tall box's outer face after about 13 (left) and 12 (right) degrees of turn and stalls there,
  pressing it: friction lets the right box creep up, about 4 px in the first three seconds. With a tall box
  gone, its paddle turns on and passes up through the hook's foot, throwing the arm off outward.
- Planks, ids 34 and 35, 35 x 10: x 98 to 133 and 333 to 368, heights 41 to 51, on the bottom boxes.

Erasers (visible, isStatic 0)
- Locked spikes, ids 12 (left, stored at -360 degrees, which stands exactly like 0) and 13 (right): down-
  pointing triangles 15 x 15, the top third in the bar: left (208, 215), (223, 215), tip (215, 200); right
  (242, 215), (257, 215), tip (250, 200). Tips 38.5 units (51.3 px) below the strip and 15 (20 px) above the
  top box; over the stack's column (x 217 to 247) by 6 and 5 units (8 and 6.7 px), 19 units (25.3 px) apart.
  Locked: the left one from its arm at (218, 213), the right one to its arm at (248, 213).
- Loose spikes, ids 36 and 38: up-pointing triangles 15 x 15 on the planks, tips (115, 66) and (350, 66),
  14 units (18.7 px) below the tall boxes' bottoms. No joint holds them.

Active objects (boxes)
- Stack: bottom id 1 at (232, 110), 8 units (10.7 px) left of the field's middle, on the basin's floor;
  middle id 2 at (232, 140); top id 3 at (232, 170), its top at 185, 53.5 units (71.3 px) below the strip.
  Grown once on the middle box, the top box's top stops 5 units (6.7 px) short of the spike tips; grown
  twice it passes them by 5 and dies. Grown to the cap with the arms gone it reaches 245, 6.5 units (8.7 px)
  into the strip.
- Tall boxes, 30 x 90 (120 px, above the cap: one growth, to 53.333 x 119.997 px): left id 17 at (115, 125)
  (24 per cent), right id 16 at (350, 125) (73 per cent); tops at 170, 91.3 px below the strip.
- Bottom boxes, ids 26 at (115, 26) and 27 at (350, 26), 30 x 30 on the slabs. Each growth lifts the plank
  and spike 10 (13.3 px): after one the tip is 4 units (5.3 px) below the tall box, after two it is inside
  it and the tall box dies.

Falling past the basin, a holder or a slab leaves the screen at the bottom. No joint names id 0, the
basin's and the finish line's. The editor records the locks before the paddles' hinges.
"""

from leveldesign import Level

BASIN = [(125, 200), (125, 210), (160, 210), (160, 95), (305, 95), (305, 210), (345, 210), (345, 200),
         (315, 200), (315, 85), (150, 85), (150, 200)]
LEFT_ARM = [(83, 185), (83, 220), (150, 220), (223, 220), (223, 210), (98, 210), (98, 185)]
RIGHT_ARM = [(244, 210), (244, 220), (384, 220), (384, 185), (369, 185), (369, 210)]


def rect(x0, y0, x1, y1):
    return [(x0, y0), (x0, y1), (x1, y1), (x1, y0)]


def build():
    lv = Level(30, finish=242, gold=15, silver=25)
    lv.ground(0, outline=BASIN)
    lv.box(1, at=(232, 110), size=(30, 30))
    lv.box(2, at=(232, 140), size=(30, 30))
    lv.box(3, at=(232, 170), size=(30, 30))
    lv.ground(6, outline=rect(125, 223, 160, 233))
    lv.ground(7, outline=rect(310, 223, 345, 233))
    left_arm = lv.wood(9, outline=LEFT_ARM)
    right_arm = lv.wood(10, outline=RIGHT_ARM)
    left_spike = lv.eraser(12, hidden=False, outline=[(208, 215), (223, 215), (215, 200)], angle=-360,
                           at=(208, 215))
    right_spike = lv.eraser(13, hidden=False, outline=[(242, 215), (257, 215), (250, 200)])
    left_paddle = lv.wood(14, outline=rect(85, 155, 95, 180))
    right_paddle = lv.wood(15, outline=rect(369, 156, 379, 181))
    lv.box(16, at=(350, 125), size=(30, 90))
    lv.box(17, at=(115, 125), size=(30, 90))
    lv.ground(24, outline=[(120, 75), (120, 80), (130, 80), (130, 155), (140, 155), (140, 75)])
    lv.ground(25, outline=[(325, 75), (325, 155), (335, 155), (335, 80), (345, 80), (345, 75)])
    lv.box(26, at=(115, 26), size=(30, 30))
    lv.box(27, at=(350, 26), size=(30, 30))
    lv.ground(28, outline=[(85, 99), (100, 99), (100, 84)])
    lv.ground(29, outline=[(365, 105), (380, 105), (365, 90)])
    lv.ground(31, outline=rect(85, 1, 145, 11))
    lv.ground(32, outline=rect(320, 1, 380, 11))
    lv.wood(34, outline=rect(98, 41, 133, 51))
    lv.wood(35, outline=rect(333, 41, 368, 51))
    lv.eraser(36, hidden=False, outline=[(107, 51), (115, 66), (122, 51)])
    lv.eraser(38, hidden=False, outline=[(342, 51), (350, 66), (357, 51)])
    lv.hinge(None, left_paddle, at=(92, 177), motor=(-2, 100000))
    lv.hinge(None, right_paddle, at=(375, 176), motor=(2, 100000))
    lv.lock(left_arm, left_spike, at=(218, 213))
    lv.lock(right_spike, right_arm, at=(248, 213))
    lv.manual_order = [2, 3, 0, 1]
    return lv
