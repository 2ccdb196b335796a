"""Level 25 (2-10): the counterweight. A ball sits in a cup at the long end of a wooden lever; a box sits on
its short end. Grown enough, the box outweighs the ball and the lever tips, lifting the ball into the band;
grown once more it runs into a spike. Growing the ball only makes it heavier, and a second growth kills it.

Header
- Finish height 176: the finish line at screen y 190, its strip from 185 to 195; the strip's lower edge at
  height 172.5, its upper edge at 180. Gold 15 s, silver 25 s.

Ground (isStatic 1)
- Floor, id 1, 12 vertices: low at 40, with a ledge x 140 to 200 up to 100 on which the lever's cup rests,
  and a stop x 360 to 392 up to 75 that catches the lever's short end when it tips.
- Fulcrum, id 3: a post x 296 to 304 from the floor up to 106, into the lever.
- Left ceiling, id 11: x 100 to 166, heights 172 to 200, over the cup.
- Right ceiling, id 14: x 300 to 420, heights 185 to 215, over the box.

Hidden erasers (isStatic 2), each locked to its ceiling
- Cup spike, id 12: (140, 176), (162, 176), tip (155, 150), 12 above the resting ball's top: the ball grown
  once (top 148) is still clear, grown twice it dies. Locked at (152, 174).
- Box spike, id 15: (335, 190), (355, 190), tip (345, 175), 7 above the box's top after three growths
  (168) and under it after four (178). Locked at (345, 188).

Wood
- Lever, id 5, 10 vertices: a bar x 150 to 380, heights 100 to 108, with a cup at its left end (walls x 150
  to 155 and 189 to 194 rising 12 above the bar; 34 inside). Free hinge from the fulcrum at (300, 104): the
  long arm reaches 150 to the left, the short one 80 to the right. The long side is the heavier: the cup
  rests on the ledge.

Active objects
- Ball, id 7, 30 across, centre (172, 123), in the cup; top at 138.
- Box, id 9, 30 x 30, centre (345, 123), on the short arm 45 from the pivot.

About the pivot, the lever and the ball weigh about 146 thousand (area x density x arm, in units) on the
long side; the box weighs 40.5 thousand at 30 units, 72 at 40, 112.5 at 50 and 162 at 60: its third growth
tips the lever. Tipped, the short end rests on the stop about 18 degrees down, and the ball, held by the
cup's inner wall, rises to about (181, 162), its top 4.5 units (6 px) into the strip, clear of the cup
spike. A ball grown once weighs 216.7 thousand with the lever: only a box of 70 outweighs it, and a box of
70 touches the box spike. Nothing moves until the player acts.
"""

from leveldesign import Level

FLOOR = [(0, 0), (0, 40), (140, 40), (140, 100), (200, 100), (200, 40), (360, 40), (360, 75), (392, 75),
         (392, 40), (480, 40), (480, 0)]
LEVER = [(150, 100), (150, 120), (155, 120), (155, 108), (189, 108), (189, 120), (194, 120), (194, 108),
         (380, 108), (380, 100)]


def build():
    lv = Level(25, finish=176, gold=15, silver=25)
    lv.ground(1, outline=FLOOR)
    fulcrum = lv.ground(3, outline=[(296, 40), (296, 106), (304, 106), (304, 40)])
    lever = lv.wood(5, outline=LEVER)
    lv.ball(7, at=(172, 123), d=30)
    lv.box(9, at=(345, 123), size=(30, 30))
    left_ceiling = lv.ground(11, outline=[(100, 172), (100, 200), (166, 200), (166, 172)])
    cup_spike = lv.eraser(12, outline=[(140, 176), (162, 176), (155, 150)], static=2)
    right_ceiling = lv.ground(14, outline=[(300, 185), (300, 215), (420, 215), (420, 185)])
    box_spike = lv.eraser(15, outline=[(335, 190), (355, 190), (345, 175)], static=2)
    lv.hinge(fulcrum, lever, at=(300, 104))
    lv.lock(cup_spike, left_ceiling, at=(152, 174))
    lv.lock(box_spike, right_ceiling, at=(345, 188))
    return lv
