"""Level 27 (2-12): the cart with the horned beast, the hinged bar structure over the tray, the hooked ledge.

Header
- Finish height 250: the finish line at screen y 91, its strip from 86 to 96; the strip's lower edge at
  height 246.75, its upper edge at 254.25. Gold 15 s, silver 25 s.

Left: the cart
- Floor, id 0: x 0 to 480, heights 0 to 30.
- Beast, id 2, wood, 36 vertices: tail tip at (0, 95) on the left edge, 170 long (to the horn's tip at
  (170, 92)) and 75 tall (feet at 37, head top at 112); a back with a dip at 100 between x 66 and 78, flat
  at 110 from x 90 to 108 (under the cross's upright bar); the head's front face slants from (142, 109)
  down to (148, 85); the horn rises forward from the snout to its tip 5 below the tall box. Legs 25 wide,
  x 28 to 53 and 93 to 118, their feet 7 above the floor.
- Rear wheel id 4 at (40, 45), front wheel id 5 at (105, 45): balls of 30, 65 apart, touching the floor,
  each in the foot of a leg. Motorised hinges wheel to beast at the wheels' centres, speed -2 (the wheels
  turn clockwise against the beast), torque 200000; the editor records 2.
- Tall box, id 9, 30 x 60, centre (160, 127), isStatic 2: x 145 to 175, heights 97 to 157; its lower left
  corner (145, 97) lies on the head's front face. Locked to the world at (159, 133), 1 left of and 6 above
  its centre. Growth widens it 5 units a side: its left side reaches the cross's point.
- Cross, id 7, hidden eraser (isStatic 2), 14 vertices: the arm x 70 to 140, heights 129 to 139, its right
  end cut from (130, 139) to the point (140, 129) on its lower edge, 5 left of the tall box and 2 above the
  box's centre; the upright bar x 90 to 100, heights 112 to 157, crossing the arm 20 from its left end, its
  ends widening 5 to the right; 2 above the beast's back. Locked to the world at the crossing (95, 134).
- Pole, id 11, wood: x 190 to 200, heights 65 to 215, its foot 35 above the floor, 20 right of the horn's
  tip; its right side touches the tray's left wall. Free hinge from the world at (195, 132), 83 below its
  top and 67 above its foot. The horn's tip meets it after 20 units (26.667 px), at 92, 40 units
  (53.333 px) below the pivot.

Middle: the bar structure over the tray
- Tray, id 16, ground, 8 vertices: x 200 to 320, its floor from 168 to 173, inside x 215 to 305 (90 wide);
  the left wall's top at 203, the right wall's at 208 (5 higher).
- Tray box, id 18, 30 x 30, centre (260, 188): in the middle of the floor, its top at 203, level with the
  left wall and 2 below the upper bar; 58.333 px below the strip.
- Upper bar, id 12, wood: x 189 to 304, heights 205 to 215 (level with the pole's top); its right end 1 short
  of the tray's right wall, whose top is 3 above the bar's underside. Free hinge from the bar to the pole at
  (196, 211), 4 below the pole's top, 1 right of its axis, 7 in from the bar's left end.
- Underside eraser, id 14, visible: x 216 to 241, heights 205 to 210, the lower half of the bar, 4 left of
  the tray box. Locked to the bar at (228, 207). The tray box's first growth in place puts its upper left
  corner (240, 208) 1 unit (1.333 px) across and 3 units (4 px) deep into it.
- Elbow ball, id 24, 30 across, centre (302, 223): its top at 238, 8.75 units (11.667 px) below the strip;
  15.297 units from the tray's right wall's inner top corner (305, 208), 0.396 px clear. Free hinge from
  the ball to the upper bar at (300, 212), 11 below and 2 left of its centre, 4 in from the bar's end; free
  hinges from the ball to the forked bar at (298, 226) and (311, 226), which hold the two rigidly.
- Forked bar, id 20, wood, 10 vertices, 7 triangles (one runs along the underside through a vertex): the bar x 277 to 417, heights 219 to 229; prongs 15 wide hang 20
  below it, x 402 to 417 and x 367 to 382, ending at 199, 8 above the post's top. It lies on the lower
  block; its left prong is 1 right of it.
- Tip eraser, id 22, visible: x 264 to 284, heights 222 to 227, 13 out of the forked bar's left end; its
  corner (284, 223) on its right side is 18 from the ball's centre, 3 units (4 px) clear; a growth of the ball overlaps it by
  2 units (2.667 px). Locked to the forked bar at (280, 224).
- Lower block, id 26, ground box 30 at (351, 204): x 336 to 366, up to 219.
- Upper block, id 28, ground box 30 at (351, 247): from 232, 3 above the forked bar, across the strip.

Right: the ledge
- Post, id 30, wood, isStatic 2: x 396 to 421, heights 81 to 191; its right side 1 inside the shelf.
  Locked to the world at (408, 101), 20 above its foot.
- Hook, id 32, wood, an L of 35 with limbs 10, stored at -90 degrees: its arm x 405 to 440 at heights 181 to
  191 lies on the ledge box, its leg x 405 to 415 hangs from 191 to 156 inside the post. Its top is at 191,
  level with the post's top.
  Motorised hinge hook to post at (410, 185), in the corner, 6 below the post's top, speed -1 (the hook
  turns clockwise against the post, pressing its arm onto the box), torque 200000; the editor records 1.
- Ledge, id 35, ground, 6 vertices: the shelf x 420 to 480, heights 121 to 151; the wall x 455 to 480 up to
  196, 45 above the shelf.
- Spike, id 43, hidden eraser (isStatic 2): (455, 151), (460, 196), (470, 151), flush with the wall's face at
  the shelf and 5 inside it at its top. Locked from the ledge at (462, 155).
- Ledge box, id 38, 30 x 30, centre (436, 166): on the shelf against the post, under the hook's arm, 4 left
  of the wall; 87.667 px below the strip. Its first growth in place carries its right side to 456, 1 unit
  (1.333 px) into the spike.

Wheels 249 px below the strip; tall box 119.667 px.
"""

from leveldesign import Level

BEAST = [(0, 95), (14, 104), (22, 106), (30, 108), (48, 112), (60, 104), (66, 100), (78, 100), (90, 110),
         (108, 110), (118, 105), (124, 112), (137, 112), (142, 109), (148, 85), (153, 89), (170, 92), (161, 82),
         (165, 78), (163, 70), (148, 66), (132, 72), (120, 62), (118, 37), (93, 37), (93, 58), (80, 61),
         (66, 61), (53, 58), (53, 37), (28, 37), (28, 58), (18, 66), (10, 78), (6, 86), (2, 90)]
CROSS = [(70, 129), (70, 139), (90, 139), (90, 157), (105, 157), (100, 147), (100, 139), (130, 139),
         (140, 129), (100, 129), (100, 122), (105, 112), (90, 112), (90, 129)]
POLE = [(190, 65), (190, 215), (200, 215), (200, 65)]
UPPER_BAR = [(189, 205), (189, 215), (304, 215), (304, 205)]
UNDERSIDE = [(216, 205), (216, 210), (241, 210), (241, 205)]
TRAY = [(200, 168), (200, 203), (215, 203), (215, 173), (305, 173), (305, 208), (320, 208), (320, 168)]
FORKED = [(277, 219), (277, 229), (417, 229), (417, 199), (402, 199), (402, 219), (382, 219), (382, 199),
          (367, 199), (367, 219)]
# Seven triangles: the one from (277, 219) to (382, 219) runs along the underside through the left prong's
# inner corner (367, 219).
FORKED_PIECES = [(0, 1, 2), (0, 2, 6), (6, 2, 5), (4, 3, 2), (4, 2, 5), (8, 7, 6), (8, 6, 9)]
TIP = [(264, 222), (264, 227), (284, 227), (284, 222)]
POST = [(396, 81), (396, 191), (421, 191), (421, 81)]
# The hook before its quarter turn, about its corner (410, 186).
HOOK = [(-5, -5), (-5, 30), (5, 30), (5, 5), (30, 5), (30, -5)]
LEDGE = [(420, 121), (420, 151), (455, 151), (455, 196), (480, 196), (480, 121)]
SPIKE = [(455, 151), (460, 196), (470, 151)]


def build():
    lv = Level(27, finish=250, gold=15, silver=25)
    lv.ground(0, outline=[(0, 0), (0, 30), (480, 30), (480, 0)])
    beast = lv.wood(2, outline=BEAST)
    rear = lv.ball(4, at=(40, 45), d=30)
    front = lv.ball(5, at=(105, 45), d=30)
    cross = lv.eraser(7, outline=CROSS, static=2)
    tall = lv.box(9, at=(160, 127), size=(30, 60), static=2)
    pole = lv.wood(11, outline=POLE)
    upper = lv.wood(12, outline=UPPER_BAR)
    underside = lv.eraser(14, hidden=False, outline=UNDERSIDE)
    lv.ground(16, outline=TRAY)
    lv.box(18, at=(260, 188), size=(30, 30))
    forked = lv.wood(20, outline=FORKED, pieces=FORKED_PIECES)
    tip = lv.eraser(22, hidden=False, outline=TIP)
    elbow = lv.ball(24, at=(302, 223), d=30)
    lv.ground(26, box=30, at=(351, 204))
    lv.ground(28, box=30, at=(351, 247))
    post = lv.wood(30, outline=POST, static=2)
    hook = lv.wood(32, outline=HOOK, at=(410, 186), relative=True, angle=-90)
    ledge = lv.ground(35, outline=LEDGE, static=3)
    lv.box(38, at=(436, 166), size=(30, 30))
    spike = lv.eraser(43, outline=SPIKE, static=2)

    lv.hinge(rear, beast, at=(40, 45), motor=(-2, 200000))        # 1
    lv.hinge(front, beast, at=(105, 45), motor=(-2, 200000))      # 2
    lv.lock(tall, None, at=(159, 133))                            # 3
    lv.lock(cross, None, at=(95, 134))                            # 4
    lv.lock(post, None, at=(408, 101))                            # 5
    lv.hinge(hook, post, at=(410, 185), motor=(-1, 200000))       # 6
    lv.lock(ledge, spike, at=(462, 155))                          # 7
    lv.lock(tip, forked, at=(280, 224))                           # 8
    lv.hinge(None, pole, at=(195, 132))                           # 9
    lv.hinge(upper, pole, at=(196, 211))                          # 10
    lv.hinge(elbow, upper, at=(300, 212))                         # 11
    lv.hinge(elbow, forked, at=(298, 226))                        # 12
    lv.hinge(elbow, forked, at=(311, 226))                        # 13
    lv.lock(underside, upper, at=(228, 207))                      # 14
    lv.manual_order = [0, 1, 2, 3, 8, 9, 10, 11, 12, 13, 7, 4, 5, 6]
    return lv
