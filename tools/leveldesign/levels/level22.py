"""Level 22 (2-7): the tall box at the wall, the ramp, the bin with its hidden eraser and the lifted T.

Header
- Finish height 257: the line at screen y 82, its strip from y 77 to 87 (heights 253.5 to 261).
- Gold 10 s, silver 20 s.

Active objects
- 0 tall box, 30 x 90 (40 x 120 px), centre (27, 201): x 12 to 42, 2 units from the wall, its left 13
  units on the foot (to x 25) and its right 17 over the ramp's low end, its right side against the post;
  its top at 246, 10 px below the strip's lower edge. Its centre lies 2 units beyond the foot's edge: it
  leans on the post. Its height is above the cap, so one growth only, to 53.333 x 119.997 px: 40 wide
  where it stands, it then overlaps the wall by 3 units and covers the post's whole width.
- 2 ball, 30, centre (323, 196): on the bin's slanted floor, 0.682 units (0.9 px) inside it. Six growths.
- 3 bin box, 30 x 50 (40 x 66.667 px), centre (259, 190): on the bin's flat floor (165), its left side at
  244, 4 units from the opening, under the eraser's tip. Grown once where it stands it is 80 px tall and
  its top comes to 225, 0.1 units (0.13 px) under the tip: within the physics engine's contact margin it
  touches the eraser at once and dies. Four growths to 93.332 x 119.997 px.
- 4 lifter box, 30 x 30, centre (227, 35): on the pedestal (20), under the T's crossbar (50).

Terrain
- 6 left structure (ground), 10 vertices, 8 triangles: a wall x 0 to 10 from 116 to 181 (65 tall) with a
  foot x 10 to 25 whose top is at 156; from the foot's right face, 35 below its top (121), a ramp 5 thick
  rises 40 over 185 to (210, 161), 30 left of and 4 below the bin floor's open end (240, 165).
- 7 post (ground), one piece of 4 vertices, 5 x 20: x 42 to 47 against the tall box's right side, heights
  161 to 181, its top level with the wall's.
- 8 bin (ground, isStatic 2), 10 vertices, 8 triangles: x 240 to 360, open on the left; a floor 10 thick,
  flat at 165 from x 240 to 290, then rising 30 over 65 to the right wall (x 355 to 360); a roof 10 thick
  from 230 to 240, 65 above the flat floor, its left end cut diagonally from (246, 230) to (236, 240).
  The roof's top is 18 px below the strip.
- 9 pedestal (ground), one piece of 4 vertices, 70 x 20: x 192 to 262 on the baseline.
- 11 hidden eraser (isStatic 1), one triangle about 25 across, point down, stored at -12 degrees, size 90 x 90
  (which a polygon does not use): its top edge nearly level at 233 inside the roof's left end, its tip
  (253.59, 225.1) 4.9 under the roof's underside, 60.1 above the bin floor and 9.6 in from the bin box's
  left side. A ball passes under it up to its second growth (50 units, 13.5 px of clearance).
- 12 T (wood), 8 vertices, 5 triangles (the crossbar's top edge right of the post runs through the post's
  right foot): a crossbar 60 x 15, x 197 to 257 at 50 to 65, on the lifter box; a post 20 wide, x 217 to
  237, rising 45 on its left and 70 on its right, its top slanting up to (237, 135), 3 left of and 30
  below the bin floor's open end.

Joint
1. Locked hinge, hidden eraser to bin at (250, 232), where the eraser overlaps the roof's left end.

Behaviour
- The ball rolls down the bin's slanted floor against the bin box; everything else starts still.
- Grown once, the tall box is pushed up 6.8 units by the wall and the post, its top 0.7 units short of
  the strip. The way up: the bin box, grown, dies on the eraser; the ball rolls out and wedges in the
  30-unit gap between the bin floor's end and the ramp's end; six growths of the lifter box raise the T,
  whose post pushes the ball out onto the ramp; it rolls down under the tall box's overhang, and one
  growth there lifts the box into the strip.
"""

from leveldesign import Level

LEFT = [(0, 116), (0, 181), (10, 181), (10, 156), (25, 156), (25, 121), (210, 161), (210, 156), (25, 116),
        (12, 112)]
BIN = [(240, 155), (240, 165), (290, 165), (355, 195), (355, 230), (246, 230), (236, 240), (360, 240),
       (360, 185), (290, 155)]
T = [(197, 50), (197, 65), (217, 65), (217, 110), (237, 135), (237, 65), (257, 65), (257, 50)]
# The crossbar in three triangles, the last one's top edge running through the post's right foot.
T_PIECES = [(0, 1, 2), (0, 2, 7), (2, 6, 7), (2, 3, 4), (2, 4, 5)]


def build():
    lv = Level(22, finish=257, gold=10, silver=20)
    lv.box(0, at=(27, 201), size=(30, 90))
    lv.ball(2, at=(323, 196), d=30)
    lv.box(3, at=(259, 190), size=(30, 50))
    lv.box(4, at=(227, 35), size=(30, 30))
    lv.ground(6, at=(0, 116), outline=LEFT)
    lv.ground(7, at=(42, 161), outline=[(42, 161), (42, 181), (47, 181), (47, 161)])
    bin_ = lv.ground(8, at=(240, 155), outline=BIN, static=2)
    lv.ground(9, at=(192, 0), outline=[(192, 0), (192, 20), (262, 20), (262, 0)])
    eraser = lv.eraser(11, at=(241, 238), angle=-12, relative=True, outline=[(1, -5), (25, 1), (15, -10)])
    eraser.size = (90, 90)
    lv.wood(12, at=(227, 65), outline=T, pieces=T_PIECES)
    lv.lock(eraser, bin_, at=(250, 232))
    return lv
