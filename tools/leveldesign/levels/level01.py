"""Level 1 (1-1): a ball on a hill.

- Finish height 177 (screen y 189); gold 10 s, silver 20 s. Two bodies, no joints.
- Ground id 4, origin (3, 0): a low hill over the whole field, x 3 to 478; its outline rises from the
  baseline in short straight edges (six on the left flank, five on the right) to a flat top at 115 between
  x 188 and 278; the left flank is 185 wide, the right one 200. Cut into 11 triangles fanning from the feet.
- Ball id 5, 40 across, at (245, 147), above the flat top; it drops onto the hilltop when play starts.
- Two taps bring the ball's top to the band (its lower edge at 173.25).
"""

from leveldesign import Level

HILL = [(0, 0), (31, 35), (62, 64), (92, 86), (123, 102), (154, 112), (185, 115), (275, 115), (315, 110),
        (355, 97), (395, 74), (435, 41), (475, 0)]
# The fan from both feet that the level has always had.
HILL_PIECES = [(0, 2, 1), (0, 3, 2), (0, 4, 3), (0, 5, 4), (0, 6, 5), (0, 7, 6), (0, 12, 7), (12, 8, 7),
               (12, 9, 8), (12, 10, 9), (12, 11, 10)]


def build():
    lv = Level(1, finish=177, gold=10, silver=20)
    lv.ground(4, at=(3, 0), outline=HILL, relative=True, pieces=HILL_PIECES)
    lv.ball(5, at=(245, 147), d=40)
    return lv
