"""Level 4 (1-4): a ball on a plank that lies loose across two boxes.

- Finish height 192 (screen y 169; the band from 188.25 up); gold 10 s, silver 20 s. Seven bodies; two
  locked hinges.
- Ground id 0, one piece: a floor at 25 from x 35 to x 435, rising in straight slopes to 60 at both edges
  of the field (the left slope at height 60 - x, the right one at 25 + (x - 435) * 35 / 45).
- Two hidden erasers, small triangles on the slopes near the corners, each dipping a few units into its
  slope:
  - id 1 on the left: an upright edge at x 25 from 31 to 51 (the slope is at 35 there) and a third corner
    at (5, 56) (the slope at 55); locked to the world's ground at (17, 44), inside the triangle.
  - id 2 on the right: a level top edge at 54 from x 452 to 477 and a lowest corner at (447, 29) (the slope
    at 34.3); locked at (467, 49) to id 0, a point inside both the triangle and the ground (whose slope is
    at 49.9 there). At play id 0 finds the finish line's static body first, which holds the eraser as fixed.
- Boxes ids 3 and 4, 40 x 40, standing on the floor centred at x 134 and x 338: tops at 65, inner sides
  (154 and 318) 164 apart.
- Plank id 5, wood, 4 points, 260 long and 10 thick, lying across both boxes: x 106 to 366, heights 65 to
  75, 8 past each box's outer side (114 and 358). It lies loose: growing a box lifts that end and tilts it.
- Ball id 6, 40 across, resting on the plank's middle: centre (236, 95), heights 75 to 115. Nothing stands
  between it and the band, 73 above its top. The erasers lie about 80 beyond either end of the plank
  (106 - 25 = 81, 447 - 366 = 81).
"""

from leveldesign import Level


def build():
    lv = Level(4, finish=192, gold=10, silver=20)
    floor = lv.ground(0, outline=[(0, 0), (480, 0), (480, 60), (435, 25), (35, 25), (0, 60)], at=(0, 0))
    left = lv.eraser(1, outline=[(25, 31), (25, 51), (5, 56)], at=(17, 44))
    right = lv.eraser(2, outline=[(452, 54), (477, 54), (447, 29)], at=(452, 54))
    lv.box(3, at=(134, 45), size=(40, 40))
    lv.box(4, at=(338, 45), size=(40, 40))
    lv.wood(5, outline=[(106, 75), (366, 75), (366, 65), (106, 65)], at=(236, 70))
    lv.ball(6, at=(236, 95), d=40)
    lv.lock(left, None, at=(17, 44))
    lv.lock(floor, right, at=(467, 49))
    return lv
