"""Level 24 (2-9): a channel under the ceiling, a trap over the landing, a platform under a floating post.

Header
- Finish height 220: the finish line at screen y 131, its strip from 126 to 136, the strip's lower edge at
  height 216.75 and its upper edge at 224.25. Gold 20 s, silver 30 s.

Ground
- Ramp and pit, id 5, isStatic 1, 13 vertices: the ramp's top falls from (0, 190), 30 below the finish
  height, to (260, 135), 55 over 260; the landing is flat from x 260 to 290 at 135; the pit's left wall,
  x 280 to 290, drops to the pit floor at 10, which runs 105 wide to x 395; the platform stands 65 above
  the pit floor (height 75) from x 395 to 470; the right wall, x 470 to 480, rises 45 above the platform to
  120. The ramp is a slab: its underside runs from (0, 180) down to (280, 125), where the left wall begins.
- Floating post, id 6, isStatic 1: x 395 to 405 (above the platform's left edge), from 121 (46 above the
  platform) to 191 (29 below the finish height); its top is 25.75 units (34.333 px) below the strip, the
  highest ground right of the ceiling.
- Ceiling, id 9, isStatic 3, 5 vertices, one piece: top at 225 (5 above the finish height) from x 0 to 290;
  the underside starts at 220 at the left edge, slopes down 25 over 265 to (265, 195) and runs flat at 195
  to x 290, above the landing's right end. The channel between ceiling and ramp is 30 tall at the left edge.
  The underside meets the strip's lower edge at x 34.45 (45.933 px): only there is the strip open from below
  under the ceiling; at the edge itself the underside lies 3.25 units (4.333 px) above that edge.
- Hidden eraser, id 10, isStatic 2: a triangle (262, 200), (278, 200), (270, 190) set into the underside,
  its tip at 190, 5 below the flat underside and 10 in from the landing's left end (x 260). Locked to the
  ceiling at (270, 198), inside both.

Active objects
- Pit box, id 0, 80 x 40, centre (343, 30): on the pit floor, 13 from the pit's left wall and 12 from its
  right wall; top at 50, 166.75 below the strip's edge (222.333 px). One growth caps its width at
  119.997 px (89.998 units), which the pit still holds.
- Platform box, id 2, 30 x 30, centre (454.05, 90): its right side 0.95 units (1.267 px) from the right wall
  and its left side 5.05 units (6.733 px) from the platform ball; top at 105, 149 px below the strip.
- Platform ball, id 3, 30 across, centre (419, 90): spans x 404 to 434, so 1 unit of its width lies under
  the post; its top at 105 is 16 below the post's bottom; 149 px below the strip.
- Landing box, id 8, 30 x 50, centre (275, 160): as wide as the landing, flush with the ramp's foot and the
  pit's edge; its top at 185 is 5 below the eraser's tip and 10 below the underside, 42.333 px below the
  strip. Its first growth (5 units a side) brings its top onto the tip: it dies.
- Top-left ball, id 11, 30 across, centre (22, 200): its top at 215, 2.333 px below the strip; it overlaps
  the ramp by 0.884 px and lies 3.79 px below the underside. Grown once where it starts it lifts its top
  4.333 px into the strip and overlaps the underside by 2.873 px and the ramp by 7.551 px. Let go, it rolls
  down the channel, under the eraser's tip, until it meets the landing box.

The one joint names only the eraser and the ceiling, so the pit box sharing id 0 with the finish line
changes nothing.
"""

from leveldesign import Level

RAMP_AND_PIT = [(0, 190), (260, 135), (290, 135), (290, 10), (395, 10), (395, 75), (470, 75), (470, 120),
                (480, 120), (480, 0), (280, 0), (280, 125), (0, 180)]
POST = [(395, 121), (395, 191), (405, 191), (405, 121)]
CEILING = [(0, 220), (0, 225), (290, 225), (290, 195), (265, 195)]
ERASER = [(262, 200), (278, 200), (270, 190)]


def build():
    lv = Level(24, finish=220, gold=20, silver=30)
    lv.box(0, at=(343, 30), size=(80, 40))
    lv.box(2, at=(454.05, 90), size=(30, 30))
    lv.ball(3, at=(419, 90), d=30)
    lv.ground(5, outline=RAMP_AND_PIT)
    lv.ground(6, outline=POST)
    lv.box(8, at=(275, 160), size=(30, 50))
    ceiling = lv.ground(9, outline=CEILING, static=3)
    eraser = lv.eraser(10, outline=ERASER, static=2)
    lv.ball(11, at=(22, 200), d=30)
    lv.lock(eraser, ceiling, at=(270, 198))
    return lv
