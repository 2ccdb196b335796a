"""Level 23 (2-8): the cave at the right, the base boxes on the block, the compartments, the pinned ball.

Header
- Finish height 250: the line at screen y 91, its strip from y 86 to 96 (heights 246.75 to 254.25).
- Gold 18 s, silver 28 s.

Active objects (gap: screen pixels from the top down to the strip's lower edge)
- 0 upper cave box, 30 x 50, centre (373, 185): on the lower cave box, its top against the roof (210);
  gap 49. Four growths.
- 1 lower cave box, 30 x 50, centre (373, 135): on the mouth's flat face (110), x 358 to 388, its right 8
  units over the trough's edge (380), its right side against the flap's upper end; gap 115.667.
- 5 cave ball, 30, centre (444, 145): 1 unit (1.333 px) from the inner wall (460), 1.1 units (1.467 px)
  above the sloped floor; gap 115.667.
- 6 big base box, 80 x 50, centre (310, 65): x 270 to 350 on the block's right end, its right side against
  the cave's outer face, its right 5 units over the hollow, 5 units from the right spike's barb; gap 209.
  One growth only (its width reaches the cap): it reaches the barb and dies.
- 7 small base box, 70 x 40, centre (234, 60): x 199 to 269, 1 unit left of the big base box, its left end
  1 unit past the block's edge and 4 units from the left spike; gap 222.333. Its first growth overlaps
  the spike by 1 unit.
- 17 pinned ball, 30, centre (313, 215), isStatic 2 (ignored by an active object): held by its weld to the
  world and its hinge to the short bar; 2 units from the bar's eraser; gap 22.333. Its first growth drops
  both joints and overlaps the eraser by 3 units.
- 21 lower stack box and 22 upper stack box, 30 x 30, centres (50, 25) and (50, 55): on the left
  compartment's floor, the upper one carrying the tray; gaps 275.667 and 235.667.
- 25 middle box, 30 x 40, centre (156, 30): alone on the middle compartment's floor, 19 units left of the
  left spike; gap 262.333. Five growths.

Terrain
- 14 main floor (ground, isStatic 5), 12 vertices, 10 triangles: the left wall x 0 to 15 up to 220, 30 below
  the finish height; the floor 10 thick; the divider post x 94 to 99 up to 80 (70 above the floor), a fifth
  of the way across; the raised block x 200 to 345 up to 40 (30 above the floor), its right face 5 short of
  the cave. Right of it the hollow has no floor down to the bottom of the screen.
- 2 cave (ground), 16 vertices, 14 triangles, the right 130 units (x 350 to 480): the roof slab 210 to 255,
  its top 5 above the finish height, so that the strip runs inside it; the inner right wall x 460 to 480;
  the floor slab, underside at 85 to 88 (45 above the block's top), its face flat at 110 for 30 units at
  the mouth, a trough x 380 to 420 down to 95 (15 deep), then from 115 a slope rising 20 over 40 to the
  inner wall; the mouth 100 tall.
- 4 flap (wood), one piece of 4 vertices, 50 x 5, stored at -41 degrees: from its hinge (426, 120), 1 unit
  in from its lower end over the trough's right end, it leans up to the lower cave box's right side,
  touching it at (387.98, 151). With the hinge that close to the end, the cave ball resting on the end
  does not hold the flap up: once the lower cave box is gone the flap falls left into the trough.
- 8 small wedge (wood), one piece of 3 vertices: a right triangle 65 x 40 rising to the right, x 199 to 264,
  on the small base box.
- 9 big wedge (wood), 5 vertices, 3 triangles: x 269 to 349 on the big base box, 1 unit left of the cave,
  40 tall at its left side, its top rising to 65 and over its last 5 units to 70.
- 15 short bar (wood), one piece of 4 vertices, 35 x 5: x 325 to 360 at 215 to 220, 5 above the roof's
  underside, its right 10 units inside the roof's lower-left corner, 25 sticking out to the left.
- 23 tray (wood), 8 vertices, 6 triangles: x 20 to 90 (5 from the left wall) on the upper stack box: a bottom
  5 thick, a left lip 15 above it, a low right lip rising 5 over 15.
- 24 plank (wood), one piece of 4 vertices, 110 x 5, stored at -358 degrees (a turn of 2 degrees, right end
  higher): its left end on the divider post's top, its right end 0.095 px above the small wedge's slope.
- 16 bar's eraser (visible), one triangle under the short bar, tip down at (332, 209), 2 units from the
  pinned ball. Swinging freely about the bar's hinge, it would enter the upper cave box's space after 74
  degrees, before the bar meets that box (83 degrees).
- 18 flap's eraser (visible), one triangle under the flap a third of the way from its upper end, its left
  corner at x 400, 12 units right of the lower cave box.
- 19 right spike (hidden, isStatic 2), 9 vertices, 7 triangles: a zigzag hook from inside the block's right
  face (25 to 31) out into the hollow and up to 60, 20 above the block; its barb (355, 55) points left,
  5 units from the big base box.
- 20 left spike (hidden, isStatic 2), 6 vertices, 4 triangles: its foot inside the block's left face, its
  post x 190 to 195 (5 to 10 units in front of the face) up to 45, 5 above the block's top.

Joints (the editor's records in the order 5, 2, 1, 6, 7, 3, 4, 8)
1. Free hinge, cave to short bar at (356, 218), inside the roof's lower-left corner, 4 in from the bar's end.
2. Free hinge, world to flap at (426, 120), at its lower end.
3. Locked hinge, flap to flap's eraser at (402, 140).
4. Locked hinge, main floor to right spike at (342, 28), in the spike's foot inside the block.
5. Locked hinge, bar's eraser to short bar at (335, 216), where the two overlap.
6. Free hinge, pinned ball to short bar at (326, 217), at the bar's left end, 3 units (4 px) inside the
   ball's outline.
7. Locked hinge, pinned ball to world at (313, 220), 5 above its centre.
8. Locked hinge, left spike to main floor at (201, 23), in the spike's foot inside the block.

Behaviour
- The cave ball drops onto the sloped floor and rolls down to the flap's lower end. Grown, the pinned
  ball dies on the bar's eraser, and the freed bar swings down into the upper cave box, which dies too.
- The way out of the cave: the pinned ball's growth sends the bar's eraser into the upper cave box; four
  growths of the lower cave box push the flap up toward upright and bring the box onto the flap's eraser.
  The flap then falls left into the trough, a bridge from the slope to the mouth's flat face. Grown once
  while the flap falls, the cave ball rolls over it and out of the mouth.
- The big base box's growth kills both base boxes (it dies on the barb, and shoves the small one onto the
  left spike); the wedges drop onto the block, the big wedge's tip then level with the cave floor (110)
  and its left end with the small wedge's tip (80): one ramp from the mouth down to the block's left end.
  The plank, its right end now on the lowered small wedge, slopes down to the right.
- The ball rolls down the ramp and up the plank; grown twice on the way up it climbs over the post into
  the tray. Neither base box grown, the big wedge's tip (160) stands 50 above the cave floor, which the
  ball cannot rise over.
- The way up: the lower stack box grown four times (70 wide in the 79 between the wall and the post, a
  fifth growth would not fit; its top at the post's top, 80), the upper one six times (90, above the post),
  and the ball in the tray grown to 90 touches the strip; without the ball the stack's top stays at 170.
- The stack alone also gets there: grown six times each, the two stack boxes are wider than their
  compartment (79 units); squeezed between the wall and the divider post they climb over the post until
  the upper one reaches the strip.
"""

from leveldesign import Level

FLOOR = [(0, 0), (0, 220), (15, 220), (15, 10), (94, 10), (94, 80), (99, 80), (99, 10), (200, 10), (200, 40),
         (345, 40), (345, 0)]
CAVE = [(350, 85), (350, 110), (380, 110), (384, 103), (388, 95), (404, 96), (420, 95), (420, 115), (460, 135),
        (460, 205), (455, 210), (350, 210), (350, 255), (480, 255), (480, 88), (465, 86)]
TRAY = [(20, 70), (20, 90), (25, 90), (25, 75), (75, 75), (90, 80), (90, 74), (86, 70)]
RIGHT_SPIKE = [(340, 25), (340, 31), (354, 31), (359, 44), (355, 55), (364, 60), (367, 56), (364, 44), (358, 25)]
LEFT_SPIKE = [(190, 20), (190, 45), (195, 45), (195, 26), (203, 26), (203, 20)]


def build():
    lv = Level(23, finish=250, gold=18, silver=28)
    lv.box(0, at=(373, 185), size=(30, 50))
    lv.box(1, at=(373, 135), size=(30, 50))
    cave = lv.ground(2, at=(350, 85), outline=CAVE)
    flap = lv.wood(4, at=(437, 119), angle=-41, relative=True, outline=[(-58, -8), (-58, -3), (-8, -3), (-8, -8)])
    lv.ball(5, at=(444, 145), d=30)
    lv.box(6, at=(310, 65), size=(80, 50))
    lv.box(7, at=(234, 60), size=(70, 40))
    lv.wood(8, at=(199, 80), outline=[(199, 80), (264, 120), (264, 80)])
    lv.wood(9, at=(269, 90), outline=[(269, 90), (269, 130), (344, 155), (349, 160), (349, 90)])
    floor = lv.ground(14, at=(0, 0), outline=FLOOR, static=5)
    bar = lv.wood(15, at=(342, 217), outline=[(325, 215), (325, 220), (360, 220), (360, 215)])
    bar_eraser = lv.eraser(16, hidden=False, at=(332, 209), outline=[(330, 217), (340, 217), (332, 209)])
    pinned = lv.ball(17, at=(313, 215), d=30, static=2)
    flap_eraser = lv.eraser(18, hidden=False, at=(403, 130), outline=[(400, 142), (410, 134), (403, 130)])
    right_spike = lv.eraser(19, at=(340, 25), outline=RIGHT_SPIKE, static=2)
    left_spike = lv.eraser(20, at=(190, 20), outline=LEFT_SPIKE, static=2)
    lv.box(21, at=(50, 25), size=(30, 30))
    lv.box(22, at=(50, 55), size=(30, 30))
    lv.wood(23, at=(55, 75), outline=TRAY)
    lv.wood(24, at=(95, 85), angle=-358, relative=True, outline=[(0, -5), (0, 0), (110, 0), (110, -5)])
    lv.box(25, at=(156, 30), size=(30, 40))
    lv.hinge(cave, bar, at=(356, 218))
    lv.hinge(None, flap, at=(426, 120))
    lv.lock(flap, flap_eraser, at=(402, 140))
    lv.lock(floor, right_spike, at=(342, 28))
    lv.lock(bar_eraser, bar, at=(335, 216))
    lv.hinge(pinned, bar, at=(326, 217))
    lv.lock(pinned, None, at=(313, 220))
    lv.lock(left_spike, floor, at=(201, 23))
    lv.manual_order = [4, 1, 0, 5, 6, 2, 3, 7]
    return lv
